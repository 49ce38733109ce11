#pragma once
// TfmFNFiscalization ("Фискализация ФН"): registration and re-registration of the
// register through its FN with the data typed on the page, the registration results
// (whole or by number), the registration document as text and one of its tags as hex.

#include <QString>
#include <vector>

#include "fmuFN.h"
#include "untPages.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Text of a re-registration reason code; empty for 0.
QString ReasonCodeToStr(int Code);

class TfmFNFiscalization : public TPage {
  Q_OBJECT
 public:
  explicit TfmFNFiscalization(QWidget* parent = nullptr);

  void btnFNBeginFiscalizationClick();
  void btnFNFiscalizationClick();
  void btnFNBuildReregistrationReportClick();
  void btnFNGetFiscalizationResultClick();
  void btnFNGetFiscalizationResultByNumberClick();
  void btnReadRegistrationDocClick();
  void btnReadRegistrationTagClick();
  void btn1Click();

  void TaxSystemClick();
  void WorkModeClick();
  void cbTimeZoneChange();
  void UpdateForm();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // False when the operator cancels because the FN or firmware lacks what the boxes ask.
  bool CheckAndQueryforOSU();
  void CheckINN();
  // Registration (false) or re-registration (true), after the questions and checks.
  void BuildReport(bool Reregistration);
  // The results shown from the title on; with an FS table number (not -1) the OFD's INN
  // and the extended work mode come from that table when the answer lacks them.
  void ShowResults(const QString& Title, int FS);
  void AddTaxSystem(int Value);
  void AddWorkMode(int Value);
  void AddWorkModeEx(int Value);
  int WorkModeExByte() const;

  void CreateInputs();
  void CreateButtons();
  void CreateLayout();

  QComboBox* cbINNType;
  QLineEdit* edtINN;
  class QValidator* FINNValidator;  // the INN's keys and length
  QLineEdit* edtKKTRegistrationNumber;
  std::vector<QCheckBox*> chbTax;  // bits 0, 1, 2, 4, 5
  QLineEdit* edtTaxType;
  std::vector<QCheckBox*> chbWorkMode;
  QLineEdit* edtWorkMode;
  std::vector<QCheckBox*> chkWorkModeEx;
  QLineEdit* edtWorkModeEx;
  QLineEdit* edtAutomatNumber;
  QComboBox* cbTimeZone;
  QLineEdit* edtReasonCodeEx;
  QPushButton* btn1;
  QComboBox* cbReportTypeInt;
  QComboBox* cbReasonCode;
  QLineEdit* edtRegistrationNumber;
  QLineEdit* edtTagNumber;
  QLabel* lblInfosupport;
  QPlainTextEdit* Memo;
  TFNMemo M;
  std::vector<QPushButton*> FButtons;  // in their order on the page
};
