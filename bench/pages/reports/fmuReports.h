#pragma once
// TfmReports ("Отчеты"): X and Z reports, reports by department, tax, cashier, hour and
// goods, the Z report through the device buffer, the operation registers printout,
// opening the shift and the FN settlement state report.

#include "untPages.h"

class QPlainTextEdit;
class TDriver;
class QPushButton;

class TfmReports : public TPage {
  Q_OBJECT
 public:
  explicit TfmReports(QWidget* parent = nullptr);

  void btnPrintDepartmentReportClick();
  void btnPrintReportWithCleaningClick();
  void btnPrintTaxReportClick();
  void btnPrintOperationRegClick();
  void btnPrintReportWithoutCleaningClick();
  void btnPrintZReportInBufferClick();
  void btnPrintZReportFromBufferClick();
  void btnPrintCashierReportClick();
  void btnPrintHourlyReportClick();
  void btnPrintWareReportClick();
  void btnOpenSessionClick();
  void btnBuildCalculationStateReportClick();

  // The key-update state that GetShortECRStatus read last.
  static QString GetUpdateKeysResult(int ResultCode, int Status);

 private:
  void AddMemoLine(const QString& Text);
  void AddLine(const QString& Name, const QString& Value);
  // Clears the memo and calls one report method, its result left to the result panel.
  void PrintReport(int (TDriver::*Method)());

  QPlainTextEdit* memResult;
};
