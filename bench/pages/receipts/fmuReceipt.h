#pragma once
// TfmReceipt ("Регистрация (устаревш.)"): the receipt operations of the older command
// set, one driver call each: items, discounts and charges, subtotal, cash in and out,
// opening, the four closes, cancelling, the copy, the excise operation, continuing the
// print and the beeper.

#include <QString>
#include <array>
#include <vector>

#include "Zentor.h"
#include "untPages.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfmReceipt : public TPage {
  Q_OBJECT
 public:
  explicit TfmReceipt(QWidget* parent = nullptr);

  void UpdatePage() override;

  void btnSaleClick();
  void btnBuyClick();
  void btnReturnSaleClick();
  void btnReturnBuyClick();
  void btnStornoClick();
  void btnSaleExClick();
  void btnChargeClick();
  void btnStornoChargeClick();
  void btnDiscountClick();
  void btnStornoDiscountClick();
  void btnCheckSubTotalClick();
  void btnCashInComeClick();
  void btnCashOutComeClick();
  void btnOpenCheckClick();
  void btnCloseCheckClick();
  void btnCloseCheckKPKClick();
  void btnCloseCheckExClick();
  void btnCloseCheckBelClick();
  void btnSummExClick();
  void btnCancelCheckClick();
  void btnSysAdminCancelCheckClick();
  void btnRepeatDocumentClick();
  void btnExciseOperationClick();
  void btnContinuePrintClick();
  void btnBeepClick();
  void cbNumberChange();

 private:
  // The page's table of controls: its inputs, its buttons (one action each), and where
  // they stand.
  void CreateInputs();
  void CreateButtons();
  void CreateLayout();
  void FormCreate();
  // The item block, then the method.
  void ItemOperation(int (zentor::TZentor::*Method)());
  void SetParams();
  void SetTaxes();
  // Length checks of Summ1 .. Summ4 and of the discount, then the close block.
  void CloseBlock(bool ExtendedChecks);
  // Taxes, discount and text of the close.
  void CloseTail();
  void ShowChange(int ResultCode);
  void UpdateExPayments();

  // Sums 5 to 16 of the last extended close (index = the sum's number).
  std::array<zentor::Currency, 17> FSumm{};

  QLineEdit* edtPrice;
  QSpinBox* seDepartment;
  QComboBox* cbCheckType;
  std::array<QComboBox*, 4> cbTax;
  QLineEdit* edtQuantity;
  std::array<QLineEdit*, 4> edtSumm;
  QLineEdit* edtDiscountOnCheck;
  QLineEdit* edtCheckSubTotal;
  QLineEdit* edtChange;
  QLineEdit* edtStringForPrint;
  QLineEdit* edtName;
  QComboBox* cbNumber;
  QSpinBox* seNumber;
  QLineEdit* edtBarcode;
  QComboBox* cbOperationType;
  QSpinBox* seExciseCode;
  QLineEdit* edtKPKStr;
  QLineEdit* edtWareCode;
  QCheckBox* cbUseWareCode;
  QLineEdit* edtDiscountValue;
  QLineEdit* edtChargeValue;

  std::vector<QPushButton*> FButtons;  // in their order on the page
  QPushButton* btnStorno;
  QPushButton* btnStornoCharge;
  QPushButton* btnStornoDiscount;
  QPushButton* btnCancelCheck;
};
