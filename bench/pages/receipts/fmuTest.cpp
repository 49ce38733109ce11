/*
 * Runs a fixed command cycle against the driver on a worker thread while the page polls its
 * counters. btnStartClick resets the shared TStressCycle and starts the worker, and a 300 ms timer
 * copies the atomic counters to the labels. ThreadFinished runs when the worker ends: it stops the
 * timer, shows the last error and disconnects the driver.
 */
#include "fmuTest.h"

#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <random>

#include "LangUtils.h"
#include "SysUtils.h"
#include "untDriver.h"
#include "untPageControls.h"

std::string GetRandomStr() {
  // Seeded once per process; the worker is the only caller while a run lasts.
  static std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<int> length(0, 39);
  std::uniform_int_distribution<int> code(0xC0, 0xD3);
  std::string text;
  // A drawn length of 0 gives an empty string.
  for (int n = length(generator); n > 0; --n) {
    const int c = code(generator);
    // Two-byte UTF-8 of a code below 0x800: c = 0xC0 gives 0xC0|3 = 0xC3, then 0x80|0 = 0x80.
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
  return text;
}

bool TStressCycle::Checked(TDriver& d, int Code) {
  if (Code != 0) {
    ResultDescription = d.ResultCodeDescription();
    ++ErrCount;
  }
  // After the text: whoever reads a nonzero code finds its text written.
  ResultCode = Code;
  return Code == 0;
}

void TStressCycle::Run(TDriver& d, const std::atomic<bool>& Stop) {
  while (!Stop) {
    ++RepCount;
    for (int i = 0; i < 10 && !Stop; ++i) {
      d.setStringForPrinting(GetRandomStr());
      // With StopOnError, a failed line only ends this batch of ten; the cycle still goes on to
      // the cut.
      if (!Checked(d, d.PrintString()) && StopOnError) break;
      d.WaitForPrinting();
    }
    d.setCutType(true);
    if (!Checked(d, d.CutCheck()) && StopOnError) return;
    d.WaitForPrinting();
    // Reads registers 193 to 208, sixteen in all, checking each one's result.
    for (int n = 193; n <= 208 && !Stop; ++n) {
      d.setRegisterNumber(n);
      if (!Checked(d, d.GetCashReg()) && StopOnError) break;
    }
    d.setCheckType(0);
    if (!Checked(d, d.OpenCheck()) && StopOnError) return;
    if (Stop) return;  // the receipt stays open
    if (!Checked(d, d.CancelCheck()) && StopOnError) return;
    // Compared after the increment, so a total of 0 or less never matches and the cycle runs until
    // it is stopped.
    if (RepCount == TotalCount) return;
  }
}

TfmTest::TfmTest(QWidget* parent) : TPage(parent) {
  setObjectName("fmTest");
  setWindowTitle(GetRes("Тест"));

  edtCount = PageEdit("edtCount", nullptr, "10");
  chkStopOnError = PageCheckBox("chkStopOnError", "Останавливать при ошибке", nullptr, false);
  btnStart = PageButton("btnStart", "Начать");
  btnStop = PageButton("btnStop", "Прервать");
  btnStop->setEnabled(false);
  // The run brackets itself: no start or stop notice goes to the result panel.
  ConnectGuarded(btnStart, &TfmTest::btnStartClick);
  ConnectGuarded(btnStop, &TfmTest::btnStopClick);
  lblRepCount = Named(new QLabel("0"), "lblRepCount");
  lblErrorCount = Named(new QLabel("0"), "lblErrorCount");
  lblError = Named(new QLabel, "lblError");
  Timer = new QTimer(this);
  Timer->setInterval(300);
  connect(Timer, &QTimer::timeout, this, &TfmTest::TimerTimer);

  auto* box = new QGroupBox(GetRes("Открытие/отмена чека"));
  auto* grid = new QGridLayout(box);
  int row = 0;
  AddRow(grid, row, "Количество повторов:", edtCount);
  grid->addWidget(chkStopOnError, row++, 1);
  AddRow(grid, row, "Выполнено:", lblRepCount);
  AddRow(grid, row, "Кол-во ошибок:", lblErrorCount);
  grid->addWidget(lblError, row++, 0, 1, 3);
  grid->setColumnStretch(2, 1);
  auto* buttons = ButtonColumn({btnStart, btnStop});
  auto* top = new QHBoxLayout;
  top->addWidget(box, 1);
  top->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addStretch(1);
}

void TfmTest::btnStartClick() {
  // A second start would free the running worker under it.
  if (Running()) return;
  const int total = StrToInt(edtCount->text().toStdString());
  TDriver& d = Driver();
  FCycle.RepCount = 0;
  FCycle.TotalCount = total;
  lblError->clear();
  FCycle.StopOnError = chkStopOnError->isChecked();
  FCycle.ErrCount = 0;
  FCycle.ResultCode = 0;
  SwitchButtons(btnStart, btnStop);
  // The driver is taken on the page's thread and handed to the worker as a pointer. The finish
  // callback ignores any exception and only calls ThreadFinished.
  FWorker.Start([this, driver = &d] { FCycle.Run(*driver, FStopFlag); },
                [this](const std::exception_ptr&) { ThreadFinished(); });
  Timer->start();
}

void TfmTest::btnStopClick() { Stop(); }

void TfmTest::TimerTimer() { UpdateInfo(); }

void TfmTest::UpdateInfo() {
  lblRepCount->setText(QString::number(FCycle.RepCount));
  lblErrorCount->setText(QString::number(FCycle.ErrCount));
}

void TfmTest::ThreadFinished() {
  Timer->stop();
  SwitchButtons(btnStop, btnStart);
  UpdateInfo();
  // The error line appears only when stop-on-error was set and the last recorded code is nonzero.
  if (FCycle.ResultCode != 0 && FCycle.StopOnError)
    lblError->setText(GetRes("Ошибка: ") + QString::number(FCycle.ResultCode.load()) + ", " +
                      QString::fromStdString(FCycle.ResultDescription));
  // The driver is disconnected after every run, however the run ended.
  Driver().Disconnect();
}
