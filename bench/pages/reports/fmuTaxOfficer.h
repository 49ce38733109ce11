#pragma once
// TfmTaxOfficer ("НИ"): the tax inspector's commands of a register with a fiscal memory:
// fiscalisation and its parameters, the range of dates and shifts, fiscal-memory reports
// by date or shift range, interrupting a full report and the inspector's operational report.
// Beside it, what both inspector pages share: the password question before a command and
// the shift range they edit and read back.

#include <functional>

#include "untPages.h"

class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TDriver;

// Asks the operator before the inspector's password (the driver's Password) is entered
// when it differs from the one entered before; true to go ahead.
bool ConfirmTaxPassword(QWidget* Page);
// Runs Handler as an action of Page on every click of Button once Confirm agreed; a
// refusal sends nothing and starts no action.
void ConnectConfirmed(TPage* Page, QPushButton* Button, std::function<bool()> Confirm, std::function<void()> Handler);
// The same with the page's own question, ConfirmNI.
template <class TForm>
void ConnectConfirmed(TForm* Page, QPushButton* Button, void (TForm::*Handler)()) {
  ConnectConfirmed(Page, Button, [Page] { return Page->ConfirmNI(); }, [Page, Handler] { (Page->*Handler)(); });
}

// The shift range of an inspector's report: the first and last shift numbers and dates.
struct TSessionRange {
  QSpinBox* seFirstSessionNumber;
  QSpinBox* seLastSessionNumber;
  QDateEdit* dtpFirstSessionDate;
  QDateEdit* dtpLastSessionDate;

  // The four inputs, the shift numbers at FirstNumber.
  explicit TSessionRange(int FirstNumber);
  void AddNumbers(QGridLayout* Grid, int& Row) const;
  void AddDates(QGridLayout* Grid, int& Row) const;
  // The numbers or the dates to the driver.
  void WriteNumbers(TDriver& Driver) const;
  void WriteDates(TDriver& Driver) const;
  // The range the register answered, back into the inputs.
  void Read(TDriver& Driver) const;
};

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
  void CreateInputs();
  void CreateButtons();
  void CreateLayout();
  void ClearFiscalizationResults();

  QLineEdit* edtNewPasswordTI;
  QLineEdit* edtRNM;
  QLineEdit* edtINN;
  QSpinBox* seRegistrationNumber;
  TSessionRange Range{0};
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
