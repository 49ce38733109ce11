#pragma once
// TfmTestMultiReceipt ("Тестовые чеки"): shifts of generated FN receipts, each receipt
// parameter fixed, random or cycled, optionally closing every shift and following the
// document numbers and the OFD exchange status. The run keeps the window alive and
// stops on "Прервать".

#include <atomic>
#include <functional>

#include "untPages.h"
#include "Zentor.h"
#include "untTestReceipt.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QShowEvent;

class TfmTestMultiReceipt : public TPage {
  Q_OBJECT
 public:
  explicit TfmTestMultiReceipt(QWidget* parent = nullptr);

  void UpdatePage() override;
  void btnStartClick();
  // Enables the inputs that the chosen modes use.
  void OnUpdatePage();
  // The parameters of a run, as the form holds them; a conversion error for a quantity
  // or price that is not a number.
  TTestReceiptParams ReadParams() const;

  // The seed of each run; unset, the clock.
  std::function<uint32_t()> RandomSeed;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Run();
  void PrintDay(TPageLoop& Loop);
  void PrintReceipt(TPageLoop& Loop, TReceiptValues& Values, int Receipt, int Type);
  void PrintReceiptItem(TPageLoop& Loop, TReceiptValues& Values, int Item, int Receipt, int Type);
  void SetPaymentType(zentor::Currency Total, int Receipt, TReceiptValues& Values);
  int Repeated(TPageLoop& Loop, int Busy, int (zentor::TZentor::*Method)());

  // The page's table of controls: the receipt parameters with their value modes, the
  // run's progress, the start and stop buttons, and where they stand.
  void CreateInputs();
  void CreateButtons();
  void CreateLayout();

  TReceiptTestState FState;
  TTestReceiptParams FParams;
  int FCurrentDocumentNumber = 0;
  TRandom FRandom;

  QComboBox* cbReceiptType;
  QComboBox* cbReceipTypeApplyType;
  QComboBox* cbDepartment;
  QComboBox* cbDepartmentApplyType;
  QLineEdit* edtQuantity;
  QCheckBox* chkRandomQuantity;
  QLineEdit* edtPrice;
  QCheckBox* chkRandomPrice;
  QSpinBox* seOperationCount;
  QCheckBox* chkRandomOperationCount;
  QSpinBox* seReceiptCount;
  QCheckBox* chkRandomReceiptCount;
  QCheckBox* chkCloseDay;
  QSpinBox* seDayCount;
  QCheckBox* chkUnlimitedDayCount;
  QComboBox* cbPaymentType;
  QComboBox* cbPaymentApplyType;
  QComboBox* cbSNO;
  QComboBox* cbSNOApplyType;
  QLineEdit* edtPositionName;
  QCheckBox* chkPositionAddNumber;
  QComboBox* cbTax;
  QComboBox* cbTaxApplyType;
  QComboBox* cbItemType;
  QComboBox* cbItemTypeApplyType;
  QComboBox* cbItemSign;
  QComboBox* cbItemSignApplyType;
  QCheckBox* chkGetExchangeStatus;
  QLineEdit* edtDayCount;
  QLineEdit* edtRecCount;
  QLineEdit* edtTimeLeft;
  QPushButton* btnStart;
  QPushButton* btnStop;
};
