/*
 * Builds the correction-receipt page (correction type, calculation sign, tax system, sixteen sum
 * edits, a taxes checkbox, a basis number and date) and runs its four buttons against the shared
 * driver. Each button clears the memo, writes the page's values into driver properties and calls
 * an FN command through Check; the build buttons then append the receipt number, FD number and
 * fiscal sign to the memo through M. The full build converts every sum with ReadSums before any
 * driver write. The button with basis chains begin, the two basis tags and the full build, in that
 * order, with the sums read first.
 */
#include "fmuFNOperation2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "LangUtils.h"
#include "SysUtils.h"
#include "untDateText.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untTagTypes.h"
#include "untUtil.h"

namespace {

// Tags of the correction's basis, written by SendTags: the document number goes as a string, the
// date as UnixTime.
constexpr int kTagDocNumber = 1179;
constexpr int kTagDocDate = 1178;
// The sums the full form writes, in their order.
constexpr int kSums[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 18, 19, 20};

// 1 for "1. Коррекция прихода", 3 for "3. Коррекция расхода"; 0 for no selection.
int CalculationSign(const QComboBox* Combo) {
  // The index is the combo's position, so index 1 yields 3. A combo with no selection reports -1
  // and falls to default, and callers treat the resulting 0 as "leave the driver's value
  // unchanged".
  switch (Combo->currentIndex()) {
    case 0: return 1;
    case 1: return 3;
    default: return 0;
  }
}

}  // namespace

TfmFNOperation2::TfmFNOperation2(QWidget* parent) : TPage(parent), M(nullptr) {
  setObjectName("fmFNOperation2");
  setWindowTitle(GetRes("Чек коррекции (ФФД 1.05)"));

  cbCorrectionType = PageCombo("cbCorrectionType", "CorrectionType", {"0. Cамостоятельно ", "1. По предписанию"});
  cbCalculationSign =
      PageCombo("cbCalculationSign", "CalculationSign", {"1. Коррекция прихода", "3. Коррекция расхода"});
  cbTaxSystem = PageCombo("cbTaxSystem", "TaxType",
                          {"Общая", "УСН доход", "УСН доход - расход", "ЕНВД", "ЕСН", "ПСН"});
  // Indexed by the sum's number, so entries 0 and 13..16 stay null. The texts are in kSums order,
  // so text i belongs to sum kSums[i].
  const char* captions[21] = {};
  const char* const texts[] = {"Сумма расчета:",
                               "Сумма по чеку нал:",
                               "Сумма по чеку безналичн.:",
                               "Сумма по чеку предопл:",
                               "Сумма по чеку постопл.:",
                               "Сумма по чеку встречн. предост.:",
                               "Сумма НДС 20%:",
                               "Сумма НДС 10%:",
                               "Сумма расч. по ставке 0%:",
                               "Сумма расч. по чеку без НДС:",
                               "Сумма расч. по расч. ст.20/120:",
                               "Сумма расч. по расч. ст.10/110:",
                               "Сумма НДС 5%",
                               "Сумма НДС 7%",
                               "Сумма  рас. рпл расч. ст. 5/105",
                               "Сумма  рас. рпл расч. ст. 7/107"};
  for (size_t i = 0; i < std::size(kSums); ++i) {
    const int n = kSums[i];
    // For example, i = 12 gives n = 17, which gets the caption "Сумма НДС 5%", the edit named
    // "edtSumm17" and the hint "Summ17".
    captions[n] = texts[i];
    const QByteArray name = "edtSumm" + QByteArray::number(n);
    const QByteArray hint = "Summ" + QByteArray::number(n);
    edtSumm[static_cast<size_t>(n)] = PageEdit(name.constData(), hint.constData(), "0");
  }
  chkAddTaxes = PageCheckBox("chkAddTaxes", "Передавать суммы НДС: 5%, 7%, 5/105, 7/107  ", "AddTaxesEnabled", false);
  edtDocNumber = PageEdit("edtDocNumber", "TagValueStr", "0");
  edtDocNumber->setMaxLength(32);
  dtpDate = DatePicker("dtpDate", "TagValueDateTime");
  Memo = Named(new QPlainTextEdit, "Memo");
  Memo->setReadOnly(true);
  // M starts from nullptr because Memo does not exist when members are initialised. It is rebuilt
  // here once the memo widget exists.
  M = TFNMemo(Memo);

  auto* grid = new QGridLayout;
  int row = 0;
  AddRow(grid, row, "Тип коррекции:", cbCorrectionType);
  AddRow(grid, row, "Признак расчета:", cbCalculationSign);
  AddRow(grid, row, "Сист. налогообл.:", cbTaxSystem);
  // Two columns of sums: the payments and the first taxes, then the other taxes.
  const int first = row;
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8}) {
    grid->addWidget(Caption(captions[n], edtSumm[static_cast<size_t>(n)]), row, 0);
    grid->addWidget(edtSumm[static_cast<size_t>(n)], row++, 1);
  }
  row = 0;
  // Here row counts from 0 as an offset, so sum 9 sits beside sum 1 in columns 2 and 3.
  for (int n : {9, 10, 11, 12, 17, 18, 19, 20}) {
    grid->addWidget(Caption(captions[n], edtSumm[static_cast<size_t>(n)]), first + row, 2);
    grid->addWidget(edtSumm[static_cast<size_t>(n)], first + row++, 3);
  }
  // Both columns hold eight sums, so the rows that follow start just below them.
  row = first + 8;
  grid->addWidget(chkAddTaxes, row++, 0, 1, 4);
  AddRow(grid, row, "Номер док-та основания:", edtDocNumber);
  AddRow(grid, row, "Дата док-та основания корр.:", dtpDate);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  auto* buttons = new QGridLayout;
  int index = 0;
  // Buttons fill two per row: index 0 goes to (0,0), 1 to (0,1), 2 to (1,0), 3 to (1,1).
  auto button = [&](const char* Name, const char* Caption, const char* Method, void (TfmFNOperation2::*Handler)()) {
    auto* b = PageButton(Name, Caption, Method);
    buttons->addWidget(b, index / 2, index % 2);
    ++index;
    ConnectAction(b, Handler);
  };
  button("btnFNBuildCorrectionReceipt", "Сформировать чек коррекции v1 (устаревш.)", "FNBuildCorrectionReceipt",
         &TfmFNOperation2::btnFNBuildCorrectionReceiptClick);
  button("btnFNBeginCorrectionReceipt", "Начать форм. чека коррекции (ФФД 1.05)", "FNBeginCorrectionReceipt",
         &TfmFNOperation2::btnFNBeginCorrectionReceiptClick);
  button("btnFNBuildCorrectionReceipt2", "Сформировать чек коррекции v2 (ФФД 1.05)", "FNBuildCorrectionReceipt2",
         &TfmFNOperation2::btnFNBuildCorrectionReceipt2Click);
  button("btnCorrectionReceiptWithTags", "Сформировать чек коррекции с основанием (ФФД 1.05)",
         "FNBuildCorrectionReceipt2", &TfmFNOperation2::btnCorrectionReceiptWithTagsClick);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  layout->addWidget(Memo, 1);
}

// Each sum converts through GetSumm with the hint "Summ<n>". Slots whose numbers are not in kSums
// stay zero.
TfmFNOperation2::TSums TfmFNOperation2::ReadSums() const {
  TSums sums{};
  for (int n : kSums) {
    const size_t i = static_cast<size_t>(n);
    sums[i] = GetSumm(edtSumm[i]->text().toStdString(), Format("Summ%d", n));
  }
  return sums;
}

void TfmFNOperation2::AddResultLines() {
  TDriver& d = Driver();
  M.AddLine(GetRes("Номер чека"), UIntToStr(d.ReceiptNumber()));
  M.AddLine(GetRes("Номер ФД"), UIntToStr(d.DocumentNumber()));
  M.AddLine(GetRes("Фискальный признак"), UIntToStr(d.FiscalSign()));
}

void TfmFNOperation2::btnFNBuildCorrectionReceiptClick() {
  TDriver& d = Driver();
  Memo->clear();
  // The obsolete form sends only Summ1. It reads that sum itself rather than through ReadSums.
  d.setSumm1(GetSumm(edtSumm[1]->text().toStdString(), "Summ1"));
  if (const int sign = CalculationSign(cbCalculationSign)) d.setCheckType(sign);
  Check(d.FNBuildCorrectionReceipt());
  AddResultLines();
}

void TfmFNOperation2::BeginCorrection() { Check(Driver().FNBeginCorrectionReceipt()); }

void TfmFNOperation2::btnFNBeginCorrectionReceiptClick() {
  Memo->clear();
  BeginCorrection();
}

// FNSendTag sends whatever tag number, type and value the driver holds at the time. Each tag's
// three properties must therefore be set before its own send.
void TfmFNOperation2::SendTags() {
  TDriver& d = Driver();
  d.setTagNumber(kTagDocNumber);
  d.setTagType(fntag::ttString);
  d.setTagValueStr(edtDocNumber->text().toStdString());
  Check(d.FNSendTag());
  d.setTagNumber(kTagDocDate);
  d.setTagType(fntag::ttUnixTime);
  d.setTagValueDateTime(DateToDriver(dtpDate->date()));
  Check(d.FNSendTag());
}

void TfmFNOperation2::BuildCorrection2(const TSums& Sums) {
  TDriver& d = Driver();
  // Every sum is written by its property name, so Summ17 reaches the driver's "Summ17" even when
  // the taxes checkbox is clear.
  for (int n : kSums) d.set<zentor::PropType::Currency>(Format("Summ%d", n), Sums[static_cast<size_t>(n)]);
  d.setAddTaxesEnabled(chkAddTaxes->isChecked());
  d.setCorrectionType(cbCorrectionType->currentIndex());
  if (const int sign = CalculationSign(cbCalculationSign)) d.setCalculationSign(sign);
  // No selection sends no tax system rather than shifting by -1.
  const int system = cbTaxSystem->currentIndex();
  // The tax type is one bit per list position: "Общая" (index 0) gives 1, "УСН доход - расход"
  // (index 2) gives 4, "ПСН" (index 5) gives 32.
  if (system >= 0 && system < 8) d.setTaxType(1 << system);
  Check(d.FNBuildCorrectionReceipt2());
  AddResultLines();
}

void TfmFNOperation2::btnFNBuildCorrectionReceipt2Click() {
  Memo->clear();
  BuildCorrection2(ReadSums());
}

void TfmFNOperation2::btnCorrectionReceiptWithTagsClick() {
  Memo->clear();
  const TSums sums = ReadSums();
  // The basis tags are sent after the receipt is begun and before it is built.
  BeginCorrection();
  SendTags();
  BuildCorrection2(sums);
}
