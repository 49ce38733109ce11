/*
 * Repeats a status query on a worker thread and shows how many passes, errors, passes per second
 * and error share it has seen, and separately times a print of a fixed number of lines. The start
 * handler resets the counters, copies the check boxes into atomic fields and into the driver, then
 * starts the worker with ThreadExecute as its body and ThreadTerminate as its end handler. While
 * the worker runs, a timer on the GUI thread copies the atomic fields into the statistics labels.
 * The worker and the GUI share only those atomics.
 */
#include "fmuConnectionTest.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "Clock.h"
#include "LangUtils.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPageControls.h"

namespace {

// Number of PrintString calls in the print test. The caption built in the constructor also says
// 100, so the two must change together.
constexpr int kPrintLines = 100;

}  // namespace

TfmConnectionTest::TfmConnectionTest(QWidget* parent) : TPage(parent, "fmConnectionTest", "Проверка связи") {
  // The loop brackets its own parts; "Прервать" follows the loop's state.
  btnStart = PageButton("btnStart", "Начать");
  ConnectGuarded(btnStart, &TfmConnectionTest::btnStartClick);
  btnStop = PageButton("btnStop", "Прервать");
  // Stays disabled until a start, when UpdateStartStop sets both buttons from Running().
  btnStop->setEnabled(false);
  connect(btnStop, &QPushButton::clicked, this, [this] { btnStopClick(); });
  chbStopOnError = PageCheckBox("chbStopOnError", "Остановка при ошибке", nullptr, false);
  chkCheckFM = PageCheckBox("chkCheckFM", "Связь с ФН", "CheckFMConnection", false);
  chkUseShortStatus = PageCheckBox("chkUseShortStatus", "Использовать короткий запрос", "StatusCommand", false);
  // The worker reads the options on every pass.
  connect(chkCheckFM, &QCheckBox::toggled, this, [this](bool on) { FCheckFM = on; });
  connect(chkUseShortStatus, &QCheckBox::toggled, this, [this](bool on) { FUseShortStatus = on; });
  btnTestConnect =
      ActionButton("btnTestConnect", "Тест соединения", "PrintString", &TfmConnectionTest::btnTestConnectClick);
  edtTime = ReadOnlyEdit("edtTime");
  Timer = new QTimer(this);
  Timer->setObjectName("Timer");
  // 300 ms means the labels refresh about three times a second. ThreadExecute writes only atomics,
  // so this timer is the only path from the loop to the widgets.
  Timer->setInterval(300);
  connect(Timer, &QTimer::timeout, this, &TfmConnectionTest::TimerTimer);

  auto* results = new QGridLayout;
  int row = 0;
  Stats.Build(results, row);
  results->setColumnStretch(1, 1);
  auto* loopBox = new QGroupBox;
  auto* loop = new QGridLayout(loopBox);
  // The statistics span four rows of column 0, beside Start and Stop in column 1. The check boxes
  // sit below, across both columns.
  loop->addLayout(results, 0, 0, 4, 1);
  loop->addWidget(btnStart, 0, 1);
  loop->addWidget(btnStop, 1, 1);
  loop->addWidget(chbStopOnError, 4, 0, 1, 2);
  loop->addWidget(chkCheckFM, 5, 0, 1, 2);
  loop->addWidget(chkUseShortStatus, 6, 0, 1, 2);

  auto* lblPrintTest = Caption("Тест печатает 100 строк и выдает общее время печати.");
  lblPrintTest->setWordWrap(true);
  auto* printBox = new QGroupBox;
  auto* print = new QGridLayout(printBox);
  print->addWidget(lblPrintTest, 0, 0, 1, 2);
  print->addWidget(edtTime, 1, 0);
  print->addWidget(btnTestConnect, 1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(loopBox);
  layout->addWidget(printBox);
  layout->addStretch(1);
}

void TfmConnectionTest::btnStartClick() {
  // A second start while the loop runs would free the running worker under it.
  if (Running()) return;
  // The counters are reset before the worker starts, so a new run's rate and error share exclude
  // earlier runs.
  FRepCount = 0;
  FErrCount = 0;
  // These are snapshots into atomics, because the worker reads these fields and never the widgets,
  // which belong to the GUI thread.
  FStopOnError = chbStopOnError->isChecked();
  FCheckFM = chkCheckFM->isChecked();
  FUseShortStatus = chkUseShortStatus->isChecked();
  TDriver& d = Driver();
  d.setCheckFMConnection(chkCheckFM->isChecked());
  // 1 selects the short status and 2 the other command. The worker's own choice of call still
  // follows FUseShortStatus.
  d.setStatusCommand(chkUseShortStatus->isChecked() ? 1 : 2);
  FTickCount = qx::tickCountMs();
  // The driver is fetched here on the GUI thread and captured by pointer. The end handler ignores
  // the exception it is given.
  FWorker.Start([this, driver = &d] { ThreadExecute(*driver); },
                [this](const std::exception_ptr&) { ThreadTerminate(); });
  UpdateStartStop();
  // chkUseShortStatus stays enabled, so its toggled handler can switch the query kind mid-run.
  chkCheckFM->setEnabled(false);
  chbStopOnError->setEnabled(false);
  Timer->start();
}

void TfmConnectionTest::btnStopClick() { Stop(); }

void TfmConnectionTest::ThreadExecute(TDriver& d) {
  while (!FStopFlag) {
    ++FRepCount;
    int code;
    // The FN check takes priority over the short status, which takes priority over the device
    // metrics.
    if (FCheckFM) code = d.FNGetStatus();
    else if (FUseShortStatus) code = d.GetShortECRStatus();
    else code = d.GetDeviceMetrics();
    FResultCode = code;
    if (code != 0) ++FErrCount;
    const int64_t timeLeft = qx::tickCountMs() - FTickCount;
    FTimeLeft = timeLeft;
    // A zero elapsed time would divide by zero. Because of this guard, stop-on-error is also not
    // tested on a pass that ends within the start millisecond.
    if (timeLeft != 0) {
      const int64_t repCount = FRepCount;
      // Integer rate per second: 250 passes in 5000 ms give 250 * 1000 / 5000 = 50.
      FSpeed = repCount * 1000 / timeLeft;
      // A percentage: 3 errors in 250 passes give 1.2.
      FErrRate = static_cast<double>(FErrCount) * 100.0 / static_cast<double>(repCount);
      if (code != 0 && FStopOnError) break;
    }
  }
}

void TfmConnectionTest::ThreadTerminate() {
  Timer->stop();
  std::exception_ptr error;
  // A failed Disconnect is held until LoopEnded has restored the controls, so the page is never
  // left with Start unavailable. Only then is the error rethrown.
  try {
    Driver().Disconnect();
  } catch (...) {
    error = std::current_exception();
  }
  LoopEnded();
  if (error) std::rethrow_exception(error);
}

void TfmConnectionTest::LoopEnded() {
  UpdateStartStop();
  chkCheckFM->setEnabled(true);
  chbStopOnError->setEnabled(true);
}

void TfmConnectionTest::UpdateStartStop() {
  if (Running()) SwitchButtons(btnStart, btnStop);
  else SwitchButtons(btnStop, btnStart);
}

void TfmConnectionTest::EnableButtons(bool Value) {
  TPage::EnableButtons(Value);
  // Only when enabling, and after the base call, so that Start and Stop again reflect whether the
  // worker runs.
  if (Value) UpdateStartStop();
}

void TfmConnectionTest::TimerTimer() { UpdateInfo(); }

void TfmConnectionTest::UpdateInfo() {
  Stats.Show(FRepCount, FErrCount, FSpeed, FErrRate, FTimeLeft);
}

// Runs on the GUI thread, without the worker.
void TfmConnectionTest::btnTestConnectClick() {
  TDriver& d = Driver();
  d.setStringForPrinting(GetRes("Строка для печати").toStdString());
  const int64_t start = qx::tickCountMs();
  for (int i = 0; i < kPrintLines; ++i)
    if (d.PrintString() != 0) break;
  d.setCutType(true);
  d.CutCheck();
  // The shown value is in milliseconds and includes the cut.
  edtTime->setText(QString::number(qx::tickCountMs() - start));
}
