#pragma once
// TfmFNOperation ("Операции ФН"): receipts through the FN command set: open a receipt or
// a correction receipt, add positions (alone or with the agent page's tags), close with
// the sixteen payment sums and ten tax sums, and the small actions around a receipt
// (subtotal, cancel, cash in and out, continue printing, copy, non-clearable sums).

#include <QStringList>
#include <array>

#include "ZentorTypes.h"
#include "untPages.h"

// The measure units of a position (tag 2108) as "code. name" items.
QStringList MeasureUnitItems();

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

class TfmFNOperation : public TPage {
  Q_OBJECT
 public:
  explicit TfmFNOperation(QWidget* parent = nullptr);

  void btnOpenCheckClick();
  void btnFNOpenCorrectionReceiptClick();
  void btnFNOperationClick();
  void btnFNOperationAgentClick();
  void btnFNCloseCheckExClick();
  void btnFNGetClearableSummClick();
  void btnCancelCheckClick();
  void btnCashIncomeClick();
  void btnCashOutcomeClick();
  void btnContinuePrintClick();
  void btnSubtotalClick();
  void btnRepeatDocumentClick();
  void btnSummExClick();

  // The CheckType of the two "open" buttons: 0 income, 2 return of income, 1 expense,
  // 3 return of expense.
  int GetCheckType() const;
  void UpdateForm();
  void cbPaymentItemSignChange();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  void PositionBlock();
  void UpdateExPayments();
  void AddLine(const QString& Line);

  // The extra payment sums 3..13 of the last close (index = the sum's number).
  std::array<zentor::Currency, 14> FSumm{};

  QLineEdit* edtName;
  QLineEdit* edtPrice;
  QLineEdit* edtQuantity;
  QCheckBox* chkDivisionalQuantity;
  QLineEdit* edtNumerator;
  QLineEdit* edtDenominator;
  QCheckBox* chkSumm1EnabledPosition;
  QLineEdit* edtSumm1Position;
  QCheckBox* chbTaxValue;
  QLineEdit* edtTaxValue;
  QComboBox* cbPaymentTypeSign;
  QComboBox* cbPaymentItemSign;
  QComboBox* cbMeasureUnit;
  QComboBox* cbProductAssignedStatus;
  QComboBox* cbTax1;
  QComboBox* cbDepartment;
  QComboBox* cbCheckType;
  QLineEdit* edtStringForPrint;
  QLineEdit* edtSumm1;
  QLineEdit* edtSumm2;
  QLineEdit* edtSumm14;
  QLineEdit* edtSumm15;
  QLineEdit* edtSumm16;
  std::array<QLineEdit*, 10> edtTaxValues;  // edtTaxValue1 .. edtTaxValue10
  QCheckBox* chkAddTaxes;
  QLineEdit* edtRoundingSumm;
  QComboBox* cbTaxSystem;
  QPlainTextEdit* memResult;
};
