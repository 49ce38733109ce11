#pragma once
// TfmDBSession ("Контрольная лента"): walks every document of one shift in the driver's
// receipt database, printing each as a control tape or listing the receipts' totals.

#include <functional>
#include <string>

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

  void btnDBPrintKLClick();
  void btn1Click();

 private:
  // Starts the walk of the shift: false when the query failed.
  bool QuerySession(TDriver& d);
  // How a walk ended: the documents read, and the result that ended it with its text
  // (0 after a stop; the end of the shift, -41, is cleared and counts as 0).
  struct TWalkResult {
    int Count = 0;
    int ResultCode = 0;
    std::string Description;
  };
  // Calls Next until it fails or, after a document, the stop flag is up; Document runs
  // after each successful call.
  TWalkResult Walk(TDriver& d, int (TDriver::*Next)(), const std::function<void()>& Document);

  QLineEdit* edtSerialNumber;
  QLineEdit* edtDBFilePath;
  QLineEdit* edtSessionNumber;
  QPlainTextEdit* Memo;
  QPushButton* btnDBPrintKL;
  QPushButton* btn1;
  QPushButton* btnStopPrintKL;
};
