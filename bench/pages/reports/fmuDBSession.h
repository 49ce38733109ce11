#pragma once
// TfmDBSession ("Контрольная лента"): walks every document of one shift in the driver's
// receipt database, printing each as a control tape or listing the receipts' totals.

#include <atomic>

#include "untPages.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDriver;

// The receipt type of a database document; empty for other documents.
QString DBDocTypeToStr(int DocType);

class TfmDBSession : public TPage {
  Q_OBJECT
 public:
  explicit TfmDBSession(QWidget* parent = nullptr);
  ~TfmDBSession() override;

  void btnDBPrintKLClick();
  void btn1Click();
  void btnStopPrintKLClick() { FStopFlag = true; }

 private:
  // Starts the walk of the shift: false when the query failed.
  bool QuerySession(TDriver& d);
  // Calls Next until it fails or, after a document, the stop flag is up; Document runs
  // after each successful call. Answers the number of documents read.
  int Walk(TDriver& d, int (TDriver::*Next)(), const std::function<void()>& Document);

  std::atomic<bool> FStopFlag{false};
  QLineEdit* edtSerialNumber;
  QLineEdit* edtDBFilePath;
  QLineEdit* edtSessionNumber;
  QPlainTextEdit* Memo;
  QPushButton* btnDBPrintKL;
  QPushButton* btn1;
  QPushButton* btnStopPrintKL;
};
