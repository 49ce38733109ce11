/*
 * Reads a memory dump of the device part chosen in the combo. By hand, DampRequest gives the block
 * count and each GetData click shows one block as hex. The full download calls DampRequest and
 * then runs ThreadProc on FWorker, which calls GetData once per block and appends each block to
 * FDump. Meanwhile a 500 ms timer copies the atomic block counter to the progress bar. OnCompleted
 * restores the controls and reports a device error, and viewing and saving use FDump.
 */
#include "fmuReadDump.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

#include "LangUtils.h"
#include "SysUtils.h"
#include "fmuDump.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untUtil.h"

namespace {

struct DeviceItem {
  const char* Text;
  int Code;
};

// Each entry holds the combo text and the code sent as DeviceCode; the codes run from 0 to 10,
// then 134 (86h).
constexpr DeviceItem kDevices[] = {
    {"00h Стационарная проверка ФП", 0},
    {"01h Накопитель ФП1", 1},
    {"02h Накопитель ФП2", 2},
    {"03h Часы", 3},
    {"04h Энергонезависимая память", 4},
    {"05h Процессор ФП / Память программ ФП", 5},
    {"06h Память программ", 6},
    {"07h Оперативная память", 7},
    {"08h Образ файловой системы", 8},
    {"09h Образ uLinux", 9},
    {"0Ah Исполняемый файл ПО", 10},
    {"86h Память программ КЯ", 134},
};

}  // namespace

TfmReadDump::TfmReadDump(QWidget* parent) : TPage(parent, "fmReadDump", "Дамп") {
  CreateControls();
  CreateLayout();
}

void TfmReadDump::CreateControls() {
  cbDeviceCode = PageCombo("cbDeviceCode", "DeviceCode");
  btnDampRequest = ActionButton("btnDampRequest", "Запрос дампа", "DampRequest", &TfmReadDump::btnDampRequestClick);
  edtBlockCount = ReadOnlyEdit("edtBlockCount", "DataBlockNumber");
  btnGetData = ActionButton("btnGetData", "Получить данные", "GetData", &TfmReadDump::btnGetDataClick);
  edtBlockNumber = ReadOnlyEdit("edtBlockNumber", "DataBlockNumber");
  Memo = ResultMemo("Memo", 0);
  Memo->setToolTip("DataBlock");
  btnInterruptDataStream = ActionButton("btnInterruptDataStream", "Прервать выдачу данных", "InterruptDataStream",
                                        &TfmReadDump::btnInterruptDataStreamClick);

  // The download runs on a worker and brackets its own parts; the file work is no driver action.
  btnStart = PageButton("btnStart", "Закачать данные", "GetData");
  ConnectGuarded(btnStart, &TfmReadDump::btnStartClick);
  btnStop = PageButton("btnStop", "Прервать");
  SetStopButton(btnStop);
  connect(btnStop, &QPushButton::clicked, this, [this] { btnStopClick(); });
  btnViewData = PageButton("btnViewData", "Посмотреть...");
  ConnectGuarded(btnViewData, &TfmReadDump::btnViewDataClick);
  btnSaveDump = PageButton("btnSaveDump", "Сохранить");
  ConnectGuarded(btnSaveDump, &TfmReadDump::btnSaveDumpClick);
  ProgressBar = Named(new QProgressBar, "ProgressBar");
  ProgressBar->hide();
  lblProgress = Named(Caption("Получено блоков:"), "lblProgress");
  lblProgress->hide();

  Timer = new QTimer(this);
  Timer->setObjectName("Timer");
  // The progress refresh runs on the GUI thread, and ThreadProc itself touches no widget.
  Timer->setInterval(500);
  connect(Timer, &QTimer::timeout, this, &TfmReadDump::UpdateProgress);
}

void TfmReadDump::CreateLayout() {
  auto* blockBox = new QGroupBox(GetRes("Поблочный доступ"));
  auto* block = new QGridLayout(blockBox);
  block->addWidget(btnDampRequest, 0, 0);
  block->addWidget(Caption("Количество блоков данных:", edtBlockCount), 0, 1);
  block->addWidget(edtBlockCount, 0, 2);
  block->addWidget(btnGetData, 1, 0);
  block->addWidget(Caption("Номер блока данных:", edtBlockNumber), 1, 1);
  block->addWidget(edtBlockNumber, 1, 2);
  block->addWidget(Caption("Блок данных:", Memo), 2, 0, 1, 3);
  block->addWidget(Memo, 3, 0, 1, 3);
  block->addWidget(btnInterruptDataStream, 4, 0);
  block->setColumnStretch(2, 1);

  auto* allBox = new QGroupBox(GetRes("Загрузка всех блоков"));
  auto* all = new QGridLayout(allBox);
  all->addWidget(btnStart, 0, 0);
  all->addWidget(btnStop, 0, 1);
  all->addWidget(btnViewData, 0, 2);
  all->addWidget(btnSaveDump, 0, 3);
  all->addWidget(lblProgress, 1, 0, 1, 4);
  all->addWidget(ProgressBar, 2, 0, 1, 4);

  auto* top = new QHBoxLayout;
  top->addWidget(Caption("Устройство:", cbDeviceCode));
  top->addWidget(cbDeviceCode, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(blockBox, 1);
  layout->addWidget(allBox);
}

TfmReadDump::~TfmReadDump() = default;

void TfmReadDump::Initialize() {
  cbDeviceCode->clear();
  // Each item carries its device code as item data, which is read back with currentData, so the
  // list order need not match the codes.
  for (const auto& item : kDevices) cbDeviceCode->addItem(GetRes(item.Text), item.Code);
  cbDeviceCode->setCurrentIndex(0);
}

void TfmReadDump::WaitForWorker() { FWorker.Wait(); }

void TfmReadDump::btnDampRequestClick() {
  // Waits first, so a stopping worker finishes its GetData before this page sends its own command.
  WaitForWorker();
  TDriver& d = Driver();
  d.setDeviceCode(cbDeviceCode->currentData().toInt());
  // The block count is shown only on success; on failure the field is emptied rather than left
  // with an old count.
  if (d.DampRequest() == 0) edtBlockCount->setText(QString::number(d.DataBlockNumber()));
  else edtBlockCount->clear();
}

void TfmReadDump::btnGetDataClick() {
  WaitForWorker();
  TDriver& d = Driver();
  Memo->clear();
  if (d.GetData() != 0) {
    edtBlockNumber->clear();
    return;
  }
  edtBlockNumber->setText(QString::number(d.DataBlockNumber()));
  const std::string data = d.DataBlock();
  QStringList lines;
  // Sixteen bytes go on each line, so a 40-byte block gives lines of 16, 16 and 8 bytes.
  for (size_t at = 0; at < data.size(); at += 16)
    lines << QString::fromStdString(StrToHex(std::string_view(data).substr(at, 16), true));
  // An empty block still yields one empty line.
  if (lines.isEmpty()) lines << QString();
  Memo->setPlainText(lines.join('\n'));
}

void TfmReadDump::btnInterruptDataStreamClick() {
  WaitForWorker();
  Driver().InterruptDataStream();
}

void TfmReadDump::btnStartClick() {
  WaitForWorker();
  // Buttons go off before the request. Every way out either enables them again here or leaves that
  // to OnCompleted.
  EnableButtons(false);
  std::exception_ptr error;
  try {
    TDriver& d = Driver();
    d.setDeviceCode(cbDeviceCode->currentData().toInt());
    if (d.DampRequest() != 0) {
      EnableButtons(true);
      return;
    }
    // The block count is stored for the worker and the progress maximum before ReadData starts the
    // thread.
    FCount = d.DataBlockNumber();
    ReadData(d);
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    // Once the worker is running, OnCompleted re-enables the buttons, so this re-enables them only
    // for a failure before the start. The error is then rethrown to the caller.
    if (!Downloading()) EnableButtons(true);
    std::rethrow_exception(error);
  }
}

void TfmReadDump::ReadData(TDriver& d) {
  // Results of a previous download are cleared before the new worker starts, because the worker
  // appends to FDump.
  FDump.clear();
  FResultCode = 0;
  FResultCodeDescription.clear();
  FBlockNumber = 0;
  EnableStop(btnStop);
  ProgressBar->setMaximum(FCount);
  ProgressBar->setValue(0);
  ProgressBar->show();
  lblProgress->setText(GetRes("Получено блоков:"));
  lblProgress->show();
  // The driver is captured by pointer, and OnCompleted receives the worker's exception, if any.
  FWorker.Start([this, driver = &d] { ThreadProc(*driver); },
                [this](const std::exception_ptr& Error) { OnCompleted(Error); });
  Timer->start();
}

void TfmReadDump::ThreadProc(TDriver& d) {
  FResultCode = 0;
  const int count = FCount;
  // The loop ends after FCount blocks, on the stop flag, or at the first nonzero result code.
  // FBlockNumber counts the stored blocks, so an error on block 5 leaves it at 4.
  for (int i = 1; i <= count && !FStopFlag; ++i) {
    const int rc = d.GetData();
    FResultCode = rc;
    if (rc != 0) {
      // The description is taken right after the failing call, before another command can replace
      // it.
      FResultCodeDescription = d.ResultCodeDescription();
      break;
    }
    FDump += d.DataBlock();
    FBlockNumber = i;
  }
  // All blocks read or stopped: the register stops sending.
  if (FResultCode == 0) d.InterruptDataStream();
}

void TfmReadDump::OnCompleted(const std::exception_ptr& Error) {
  // The timer stops first, so no refresh runs after the progress widgets are hidden.
  Timer->stop();
  EnableButtons(true);
  ProgressBar->hide();
  lblProgress->hide();
  // An error of the worker is shown after this.
  if (!Error && FResultCode != 0) {
    Dialogs().messageBox(this, ApplicationTitle(),
                         QString::fromStdString(Format(GetRes("Ошибка %d: %s").toStdString().c_str(),
                                                       FResultCode.load(), FResultCodeDescription.c_str())) +
                             "\n\r",
                         QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok);
  }
}

void TfmReadDump::UpdateProgress() {
  // The atomic is read once, so the bar and the label show the same count.
  const int blocks = FBlockNumber;
  ProgressBar->setValue(blocks);
  lblProgress->setText(QString::fromStdString(Format(GetRes("Получено блоков: %d").toStdString().c_str(), blocks)));
}

void TfmReadDump::btnStopClick() {
  Stop();
  // Buttons are enabled and the bar hidden at once; the label stays visible here.
  EnableButtons(true);
  ProgressBar->hide();
}

void TfmReadDump::btnViewDataClick() {
  WaitForWorker();
  TDriver& d = Driver();
  // The device code and description passed to the viewer are read from the driver, not from the
  // combo.
  const TDeviceRec device{d.DeviceCode(), QString::fromStdString(d.DeviceCodeDescription())};
  ShowDumpDlg(this, FDump, device);
}

void TfmReadDump::btnSaveDumpClick() {
  WaitForWorker();
  // Saves whatever FDump holds; after a stop or an error, that is the blocks read so far.
  SaveDumpFile(this, FDump);
}
