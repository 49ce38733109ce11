#pragma once
// TfmConnectionTest ("Проверка связи"): an endless loop of status queries on a worker
// thread with its statistics, and a timed print of 100 lines.

#include <atomic>
#include <cstdint>

#include "untPageControls.h"
#include "untPages.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TDriver;

class TfmConnectionTest : public TPage {
  Q_OBJECT
 public:
  explicit TfmConnectionTest(QWidget* parent = nullptr);

  // Start and Stop follow the loop's state whatever the bracket of another action did.
  void EnableButtons(bool Value) override;

  void btnStartClick();
  void btnStopClick();
  void btnTestConnectClick();
  void TimerTimer();
  // True from the start of the loop until its end has reached the page.
  bool Running() const { return FWorker.Running(); }

 private:
  void ThreadExecute(TDriver& d);
  void ThreadTerminate();
  void LoopEnded();
  void UpdateInfo();
  void UpdateStartStop();

  std::atomic<int64_t> FRepCount{0};
  std::atomic<int64_t> FErrCount{0};
  std::atomic<bool> FStopOnError{false};
  std::atomic<int64_t> FTickCount{0};
  std::atomic<int64_t> FTimeLeft{0};
  std::atomic<int64_t> FSpeed{0};
  std::atomic<double> FErrRate{0};
  std::atomic<int> FResultCode{0};
  // The options as the worker reads them on every pass.
  std::atomic<bool> FCheckFM{false};
  std::atomic<bool> FUseShortStatus{false};

  QPushButton* btnStart;
  QPushButton* btnStop;
  QCheckBox* chbStopOnError;
  QCheckBox* chkCheckFM;
  QCheckBox* chkUseShortStatus;
  TLoopStatLabels Stats;
  QPushButton* btnTestConnect;
  QLineEdit* edtTime;
  QTimer* Timer;
  // Last: it stops and awaits the work before the counters go.
  TPageWorker FWorker{this};
};
