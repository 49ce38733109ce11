#pragma once
// TfmReadDump ("Дамп"): memory dumps of the register's parts, block by block by hand or
// all blocks on a worker thread with a progress display; the downloaded dump is shown
// in TfmDump and saved to a file.

#include <atomic>
#include <exception>
#include <string>

#include "untPages.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class TDriver;

class TfmReadDump : public TPage {
  Q_OBJECT
 public:
  explicit TfmReadDump(QWidget* parent = nullptr);
  ~TfmReadDump() override;

  void Initialize() override;

  void btnDampRequestClick();
  void btnGetDataClick();
  void btnInterruptDataStreamClick();
  void btnStartClick();
  void btnStopClick();
  void btnViewDataClick();
  void btnSaveDumpClick();
  void UpdateProgress();

  const std::string& Dump() const { return FDump; }
  bool Downloading() const { return FWorker.Running(); }

 private:
  void CreateControls();
  void CreateLayout();
  void ReadData(TDriver& d);
  void ThreadProc(TDriver& d);
  void OnCompleted(const std::exception_ptr& Error);
  // A stopped worker may still be finishing its block: the page's own driver calls and
  // its reads of the dump wait for it.
  void WaitForWorker();

  std::string FDump;
  std::atomic<int> FCount{0};
  std::atomic<int> FBlockNumber{0};
  std::atomic<int> FResultCode{0};
  std::string FResultCodeDescription;

  QComboBox* cbDeviceCode;
  QPushButton* btnDampRequest;
  QLineEdit* edtBlockCount;
  QPushButton* btnGetData;
  QLineEdit* edtBlockNumber;
  QPlainTextEdit* Memo;
  QPushButton* btnInterruptDataStream;
  QPushButton* btnStart;
  QPushButton* btnStop;
  QProgressBar* ProgressBar;
  QLabel* lblProgress;
  QPushButton* btnViewData;
  QPushButton* btnSaveDump;
  QTimer* Timer;
  // Last: it stops and awaits the download before the dump goes.
  TPageWorker FWorker{this};
};
