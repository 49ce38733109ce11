/*
 * Builds the legacy receipt page, where each button makes one driver call after copying the page's
 * inputs into driver properties. The item operations share SetParams through a method pointer. The
 * closes share CloseBlock, and all but the Belarusian one share CloseTail. Results go back into
 * the read-only subtotal, change and KPK fields. The constructor creates the inputs and the button
 * list before CreateLayout places them, then FormCreate fills the type lists. UpdatePage relabels
 * the four buttons kept in members according to a model parameter.
 */
#include "fmuReceipt.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "AmountText.h"
#include "LangUtils.h"
#include "QtText.h"
#include "SysUtils.h"
#include "fmuExPayments2.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untUtil.h"

using zentor::Currency;
using zentor::TZentor;

namespace {

// An input with its text through the translation layer and a length limit.
QLineEdit* Edit(const char* Name, const char* Hint, const char* Text, int MaxLength = 0) {
  // A MaxLength of 0 or less leaves the field's default limit alone; the price, for example, takes
  // at most 16 characters and the printed strings 4096.
  auto* e = PageEdit(Name, Hint, GetRes(Text));
  if (MaxLength > 0) e->setMaxLength(MaxLength);
  return e;
}

// A type list: items with their codes, the drop-down as wide as the widest item.
void FillTypes(QComboBox* Combo, const std::vector<std::pair<const char*, int>>& Items) {
  Combo->clear();
  // Each item's code is stored as item data, so handlers send currentData() rather than the row
  // index; in the operation list, row 4 sends code 16.
  for (const auto& [text, code] : Items) Combo->addItem(GetRes(text), code);
  int width = 0;
  const QFontMetrics metrics(Combo->view()->font());
  for (int i = 0; i < Combo->count(); ++i) width = std::max(width, metrics.horizontalAdvance(Combo->itemText(i)));
  // Only the pop-up list is widened, to the widest translated item plus 10 pixels, so long names
  // are not cut off while the closed box keeps its size.
  Combo->view()->setMinimumWidth(width + 10);
}

}  // namespace

TfmReceipt::TfmReceipt(QWidget* parent) : TPage(parent, "fmReceipt", "Регистрация (устаревш.)") {
  CreateInputs();
  CreateButtons();
  CreateLayout();
  // Keeps the number spin box enabled only while a number kind is chosen.
  connect(cbNumber, &QComboBox::currentIndexChanged, this, &TfmReceipt::cbNumberChange);
  // Runs last because it fills and selects entries in the combos created above.
  FormCreate();
}

void TfmReceipt::CreateInputs() {
  edtPrice = Edit("edtPrice", "Price", "100", 16);
  seDepartment = SpinEdit("seDepartment", "Department", 1);
  cbCheckType = PageCombo("cbCheckType", "CheckType");
  // Each tax list has "нет" at index 0 and groups 1 to 6 after it; SetTaxes sends the index
  // itself, so "3 группа" sends 3.
  for (int i = 0; i < 4; ++i) {
    const QByteArray name = "cbTax" + QByteArray::number(i + 1);
    const QByteArray hint = "Tax" + QByteArray::number(i + 1);
    cbTax[i] = PageCombo(name.constData(), hint.constData(),
                         {"нет", "1 группа", "2 группа", "3 группа", "4 группа", "5 группа", "6 группа"});
  }
  edtQuantity = Edit("edtQuantity", "Quantity", "1", 25);
  for (int i = 0; i < 4; ++i) {
    const QByteArray name = "edtSumm" + QByteArray::number(i + 1);
    const QByteArray hint = "Summ" + QByteArray::number(i + 1);
    edtSumm[i] = Edit(name.constData(), hint.constData(), "0", 16);
  }
  edtDiscountOnCheck = Edit("edtDiscountOnCheck", "DiscountOnCheck", "0", 100);
  edtCheckSubTotal = ReadOnlyEdit("edtCheckSubTotal", "Summ1");
  edtChange = ReadOnlyEdit("edtChange", "Change");
  edtStringForPrint = Edit("edtStringForPrint", "StringForPrinting", "Строка для печати", 4096);
  edtName = Edit("edtName", "StringForPrinting", "Булка", 4096);
  // Index 0 means no number; cbNumberChange decides from this index whether seNumber is enabled.
  cbNumber = PageCombo("cbNumber", nullptr, {"без номера", "№ ТРК", "№ счета"});
  seNumber = SpinEdit("seNumber", "", 1);
  edtBarcode = Edit("edtBarcode", "BarCode", "0");
  cbOperationType = PageCombo("cbOperationType", "OperationType");
  seExciseCode = SpinEdit("seExciseCode", "ExciseCode", 1);
  edtKPKStr = ReadOnlyEdit("edtKPKStr", "KPKStr");
  edtWareCode = Edit("edtWareCode", "WareCode", "1");
  cbUseWareCode = PageCheckBox("cbUseWareCode", "Исп. код товара", "UseWareCode", false);
  edtDiscountValue = Edit("edtDiscountValue", "DiscountValue", "0", 25);
  edtChargeValue = Edit("edtChargeValue", "ChargeValue", "0", 25);
}

void TfmReceipt::CreateButtons() {
  // Each button is registered in page order and returned, so the four that UpdatePage relabels can
  // be kept in members.
  auto button = [&](const char* Name, const char* Caption, const char* Method, void (TfmReceipt::*Handler)()) {
    FButtons.push_back(ActionButton(Name, Caption, Method, Handler));
    return FButtons.back();
  };
  using T = TfmReceipt;
  button("btnSale", "Продажа", "Sale", &T::btnSaleClick);
  button("btnBuy", "Покупка", "Buy", &T::btnBuyClick);
  button("btnReturnSale", "Возврат продажи", "ReturnSale", &T::btnReturnSaleClick);
  button("btnReturnBuy", "Возврат покупки", "ReturnBuy", &T::btnReturnBuyClick);
  btnStorno = button("btnStorno", "Сторно", "Storno", &T::btnStornoClick);
  button("btnSaleEx", "Продажа (Точно)", "SaleEx", &T::btnSaleExClick);
  button("btnCharge", "Надбавка", "Charge", &T::btnChargeClick);
  btnStornoCharge = button("btnStornoCharge", "Сторно надбавки", "StornoCharge", &T::btnStornoChargeClick);
  button("btnDiscount", "Скидка", "Discount", &T::btnDiscountClick);
  btnStornoDiscount = button("btnStornoDiscount", "Сторно скидки", "StornoDiscount", &T::btnStornoDiscountClick);
  button("btnCheckSubTotal", "Подытог чека", "CheckSubTotal", &T::btnCheckSubTotalClick);
  button("btnCashInCome", "Внесение", "CashIncome", &T::btnCashInComeClick);
  button("btnCashOutCome", "Выплата", "CashOutcome", &T::btnCashOutComeClick);
  button("btnOpenCheck", "Открыть чек", "OpenCheck", &T::btnOpenCheckClick);
  button("btnCloseCheck", "Закрыть чек", "CloseCheck", &T::btnCloseCheckClick);
  button("btnCloseCheckKPK", "Закр. чека c КПК", "CloseCheckWithKPK", &T::btnCloseCheckKPKClick);
  button("btnCloseCheckEx", "Закрыть чек расш.", "CloseCheckEx", &T::btnCloseCheckExClick);
  button("btnCloseCheckBel", "Закрыть чек Бел.", "CloseCheckBel", &T::btnCloseCheckBelClick);
  // A dialog, not a driver action: no bracket, and its outcome is not examined.
  FButtons.push_back(PageButton("btnSummEx", "Сумма5 – Сумма16..."));
  connect(FButtons.back(), &QPushButton::clicked, this, [this] { btnSummExClick(); });
  btnCancelCheck = button("btnCancelCheck", "Аннулировать", "CancelCheck", &T::btnCancelCheckClick);
  button("btnSysAdminCancelCheck", "Адм. отмена чека", "SysAdminCancelCheck", &T::btnSysAdminCancelCheckClick);
  button("btnRepeatDocument", "Печать копии чека", "RepeatDocument", &T::btnRepeatDocumentClick);
  button("btnExciseOperation", "Подакцизн. операция", "ExcisableOperation", &T::btnExciseOperationClick);
  button("btnContinuePrint", "Продолжить печать", "ContinuePrint", &T::btnContinuePrintClick);
  button("btnBeep", "Гудок", "Beep", &T::btnBeepClick);
}

void TfmReceipt::CreateLayout() {
  // Two captioned columns of inputs.
  auto* inputs = new QGridLayout;
  int row = 0;
  // Each call fills one grid row with two caption and input pairs, in columns 0-1 and 2-3, and
  // then moves to the next row.
  auto pair = [&](const char* C1, QWidget* I1, const char* C2, QWidget* I2) {
    inputs->addWidget(Caption(C1, I1), row, 0);
    inputs->addWidget(I1, row, 1);
    inputs->addWidget(Caption(C2, I2), row, 2);
    inputs->addWidget(I2, row, 3);
    ++row;
  };
  pair("Цена:", edtPrice, "Сумма1:", edtSumm[0]);
  pair("Кол-во:", edtQuantity, "Сумма2:", edtSumm[1]);
  pair("Отдел:", seDepartment, "Сумма3:", edtSumm[2]);
  pair("Тип:", cbCheckType, "Сумма4:", edtSumm[3]);
  pair("Налог1:", cbTax[0], "Скидка на чек,%", edtDiscountOnCheck);
  pair("Налог2:", cbTax[1], "Подытог:", edtCheckSubTotal);
  pair("Налог3:", cbTax[2], "Сдача", edtChange);
  pair("Налог4:", cbTax[3], "КПК:", edtKPKStr);
  pair("Название:", edtName, "Строка:", edtStringForPrint);
  pair("Исп. номер:", cbNumber, "Номер:", seNumber);
  pair("Операция:", cbOperationType, "Акциз:", seExciseCode);
  pair("Штрихкод:", edtBarcode, "Код товара:", edtWareCode);
  pair("Абс. скидка (Бел.):", edtDiscountValue, "Абс. надбавка (Бел.):", edtChargeValue);
  // Thirteen pair rows come before this, so the check box sits in row 13 under the right-hand
  // inputs.
  inputs->addWidget(cbUseWareCode, row++, 3);
  inputs->setColumnStretch(1, 1);
  inputs->setColumnStretch(3, 1);

  // The buttons two to a row, in their order.
  auto* buttons = new QGridLayout;
  // Index i goes to row i/2 and column i%2; the seventh button (i = 6), "Надбавка", lands in row
  // 3, left column.
  for (int i = 0; i < static_cast<int>(FButtons.size()); ++i) buttons->addWidget(FButtons[i], i / 2, i % 2);

  auto* columns = new QHBoxLayout;
  columns->addLayout(inputs, 1);
  auto* right = new QVBoxLayout;
  right->addLayout(buttons);
  right->addStretch(1);
  columns->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addStretch(1);
}

void TfmReceipt::FormCreate() {
  FillTypes(cbCheckType, {{"Продажа", 0}, {"Покупка", 1}, {"Возврат продажи", 2}, {"Возврат покупки", 3}});
  FillTypes(cbOperationType, {{"Продажа", 0},
                              {"Покупка", 1},
                              {"Возврат продажи", 2},
                              {"Возврат покупки", 3},
                              {"Сторно продажи", 16},
                              {"Сторно покупки", 17},
                              {"Сторно возврата продажи", 18},
                              {"Сторно возврата покупки", 19}});
  // Until a stored choice is restored the first type is selected, so opening a receipt
  // and the excise operation always have a code to send.
  cbCheckType->setCurrentIndex(0);
  cbOperationType->setCurrentIndex(0);
  cbNumber->setCurrentIndex(0);
  // Called directly because setting an index that is already current emits no change signal in Qt,
  // which would leave seNumber's enabled state unset.
  cbNumberChange();
}

// Any index above 0 ("№ ТРК", "№ счета") enables the number; "без номера" disables it.
void TfmReceipt::cbNumberChange() { seNumber->setEnabled(cbNumber->currentIndex() > 0); }

void TfmReceipt::UpdatePage() {
  TPage::UpdatePage();
  // Without a driver, or with model index 0, the captions keep whatever they last showed.
  if (!DriverExists()) return;
  TDriver& d = Driver();
  if (d.ModelIndex() == 0) return;
  d.setModelParamNumber(31);
  // A nonzero result means the parameter was not read, so the captions are left as they are.
  if (d.ReadModelParamValue() != 0) return;
  // Value text that is not a number counts as 0. Only 3 switches the four captions to their
  // correction wording; any other value restores the storno wording.
  const bool correction = StrToIntDef(zentor::variantToText(d.ModelParamValue()), 0) == 3;
  btnStorno->setText(GetRes(correction ? "Коррекция" : "Сторно"));
  btnStornoCharge->setText(GetRes(correction ? "Коррекция надбавки" : "Сторно надбавки"));
  btnStornoDiscount->setText(GetRes(correction ? "Коррекция скидки" : "Сторно скидки"));
  btnCancelCheck->setText(GetRes(correction ? "Отменить чек" : "Аннулировать"));
}

void TfmReceipt::SetTaxes() {
  TDriver& d = Driver();
  // Each tax takes its list's row index directly, 0 for "нет".
  d.setTax1(cbTax[0]->currentIndex());
  d.setTax2(cbTax[1]->currentIndex());
  d.setTax3(cbTax[2]->currentIndex());
  d.setTax4(cbTax[3]->currentIndex());
}

void TfmReceipt::SetParams() {
  TDriver& d = Driver();
  CheckIntStr(Text(edtQuantity), "Количество");
  d.setSumm1(GetSumm(Text(edtSumm[0]), "Summ1"));
  d.setPrice(GetSumm(Text(edtPrice), "Price"));
  d.setQuantity(StrToFloat(edtQuantity->text()));
  d.setDepartment(seDepartment->value());
  SetTaxes();
  d.setUseWareCode(cbUseWareCode->isChecked());
  d.setWareCode(StrToInt(Text(edtWareCode)));
  d.Connect();
  // Item operations print edtName, not the print-string field that the closes and the excise
  // operation use.
  d.setStringForPrinting(Text(edtName));
}

void TfmReceipt::ItemOperation(int (TZentor::*Method)()) {
  // Every item operation sends the same block (sum, price, quantity, department, taxes, ware code,
  // name), whichever method follows, and the method's result code is not examined here.
  SetParams();
  (Driver().*Method)();
}

void TfmReceipt::btnSaleClick() { ItemOperation(&TZentor::Sale); }
void TfmReceipt::btnBuyClick() { ItemOperation(&TZentor::Buy); }
void TfmReceipt::btnReturnSaleClick() { ItemOperation(&TZentor::ReturnSale); }
void TfmReceipt::btnReturnBuyClick() { ItemOperation(&TZentor::ReturnBuy); }
void TfmReceipt::btnStornoClick() { ItemOperation(&TZentor::Storno); }
void TfmReceipt::btnSaleExClick() { ItemOperation(&TZentor::SaleEx); }
void TfmReceipt::btnChargeClick() { ItemOperation(&TZentor::Charge); }
void TfmReceipt::btnStornoChargeClick() { ItemOperation(&TZentor::StornoCharge); }
void TfmReceipt::btnDiscountClick() { ItemOperation(&TZentor::Discount); }
void TfmReceipt::btnStornoDiscountClick() { ItemOperation(&TZentor::StornoDiscount); }

void TfmReceipt::btnCheckSubTotalClick() {
  TDriver& d = Driver();
  // On result 0, the driver's Summ1 is formatted by the driver for display. On any other result
  // the field is cleared so no earlier subtotal stays shown.
  if (d.CheckSubTotal() == 0)
    edtCheckSubTotal->setText(QString::fromStdString(d.AmountToStr(d.Summ1())));
  else
    edtCheckSubTotal->clear();
}

void TfmReceipt::btnCashInComeClick() {
  // Cash in and cash out send only Summ1, after its text passes the check.
  CheckIntStr(Text(edtSumm[0]), "Сумма 1");
  Driver().setSumm1(GetSumm(Text(edtSumm[0]), "Summ1"));
  Driver().CashIncome();
}

void TfmReceipt::btnCashOutComeClick() {
  CheckIntStr(Text(edtSumm[0]), "Сумма 1");
  Driver().setSumm1(GetSumm(Text(edtSumm[0]), "Summ1"));
  Driver().CashOutcome();
}

void TfmReceipt::btnOpenCheckClick() {
  // Sends the selected type's code, 0 to 3; FormCreate selects the first type so there is always
  // one.
  Driver().setCheckType(cbCheckType->currentData().toInt());
  Driver().OpenCheck();
}

void TfmReceipt::CloseBlock(bool ExtendedChecks) {
  TDriver& d = Driver();
  // Only the extended and Belarusian closes check all four sum texts; the plain and KPK closes
  // skip that check but still send all four sums.
  if (ExtendedChecks)
    for (int i = 0; i < 4; ++i) CheckIntStr(Text(edtSumm[i]), Format("Сумма %d", i + 1));
  CheckIntStr(Text(edtDiscountOnCheck), "Скидка на чек");
  for (int i = 0; i < 4; ++i) {
    const std::string name = Format("Summ%d", i + 1);
    // Writes Summ1..Summ4 through the driver's by-name setter; for example, i = 2 writes "Summ3"
    // from edtSumm[2].
    d.set<zentor::PropType::Currency>(name, GetSumm(Text(edtSumm[i]), name));
  }
}

void TfmReceipt::ShowChange(int ResultCode) {
  // The change is read from the driver only after a close that returned 0; otherwise the field is
  // cleared.
  if (ResultCode == 0)
    edtChange->setText(QString::fromStdString(Driver().AmountToStr(Driver().Change())));
  else
    edtChange->clear();
}

// Used after CloseBlock by the plain, KPK and extended closes; the Belarusian close sends its
// discount without taxes or a print string.
void TfmReceipt::CloseTail() {
  TDriver& d = Driver();
  SetTaxes();
  d.setDiscountOnCheck(StrToFloat(edtDiscountOnCheck->text()));
  d.setStringForPrinting(Text(edtStringForPrint));
}

void TfmReceipt::btnCloseCheckClick() {
  CloseBlock(false);
  CloseTail();
  ShowChange(Driver().CloseCheck());
}

void TfmReceipt::btnCloseCheckKPKClick() {
  TDriver& d = Driver();
  CloseBlock(false);
  CloseTail();
  const int rc = d.CloseCheckWithKPK();
  ShowChange(rc);
  // The KPK string is shown only when the close returned 0, and cleared otherwise.
  if (rc == 0)
    edtKPKStr->setText(QString::fromStdString(d.KPKStr()));
  else
    edtKPKStr->clear();
}

void TfmReceipt::UpdateExPayments() {
  // Without the dialog, FSumm keeps what it last held, which is all zeros at first.
  if (!fmExPayments2) return;
  // Only indices 5..16 are copied; entries 0..4 of FSumm are never used.
  for (int i = 5; i <= 16; ++i) FSumm[static_cast<size_t>(i)] = fmExPayments2->Summ[static_cast<size_t>(i)];
}

void TfmReceipt::btnCloseCheckExClick() {
  TDriver& d = Driver();
  UpdateExPayments();
  CloseBlock(true);
  // Sends Summ5..Summ16 after the four basic sums, for example FSumm[5] as "Summ5".
  for (int i = 5; i <= 16; ++i) d.set<zentor::PropType::Currency>(Format("Summ%d", i), FSumm[static_cast<size_t>(i)]);
  CloseTail();
  ShowChange(d.CloseCheckEx());
}

void TfmReceipt::btnCloseCheckBelClick() {
  TDriver& d = Driver();
  CloseBlock(true);
  // The absolute discount and charge take the place of CloseTail here, so no taxes and no print
  // string are sent for this close.
  d.setDiscountValue(GetSumm(Text(edtDiscountValue), "DiscountValue"));
  d.setChargeValue(GetSumm(Text(edtChargeValue), "ChargeValue"));
  d.setDiscountOnCheck(StrToFloat(edtDiscountOnCheck->text()));
  ShowChange(d.CloseCheckBel());
}

void TfmReceipt::btnSummExClick() {
  // Opens the payments dialog; its sums reach the driver only at the next extended close, through
  // UpdateExPayments.
  if (fmExPayments2) Dialogs().exec(fmExPayments2);
}

void TfmReceipt::btnCancelCheckClick() {
  Driver().CancelCheck();
  // Reset to 0 after the cancel, whatever the cancel returned.
  Driver().setOperationBlockFirstString(0);
}

void TfmReceipt::btnSysAdminCancelCheckClick() {
  Driver().SysAdminCancelCheck();
  Driver().setOperationBlockFirstString(0);
}

void TfmReceipt::btnRepeatDocumentClick() { Driver().RepeatDocument(); }

void TfmReceipt::btnExciseOperationClick() {
  TDriver& d = Driver();
  // Only the price text is checked; this operation sends the print-string field as its text, not
  // the item name, plus the barcode.
  CheckIntStr(Text(edtPrice), "Цена");
  // Sends the operation's code, so "Сторно покупки" sends 17, not its row number 5.
  d.setOperationType(cbOperationType->currentData().toInt());
  d.setExciseCode(seExciseCode->value());
  d.setDepartment(seDepartment->value());
  d.setPrice(GetSumm(Text(edtPrice), "Price"));
  SetTaxes();
  d.setStringForPrinting(Text(edtStringForPrint));
  d.setBarCode(Text(edtBarcode));
  d.ExcisableOperation();
}

void TfmReceipt::btnContinuePrintClick() { Driver().ContinuePrint(); }

void TfmReceipt::btnBeepClick() { Driver().Beep(); }
