#pragma once
// TfmTest ("Тест"): loads the register with a fixed cycle of commands on a worker thread
// (ten lines of random text, a cut, sixteen cash registers, a receipt opened and
// cancelled), a chosen number of times or until stopped, counting the failed calls.

#include <atomic>
#include <string>

#include "untPages.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TDriver;

// The cycle itself, run synchronously on the calling thread until it ends.
class TStressCycle {
 public:
  std::atomic<int> RepCount{0};
  std::atomic<int> ErrCount{0};
  int TotalCount = 0;
  bool StopOnError = false;
  // Written by the worker, read by the page when it has ended: the text before the code.
  std::atomic<int> ResultCode{0};
  std::string ResultDescription;

  void Run(TDriver& d, const std::atomic<bool>& Stop);

 private:
  bool Checked(TDriver& d, int Code);
};

// A text of 0 to 39 characters, each one of U+00C0 .. U+00D3, as UTF-8.
std::string GetRandomStr();

class TfmTest : public TPage {
  Q_OBJECT
 public:
  explicit TfmTest(QWidget* parent = nullptr);

  void btnStartClick();
  void btnStopClick();
  void TimerTimer();
  bool Running() const { return FWorker.Running(); }

 private:
  void ThreadFinished();
  void UpdateInfo();

  TStressCycle FCycle;

  QLineEdit* edtCount;
  QCheckBox* chkStopOnError;
  QPushButton* btnStart;
  QPushButton* btnStop;
  QLabel* lblRepCount;
  QLabel* lblErrorCount;
  QLabel* lblError;
  QTimer* Timer;
  // Last: it stops and awaits the cycle before the cycle goes.
  TPageWorker FWorker{this};
};
