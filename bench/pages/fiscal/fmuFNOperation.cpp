/*
 * Builds the "Операции ФН" page for receipt operations: position inputs, close inputs, a
 * two-column button grid in receipt order, and a result memo. PositionBlock copies every position
 * input into driver properties and is shared by both add-position buttons; the agent variant then
 * has the agent page send its tags for the position just added. The close handler collects the
 * cash, card, extended payment, tax and tax-system values before FNCloseCheckEx. UpdateForm and
 * cbPaymentItemSignChange enable the fractional-quantity inputs and the assigned-status box only
 * where they apply.
 */
#include "fmuFNOperation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <stdexcept>

#include "AmountText.h"
#include "LangUtils.h"
#include "QtText.h"
#include "SysUtils.h"
#include "fmuExPayments.h"
#include "fmuFN.h"
#include "fmuFNAgent.h"
#include "untDateText.h"
#include "untDialogs.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untUtil.h"

using zentor::Currency;

namespace {

// Items whose code is the number in front of their text ("10. Грамм" is 10).
int Code(const QComboBox* Combo) { return Combo->currentData().toInt(); }

// Money edits start at "0". The hint names the driver property the value is bound to.
QLineEdit* SumEdit(const char* Name, const char* Hint) { return PageEdit(Name, Hint, "0"); }

}  // namespace

// Each text begins with its unit code. FillNumbered fills both this page's combo and the one on
// the КТ 2 page from this list, and Code reads the number back as the item data.
QStringList MeasureUnitItems() {
  return {"0. шт. или ед.", "10. Грамм", "11. Килограмм", "12. Тонна", "20. Сантиметр", "21. Дециметр",
          "22. Метр", "30. Квадратный сантиметр", "31. Квадратный дециметр", "32. Квадратный метр",
          "40. Миллилитр", "41. Литр", "42. Кубический метр", "50. Киловатт час", "51. Гигакалория",
          "70. Сутки", "71. Час", "72. Минута", "73. Секунда", "80. Килобайт", "81. Мегабайт",
          "82. Гигабайт", "83. Терабайт", "255. Иное"};
}

TfmFNOperation::TfmFNOperation(QWidget* parent) : TPage(parent) {
  setObjectName("fmFNOperation");
  setWindowTitle(GetRes("Операции ФН"));

  // The position.
  edtName = PageEdit("edtName", "StringForPrinting", GetRes("Товар"));
  // Allows names of up to 4096 characters.
  edtName->setMaxLength(4096);
  edtPrice = PageEdit("edtPrice", "Price", "100");
  edtQuantity = PageEdit("edtQuantity", "Quantity", "1");
  chkDivisionalQuantity =
      PageCheckBox("chkDivisionalQuantity", "Дробное кол-во (ФФД 1.2):", "DivisionalQuantity", false);
  // The numerator and denominator accept digits only, or empty text. One validator, owned by the
  // page, serves both edits.
  auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9]*"), this);
  edtNumerator = PageEdit("edtNumerator", "Numerator", "1");
  edtNumerator->setValidator(digits);
  edtDenominator = PageEdit("edtDenominator", "Denominator", "1");
  edtDenominator->setValidator(digits);
  chkSumm1EnabledPosition = PageCheckBox("chkSumm1EnabledPosition", "Сумма:", "Summ1Enabled", false);
  edtSumm1Position = SumEdit("edtSumm1Position", "Summ1");
  chbTaxValue = PageCheckBox("chbTaxValue", "Налог:", "TaxValueEnabled", false);
  edtTaxValue = SumEdit("edtTaxValue", "TaxValue");
  cbPaymentTypeSign = PageCombo("cbPaymentTypeSign", "PaymentTypeSign",
                                {"1. Предоплата 100%", "2. Частичная предоплата", "3. Аванс", "4. Полный расчет",
                                 "5. Частичный расчет и кредит", "6. Передача в кредит", "7. Оплата кредита"});
  cbPaymentItemSign = Named(new QComboBox, "cbPaymentItemSign", "PaymentItemSign");
  cbMeasureUnit = Named(new QComboBox, "cbMeasureUnit", "MeasureUnit");
  cbProductAssignedStatus = Named(new QComboBox, "cbProductAssignedStatus", "ProductAssignedStatus");
  // The indexes start at 0, and PositionBlock sends index + 1 as Tax1, which matches the number in
  // each text.
  cbTax1 = PageCombo("cbTax1", "Tax1",
                     {"1. НДС 20%", "2. НДС 10%", "3. НДС 0%", "4. БЕЗ НДС", "5. НДС 20/120", "6. НДС 10/110",
                      "7. НДС 5%", "8. НДС 7%", "9. НДС 5/105", "10.НДС 7/107"});
  QStringList departments;
  // Departments 0 to 16, seventeen items. The index is sent as the department number unchanged.
  for (int i = 0; i <= 16; ++i) departments << QString("%1 отдел").arg(i);
  cbDepartment = PageCombo("cbDepartment", "Department", departments);
  cbCheckType = PageCombo("cbCheckType", "CheckType", {"Приход", "Возврат прихода", "Расход", "Возврат расхода"});

  // The close.
  edtStringForPrint = PageEdit("edtStringForPrint", "StringForPrinting", GetRes("Строка для печати"));
  edtSumm1 = SumEdit("edtSumm1", "Summ1");
  edtSumm2 = SumEdit("edtSumm2", "Summ2");
  edtSumm14 = SumEdit("edtSumm14", "Summ14");
  edtSumm15 = SumEdit("edtSumm15", "Summ15");
  edtSumm16 = SumEdit("edtSumm16", "Summ16");
  // Ten edits: edtTaxValues[i] is bound to TaxValue(i+1), so index 0 is TaxValue1 and index 9 is
  // TaxValue10.
  for (int i = 0; i < 10; ++i) {
    const QByteArray name = "edtTaxValue" + QByteArray::number(i + 1);
    const QByteArray hint = "TaxValue" + QByteArray::number(i + 1);
    edtTaxValues[i] = SumEdit(name.constData(), hint.constData());
  }
  chkAddTaxes = PageCheckBox("chkAddTaxes", "Передавать НДС: 5%, 7%, 5/105, 7/107  ", "AddTaxesEnabled", false);
  edtRoundingSumm = PageEdit("edtRoundingSumm", "RoundingSumm", "0");
  cbTaxSystem = Named(new QComboBox, "cbTaxSystem", "TaxType");
  // Long item texts show in the open list; the closed boxes keep the page narrow.
  for (QComboBox* combo : {cbPaymentTypeSign, cbPaymentItemSign, cbMeasureUnit, cbProductAssignedStatus, cbTax1,
                           cbDepartment, cbCheckType, cbTaxSystem}) {
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(10);
  }
  memResult = Named(new QPlainTextEdit, "memResult");
  memResult->setReadOnly(true);

  auto* gbPosition = new QGroupBox;
  auto* pos = new QGridLayout(gbPosition);
  int row = 0;
  // Puts a caption and input in columns 0 and 1 and, when I2 is given, a second pair in columns 2
  // and 3, then moves Row on. A null C2 leaves column 2 empty.
  auto pair = [](QGridLayout* Grid, int& Row, const char* C1, QWidget* I1, const char* C2, QWidget* I2) {
    Grid->addWidget(Caption(C1, I1), Row, 0);
    Grid->addWidget(I1, Row, 1);
    if (I2) {
      if (C2) Grid->addWidget(Caption(C2, I2), Row, 2);
      Grid->addWidget(I2, Row, 3);
    }
    ++Row;
  };
  pair(pos, row, "Наименов.:", edtName, "Тип:", cbCheckType);
  pair(pos, row, "Цена:", edtPrice, "Налог:", cbTax1);
  pair(pos, row, "Кол-во:", edtQuantity, "Отдел:", cbDepartment);
  pos->addWidget(chkDivisionalQuantity, row, 0, 1, 2);
  pos->addWidget(Caption("Призн. способа расч.:", cbPaymentTypeSign), row, 2);
  pos->addWidget(cbPaymentTypeSign, row++, 3);
  pair(pos, row, "Числитель:", edtNumerator, "Призн. предм. расч.:", cbPaymentItemSign);
  pair(pos, row, "Знаменатель:", edtDenominator, "Мера кол-ва (ФФД 1.2):", cbMeasureUnit);
  pos->addWidget(chkSumm1EnabledPosition, row, 0);
  pos->addWidget(edtSumm1Position, row, 1);
  pos->addWidget(Caption("Присв. статус товара:", cbProductAssignedStatus), row, 2);
  pos->addWidget(cbProductAssignedStatus, row++, 3);
  pos->addWidget(chbTaxValue, row, 0);
  pos->addWidget(edtTaxValue, row++, 1);
  pos->setColumnStretch(1, 1);
  pos->setColumnStretch(3, 2);

  auto* gbClose = new QGroupBox;
  auto* close = new QGridLayout(gbClose);
  row = 0;
  pair(close, row, "Текст:", edtStringForPrint, "СНО:", cbTaxSystem);
  pair(close, row, "Наличн.:", edtSumm1, "НДС 20%, сумма:", edtTaxValues[0]);
  pair(close, row, "Безнал.:", edtSumm2, "НДС 10%, сумма:", edtTaxValues[1]);
  pair(close, row, "Аванс:", edtSumm14, "НДС 0%, сумма:", edtTaxValues[2]);
  pair(close, row, "Кредит:", edtSumm15, "БЕЗ НДС, сумма:", edtTaxValues[3]);
  pair(close, row, "ВП:", edtSumm16, "НДС 20/120, сумма:", edtTaxValues[4]);
  pair(close, row, "Округление до рубля, коп.:", edtRoundingSumm, "НДС 10/110, сумма:", edtTaxValues[5]);
  close->addWidget(chkAddTaxes, row, 0, 1, 2);
  close->addWidget(Caption("НДС 5%, сумма:", edtTaxValues[6]), row, 2);
  close->addWidget(edtTaxValues[6], row++, 3);
  pair(close, row, "НДС 7%, сумма:", edtTaxValues[7], "НДС 5/105, сумма:", edtTaxValues[8]);
  close->addWidget(Caption("НДС 7/107, сумма:", edtTaxValues[9]), row, 2);
  close->addWidget(edtTaxValues[9], row++, 3);
  close->setColumnStretch(1, 1);
  close->setColumnStretch(3, 1);

  // The buttons in the order of a receipt, two columns, with the result memo beside them.
  auto* buttons = new QGridLayout;
  int index = 0;
  // Buttons fill the grid row by row, two to a row. The fifth button (index 4) goes to row 2,
  // column 0.
  auto place = [&](QPushButton* b) {
    buttons->addWidget(b, index / 2, index % 2);
    ++index;
  };
  auto button = [&](const char* Name, const char* Caption, const char* Method, void (TfmFNOperation::*Handler)()) {
    auto* b = PageButton(Name, Caption, Method);
    place(b);
    ConnectAction(b, Handler);
  };
  button("btnOpenCheck", "Открыть чек", "OpenCheck", &TfmFNOperation::btnOpenCheckClick);
  button("btnFNOpenCorrectionReceipt", "Открыть чек коррекции", "FNOpenCheckCorrection",
         &TfmFNOperation::btnFNOpenCorrectionReceiptClick);
  button("btnFNOperation", "Добавить позицию v2", "FNOperation", &TfmFNOperation::btnFNOperationClick);
  button("btnFNOperationAgent", "Добавить позицию v2 + Агент*", "FNOperation",
         &TfmFNOperation::btnFNOperationAgentClick);
  button("btnFNCloseCheckEx", "Закрытие чека расширенное v2", "FNCloseCheckEx",
         &TfmFNOperation::btnFNCloseCheckExClick);
  button("btnSubtotal", "Подытог чека", "CheckSubTotal", &TfmFNOperation::btnSubtotalClick);
  button("btnCancelCheck", "Адм. отмена чека", "SysAdminCancelCheck", &TfmFNOperation::btnCancelCheckClick);
  button("btnCashIncome", "Внесение", "CashIncome", &TfmFNOperation::btnCashIncomeClick);
  button("btnCashOutcome", "Выплата", "CashOutcome", &TfmFNOperation::btnCashOutcomeClick);
  button("btnContinuePrint", "Продолжить печать", "ContinuePrint", &TfmFNOperation::btnContinuePrintClick);
  button("btnRepeatDocument", "Печать копии последнего документа", "RepeatDocument",
         &TfmFNOperation::btnRepeatDocumentClick);
  button("btnFNGetClearableSumm", "Запрос необнуляемых сумм", "FNGetNonClearableSumm",
         &TfmFNOperation::btnFNGetClearableSummClick);
  // A dialog, not a driver action: no bracket.
  auto* btnSummEx = PageButton("btnSummEx", "Расширен. типы оплат...");
  place(btnSummEx);
  connect(btnSummEx, &QPushButton::clicked, this, [this] { btnSummExClick(); });

  // Position and buttons, then the close and the result memo: two columns where the window
  // is wide enough, so every button shows without scrolling; one below the other otherwise.
  memResult->setMinimumWidth(160);
  // Tall enough for four text lines.
  memResult->setMinimumHeight(memResult->fontMetrics().lineSpacing() * 4);
  auto* layout = new TColumnFlow(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(gbPosition);
  layout->AddLayout(buttons);
  layout->addWidget(gbClose);
  layout->addWidget(memResult);

  // On every change, restored settings included, so the enabled inputs follow the box.
  connect(chkDivisionalQuantity, &QCheckBox::toggled, this, [this] { UpdateForm(); });
  // A new item sign can change whether the assigned-status box applies.
  connect(cbPaymentItemSign, &QComboBox::currentIndexChanged, this, [this] { cbPaymentItemSignChange(); });
  FormCreate();
}

// Fills the combos whose lists are kept in this file, then runs UpdateForm so the enabled states
// match the filled lists.
void TfmFNOperation::FormCreate() {
  cbTaxSystem->clear();
  // Each tax system stores a single-bit value as its item data, which Code later sends as TaxType.
  // For example, ОСН is 1 and ПСН is 32.
  for (const auto& [text, bit] : {std::pair{"ОСН", 1}, {"УСНД", 2}, {"УСНДМР", 4}, {"ЕСХН", 16}, {"ПСН", 32}})
    cbTaxSystem->addItem(GetRes(text), bit);
  cbTaxSystem->setCurrentIndex(0);
  // The item-sign codes jump from 27 to 30. Codes 30 to 33 are the ones that enable
  // cbProductAssignedStatus.
  FillNumbered(cbPaymentItemSign,
               {"1. Товар", "2. Подакцизный товар", "3. Работа", "4. Услуга", "5. Ставка азартной игры",
                "6. Выигрыш азартной игры", "7. Лотерейный билет", "8. Выигрыш лотереи", "9. Предоставление РИД",
                "10. Платеж", "11. Агентское вознаграждение", "12. Выплата", "13. Иной предмет расчета",
                "14. Имущественное право", "15. Внереализационный доход", "16. Страховые взносы",
                "17. Торговый сбор", "18. Туристический налог", "19. Залог", "20. Расход", "21. Взносы на ОПС ИП",
                "22. Взносы на ОПС", "23. Взносы на ОМС ИП", "24. Взносы на ОМС", "25. Взносы на ОСС",
                "26. Платеж казино", "27. Выдача ДС", "30. АТНМ", "31. АТМ", "32. ТНМ", "33. ТМ"});
  FillNumbered(cbMeasureUnit, MeasureUnitItems());
  FillNumbered(cbProductAssignedStatus,
               {"0. Автоматический выбор", "1. Штучный товар реализован", "2. Мерный товар в стадии реализации",
                "3. Штучный товар возвращен", "4. Часть товара возвращена", "5. Штучный товар, в стадии реализации",
                "6. Мерный товар, реализован", "255. Статус товара не изменился"});
  UpdateForm();
}

// The enabled states are recomputed on every show, as well as on the change signals.
void TfmFNOperation::showEvent(QShowEvent* event) {
  TPage::showEvent(event);
  UpdateForm();
}

void TfmFNOperation::UpdateForm() {
  const bool divisional = chkDivisionalQuantity->isChecked();
  edtQuantity->setEnabled(!divisional);
  edtNumerator->setEnabled(divisional);
  edtDenominator->setEnabled(divisional);
  cbPaymentItemSignChange();
}

void TfmFNOperation::cbPaymentItemSignChange() {
  const int sign = Code(cbPaymentItemSign);
  // Enabled only for item signs 30 to 33 while an item is selected: 31 enables it, 27 disables it.
  // An empty combo has index -1, which keeps the box disabled whatever Code returns.
  cbProductAssignedStatus->setEnabled(cbPaymentItemSign->currentIndex() >= 0 && sign >= 30 && sign <= 33);
}

int TfmFNOperation::GetCheckType() const {
  // Maps the combo order (Приход, Возврат прихода, Расход, Возврат расхода) to driver check types
  // 0, 2, 1 and 3. Any index outside 0 to 3, such as -1 when nothing is selected, gives 0.
  // Example: Расход at index 2 gives type 1.
  static const int types[] = {0, 2, 1, 3};
  const int index = cbCheckType->currentIndex();
  return index >= 0 && index < 4 ? types[index] : 0;
}

void TfmFNOperation::AddLine(const QString& Line) { memResult->appendPlainText(Line); }

void TfmFNOperation::btnOpenCheckClick() {
  memResult->clear();
  Driver().setCheckType(GetCheckType());
  Driver().OpenCheck();
}

void TfmFNOperation::btnFNOpenCorrectionReceiptClick() {
  memResult->clear();
  Driver().setCheckType(GetCheckType());
  Driver().FNOpenCheckCorrection();
}

// Only sets driver properties and issues no command; callers run FNOperation afterwards. The
// quantity, numerator and denominator are all written whatever the division box says, and
// DivisionalQuantity is written alongside them. The assigned status goes out as 0 whenever its box
// is disabled.
void TfmFNOperation::PositionBlock() {
  TDriver& d = Driver();
  d.setTaxValueEnabled(chbTaxValue->isChecked());
  d.setSumm1Enabled(chkSumm1EnabledPosition->isChecked());
  d.setCheckType(cbCheckType->currentIndex() + 1);
  CheckIntStr(Text(edtQuantity), "Количество");
  d.setTaxValue(GetSumm(Text(edtTaxValue), "TaxValue"));
  d.setTax1(cbTax1->currentIndex() + 1);
  d.setSumm1(GetSumm(Text(edtSumm1Position), "Summ1"));
  d.setPaymentTypeSign(cbPaymentTypeSign->currentIndex() + 1);
  d.setPaymentItemSign(Code(cbPaymentItemSign));
  d.setProductAssignedStatus(cbProductAssignedStatus->isEnabled() ? Code(cbProductAssignedStatus) : 0);
  d.setDepartment(cbDepartment->currentIndex());
  d.setPrice(GetSumm(Text(edtPrice), "Price"));
  d.setQuantity(StrToFloat(edtQuantity->text()));
  d.setStringForPrinting(Text(edtName));
  d.setMeasureUnit(Code(cbMeasureUnit));
  d.setDivisionalQuantity(chkDivisionalQuantity->isChecked());
  d.setNumerator(Text(edtNumerator));
  d.setDenominator(Text(edtDenominator));
}

void TfmFNOperation::btnFNOperationClick() {
  memResult->clear();
  PositionBlock();
  Driver().FNOperation();
}

// FNOperation goes through Check before any agent tag is sent. The agent page is found through the
// owner; if it is missing, the exception comes after the position has already been added.
void TfmFNOperation::btnFNOperationAgentClick() {
  memResult->clear();
  PositionBlock();
  Check(Driver().FNOperation());
  TfmFNAgent* agent = Owner() ? Owner()->PageByClass<TfmFNAgent>() : nullptr;
  if (!agent) throw std::runtime_error("Cannot find Agent page");
  // Always as tags of the position just added, whatever the agent page's choice.
  agent->SendAgentSignPosition();
  agent->SendAgentDataPosition();
  agent->SendSupplierINN();
  agent->SendSupplierDataPosition();
}

// Copies sums 3 to 13 from the extended payments dialog into FSumm. Without the dialog, FSumm
// keeps the values it already had.
void TfmFNOperation::UpdateExPayments() {
  if (!fmExPayments) return;
  for (size_t i = 3; i <= 13; ++i) FSumm[i] = fmExPayments->Summ[i];
}

void TfmFNOperation::btnFNCloseCheckExClick() {
  TDriver& d = Driver();
  memResult->clear();
  UpdateExPayments();
  d.setSumm1(GetSumm(Text(edtSumm1), "Summ1"));
  d.setSumm2(GetSumm(Text(edtSumm2), "Summ2"));
  // Summ3 to Summ13 are set by name from FSumm. Sums 1, 2 and 14 to 16 come from the edits.
  for (size_t i = 3; i <= 13; ++i) d.set<zentor::PropType::Currency>(Format("Summ%zu", i), FSumm[i]);
  d.setSumm14(GetSumm(Text(edtSumm14), "Summ14"));
  d.setSumm15(GetSumm(Text(edtSumm15), "Summ15"));
  d.setSumm16(GetSumm(Text(edtSumm16), "Summ16"));
  for (int i = 0; i < 10; ++i) {
    const std::string name = Format("TaxValue%d", i + 1);
    d.set<zentor::PropType::Currency>(name, GetSumm(Text(edtTaxValues[static_cast<size_t>(i)]), name));
  }
  d.setAddTaxesEnabled(chkAddTaxes->isChecked());
  // The edit is read as an integer number of units, kopecks according to its caption, and
  // converted through Currency::fromUnits.
  d.setRoundingSumm(Currency::fromUnits(StrToInt(Text(edtRoundingSumm))));
  d.setTaxType(Code(cbTaxSystem));
  d.setStringForPrinting(Text(edtStringForPrint));
  // A non-zero result adds no lines. On success, the change, the document number and the fiscal
  // sign are shown.
  if (d.FNCloseCheckEx() != 0) return;
  AddLine(GetRes("Сдача: ") + QString::fromStdString(d.AmountToStr(d.Change())));
  AddLine(GetRes("№ ФД : ") + UIntToStr(d.DocumentNumber()));
  AddLine(GetRes("ФП   : ") + UIntToStr(d.FiscalSign()));
}

void TfmFNOperation::btnFNGetClearableSummClick() {
  TDriver& d = Driver();
  memResult->clear();
  d.FNGetNonClearableSumm();
  // Sums 1 to 4 are read back by property name after the request.
  for (int i = 1; i <= 4; ++i)
    AddLine(GetRes(Format("Сумма %d: ", i).c_str()) + CurrToStr(d.get<zentor::PropType::Currency>(Format("Summ%d", i))));
}

void TfmFNOperation::btnCancelCheckClick() {
  memResult->clear();
  Driver().SysAdminCancelCheck();
  // After the cancel, OperationBlockFirstString is set back to 0.
  Driver().setOperationBlockFirstString(0);
}

void TfmFNOperation::btnCashIncomeClick() {
  // Income and payout both take their amount from the close group's cash edit, edtSumm1, not from
  // the position sum.
  CheckIntStr(Text(edtSumm1), "Сумма 1");
  Driver().setSumm1(GetSumm(Text(edtSumm1), "Summ1"));
  Driver().CashIncome();
}

void TfmFNOperation::btnCashOutcomeClick() {
  CheckIntStr(Text(edtSumm1), "Сумма 1");
  Driver().setSumm1(GetSumm(Text(edtSumm1), "Summ1"));
  Driver().CashOutcome();
}

void TfmFNOperation::btnContinuePrintClick() { Driver().ContinuePrint(); }

void TfmFNOperation::btnSubtotalClick() {
  TDriver& d = Driver();
  memResult->clear();
  Check(d.CheckSubTotal());
  AddLine(GetRes("Подытог чека: ") + QString::fromStdString(d.AmountToStr(d.Summ1())));
}

void TfmFNOperation::btnRepeatDocumentClick() { Driver().RepeatDocument(); }

// Opens the extended payments dialog only if it exists. Its sums reach the driver at the next
// close, through UpdateExPayments.
void TfmFNOperation::btnSummExClick() {
  if (fmExPayments) Dialogs().exec(fmExPayments);
}
