/*
 * Builds the tests page and runs three tests on the driver. The lock test loops until stopped.
 * Each pass tries LockPort; when the lock is granted, it prints a rule line and ten numbered lines
 * carrying the process id, then feeds, cuts and unlocks, showing pass, error and rate statistics.
 * It disconnects at the end whatever happened. The speed test prints numbered lines and shows
 * lines per second. The font test prints a label and a digit sample in each device font.
 * FLockRunning keeps the lock buttons and the other tests in step.
 */
#include "fmuPrintTest.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <exception>

#include "Clock.h"
#include "LangUtils.h"
#include "PrintMemo.h"
#include "SysUtils.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPageControls.h"

namespace {

// Waits at least Ms milliseconds of the tick count, processing window messages meanwhile.
void Wait(TPageLoop& Loop, int Ms) {
  // The loop pumps at least once, even for 0 ms, and then sleeps in 10 ms steps until Ms has
  // passed.
  const int64_t start = qx::tickCountMs();
  for (;;) {
    Loop.Pump();
    if (qx::tickCountMs() - start >= Ms) break;
    qx::sleepMs(10);
  }
}

}  // namespace

TfmPrintTest::TfmPrintTest(QWidget* parent) : TPage(parent, "fmPrintTest", "Тесты") {
  // The lock test manages the page's buttons itself and never reports to the result panel.
  btnStartPrintWithLock = PageButton("btnStartPrintWithLock", "Начать", "LockPort");
  ConnectGuarded(btnStartPrintWithLock, &TfmPrintTest::btnStartPrintWithLockClick);
  btnStopPrintWithLock = PageButton("btnStopPrintWithLock", "Прервать");
  // This is a plain connection with no guard, so a click reaches Stop() while the start handler is
  // still looping.
  connect(btnStopPrintWithLock, &QPushButton::clicked, this, [this] { btnStopPrintWithLockClick(); });
  chbStopOnError = PageCheckBox("chbStopOnError", "Остановка при ошибке", nullptr, false);
  // With a count of 0, the speed test prints nothing.
  sePrintCount = SpinEdit("sePrintCount", nullptr, 1, 0);
  lblPrintSpeed = Named(new QLabel, "lblPrintSpeed");
  btnStartSpeedPrintTest = ActionButton("btnStartSpeedPrintTest", "Тест скорости печати", "PrintString",
                                        &TfmPrintTest::btnStartSpeedPrintTestClick);
  btnStopSpeedPrintTest = StopButton("btnStopSpeedPrintTest");
  btnFonts = ActionButton("btnFonts", "Тест печати шрифтов", "PrintStringWithFont", &TfmPrintTest::btnFontsClick);

  auto* lockBox = new QGroupBox(GetRes("Печать с блокировкой"));
  auto* lock = new QGridLayout(lockBox);
  int row = 0;
  // Build advances row, so the check box lands below the statistics; the two buttons are fixed at
  // rows 0 and 1.
  Stats.Build(lock, row);
  lock->addWidget(chbStopOnError, row, 0, 1, 2);
  lock->addWidget(btnStartPrintWithLock, 0, 2);
  lock->addWidget(btnStopPrintWithLock, 1, 2);
  lock->setColumnStretch(1, 1);

  auto* speedBox = new QGroupBox;
  auto* speed = new QGridLayout(speedBox);
  row = 0;
  AddRow(speed, row, "Количество строк:", sePrintCount, btnStartSpeedPrintTest);
  AddRow(speed, row, "Скорость печати, строк/сек:", lblPrintSpeed, btnStopSpeedPrintTest);
  speed->setColumnStretch(1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lockBox);
  layout->addWidget(speedBox);
  layout->addWidget(btnFonts, 0, Qt::AlignLeft);
  layout->addStretch(1);

  UpdateLockButtons();
}

void TfmPrintTest::UpdateLockButtons() {
  if (FLockRunning) SwitchButtons(btnStartPrintWithLock, btnStopPrintWithLock);
  else SwitchButtons(btnStopPrintWithLock, btnStartPrintWithLock);
  // No other action starts while the lock test runs.
  btnStartSpeedPrintTest->setEnabled(!FLockRunning);
  btnFonts->setEnabled(!FLockRunning);
}

void TfmPrintTest::EnableButtons(bool Value) {
  TPage::EnableButtons(Value);
  // After the base enables everything, the lock state is applied again, so a finished action
  // cannot enable the other tests during a lock run.
  if (Value) UpdateLockButtons();
}

void TfmPrintTest::btnStartPrintWithLockClick() {
  // The loop pumps messages, so a second Start click could otherwise re-enter while a run is
  // going.
  if (FLockRunning) return;
  TPageLoop loop(this, TStopEnd::Break(), btnStopPrintWithLock);
  FLockRunning = true;
  UpdateLockButtons();
  std::exception_ptr error;
  try {
    TDriver& d = Driver();
    const int64_t t0 = qx::tickCountMs();
    int64_t passes = 0, errors = 0;
    int code = 0;
    // Each printed line carries this id, so prints from several running copies sharing one port
    // can be told apart.
    const int pid = static_cast<int>(QCoreApplication::applicationPid());
    while (!loop.Stopped()) {
      ++passes;
      try {
        // If the call throws, code keeps its previous value, which is 0 after every pass.
        code = d.LockPort();
      } catch (...) {
        // A failed lock call counts as the last answer again.
      }
      if (code != 0) {
        code = 0;  // refused: a pass, not an error
        Wait(loop, 100);
      } else {
        try {
          d.setStringForPrinting(std::string(31, '-'));
          code = d.PrintString();
          d.WaitForPrinting();
          // Ten numbered lines are printed; the first nonzero result stops them, but the feed and
          // cut still follow.
          for (int i = 1; i <= 10; ++i) {
            // Only the words are translated: a translated text never becomes a format.
            d.setStringForPrinting(
                Format("%d: %s(ID:%d)", i, GetRes("Строка для печати").toStdString().c_str(), pid));
            code = d.PrintString();
            d.WaitForPrinting();
            if (code != 0) break;
          }
          d.setCutType(true);
          d.FeedDocument();
          d.CutCheck();
        } catch (...) {
          // The port is unlocked even when printing throws. The error then goes to the outer
          // catch, which ends the run.
          d.UnlockPort();
          Wait(loop, 500);
          throw;
        }
        d.UnlockPort();
        Wait(loop, 500);
      }
      // Only a print result counts as an error; refused locks were reset to 0 above.
      if (code != 0) ++errors;
      const int64_t t = qx::tickCountMs() - t0;
      // A zero elapsed time skips the statistics, and with them the stop-on-error check for that
      // pass.
      if (t == 0) continue;
      // The rate is integer passes per second, and the error share is a percentage: 30 passes with
      // 3 errors in 12000 ms show 2 and 10.
      Stats.Show(passes, errors, passes * 1000 / t, static_cast<double>(errors) * 100.0 / static_cast<double>(passes), t);
      if (code != 0 && chbStopOnError->isChecked()) break;
    }
  } catch (...) {
    error = std::current_exception();
  }
  // Disconnect runs on every exit path. Its own error is reported only when the run had none.
  try {
    Driver().Disconnect();
  } catch (...) {
    if (!error) error = std::current_exception();
  }
  // The state is reset before any rethrow, so the buttons come back even after a failure.
  FLockRunning = false;
  UpdateLockButtons();
  if (error) std::rethrow_exception(error);
}

void TfmPrintTest::btnStopPrintWithLockClick() { Stop(); }

void TfmPrintTest::btnStartSpeedPrintTestClick() {
  TPageLoop loop(this);
  lblPrintSpeed->clear();
  // One pump lets the cleared label repaint before printing starts.
  loop.Pump();
  TDriver& d = Driver();
  const int count = sePrintCount->value();
  const int64_t t0 = qx::tickCountMs();
  // Lines go in font 1 to the receipt ribbon only.
  d.setFontType(1);
  d.setUseReceiptRibbon(true);
  d.setUseJournalRibbon(false);
  for (int i = 1; i <= count; ++i) {
    if (loop.Stopped()) break;
    d.setStringForPrinting(Format("%s %d", GetRes("Строка ").toStdString().c_str(), i));
    // The first nonzero result ends the test early.
    if (d.PrintString() != 0) break;
    const int64_t t = qx::tickCountMs() - t0;
    // The rate shown is lines so far per second; for example, 20 lines in 4000 ms show 5.000.
    if (t > 0) lblPrintSpeed->setText(QLocale().toString(i * 1000.0 / static_cast<double>(t), 'f', 3));
  }
}

void TfmPrintTest::btnFontsClick() {
  TDriver& d = Driver();
  QString sample;
  // The sample is 110 digits, cut to each font's width below.
  for (int i = 0; i < 11; ++i) sample += "0123456789";
  d.setUseReceiptRibbon(true);
  d.setUseJournalRibbon(false);
  d.setFontType(1);
  // Font 1's metrics are read first to learn FontCount; a nonzero result ends the test.
  if (d.GetFontMetrics() != 0) return;
  const int fontCount = d.FontCount();
  for (int f = 1; f <= fontCount; ++f) {
    d.setFontType(f);
    if (d.GetFontMetrics() != 0) return;
    const int charWidth = d.CharWidth();
    // The width in characters is print width over character width, for example 384 / 12 = 32. A
    // zero character width falls back to 40.
    const int width = charWidth > 0 ? d.PrintWidth() / charWidth : 40;
    d.setStringForPrinting(Format("%s %d", GetRes("Шрифт").toStdString().c_str(), f));
    // Any nonzero print result ends the whole test, leaving the remaining fonts unprinted.
    if (d.PrintStringWithFont() != 0) return;
    d.setStringForPrinting(sample.left(width).toStdString());
    if (d.PrintStringWithFont() != 0) return;
  }
}
