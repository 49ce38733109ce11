#pragma once
// TfmTaxOfficer ("НИ"): the tax inspector's commands of a register with a fiscal memory:
// fiscalisation and its parameters, the range of dates and shifts, fiscal-memory reports
// by date or shift range, interrupting a full report and the inspector's operational report.

#include "untPages.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;

// Asks the operator before the inspector's password (the driver's Password) is entered
// when it differs from the one entered before; true to go ahead.
bool ConfirmTaxPassword(QWidget* Page);
// Runs Handler as an action of Page on every click of Button once Confirm agreed; a
// refusal sends nothing and starts no action.
void ConnectConfirmed(TPage* Page, QPushButton* Button, std::function<bool()> Confirm, std::function<void()> Handler);

class TfmTaxOfficer : public TPage {
  Q_OBJECT
 public:
  explicit TfmTaxOfficer(QWidget* parent = nullptr);

  // Only a register with the tax-password lock asks.
  bool ConfirmNI();

  void btnFiscalizationClick();
  void btnGetFiscalizationParametersClick();
  void btnGetRangeDatesAndSessionsClick();
  void btnFiscalReportforDatesRangeClick();
  void btnFiscalReportforSessionRangeClick();
  void btnInterruptFullReportClick();
  void btnOperationalTaxReportClick();

 private:
  // Runs Handler as an action after ConfirmNI.
  void Command(QPushButton* Button, void (TfmTaxOfficer::*Handler)());
  void ReadRange();
  void ClearFiscalizationResults();

  QLineEdit* edtNewPasswordTI;
  QLineEdit* edtRNM;
  QLineEdit* edtINN;
  QSpinBox* seRegistrationNumber;
  QSpinBox* seFirstSessionNumber;
  QSpinBox* seLastSessionNumber;
  QDateEdit* dtpFirstSessionDate;
  QDateEdit* dtpLastSessionDate;
  QComboBox* cbReportType;
  QLineEdit* edtFreeRegistration;
  QLineEdit* edtSessionNumber;
  QLineEdit* edtDate;
  QPushButton* btnFiscalization;
  QPushButton* btnGetFiscalizationParameters;
  QPushButton* btnGetRangeDatesAndSessions;
  QPushButton* btnFiscalReportforDatesRange;
  QPushButton* btnFiscalReportforSessionRange;
  QPushButton* btnInterruptFullReport;
  QPushButton* btnOperationalTaxReport;
};
