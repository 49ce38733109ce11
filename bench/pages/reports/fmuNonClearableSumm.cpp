/*
 * Shows the fiscal storage's non-clearable sums in a memo. The short request lists four sums. The
 * extended request works on the receipt type chosen in the combo: it lists sixteen numbered sums
 * and their total, or four correction sums for type 5. A third button runs the extended request
 * for types 1 to 4 in turn into one memo. After each request, every sum is read from the driver
 * property "Summ" followed by its number.
 */
#include "fmuNonClearableSumm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include "AmountText.h"
#include "LangUtils.h"
#include "SysUtils.h"
#include "untDriver.h"
#include "untMemoLines.h"
#include "untPageControls.h"
#include "untUtil.h"

namespace {

// Reads the driver property "SummN", so n = 3 reads "Summ3"; it holds a value only after a request
// has filled it.
zentor::Currency Summ(TDriver& d, int n) { return d.get<zentor::PropType::Currency>("Summ" + std::to_string(n)); }

// The receipt type's name in the genitive, for the heading.
QString CheckTypeName(int CheckType) {
  // Codes 1 to 5 follow the combo's order. Any other code gives an empty name, and the heading
  // then ends with a bare colon.
  switch (CheckType) {
    case 1: return GetRes("прихода");
    case 2: return GetRes("возврата прихода");
    case 3: return GetRes("расхода");
    case 4: return GetRes("возврата расхода");
    case 5: return GetRes("коррекции");
    default: return {};
  }
}

}  // namespace

TfmNonClearableSumm::TfmNonClearableSumm(QWidget* parent) : TPage(parent, "fmNonClearableSumm", "Необнуляемые суммы") {
  cbCheckType = PageCombo("cbCheckType", "CheckType",
                          {"Приход", "Возврат прихода", "Расход", "Возврат расхода", "Коррекция"});
  Memo = ResultMemo("Memo");
  auto* btnFNGetNonClearableSumm =
      ActionButton("btnFNGetNonClearableSumm", "Запрос необнуляемых сумм", "FNGetNonClearableSumm",
                   &TfmNonClearableSumm::btnFNGetNonClearableSummClick);
  auto* btnFNGetNonClearableSummEx =
      ActionButton("btnFNGetNonClearableSummEx", "Запрос необнуляемых сумм (расш.)", "FNGetNonClearableSummEx",
                   &TfmNonClearableSumm::btnFNGetNonClearableSummExClick);
  auto* btnReadAllNonClearableSumm =
      ActionButton("btnReadAllNonClearableSumm", "Запрос всех необн. сумм (расш.)", "FNGetNonClearableSummEx",
                   &TfmNonClearableSumm::btnReadAllNonClearableSummClick);

  auto* grid = new QGridLayout;
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(Memo, 0, 0, 1, 2);
  int row = 1;
  AddRow(grid, row, "Тип:", cbCheckType);
  grid->setRowStretch(0, 1);
  grid->setColumnStretch(1, 1);
  // The buttons beside the memo, or above it where the page is narrow.
  auto* layout = new TColumnFlow(this);
  layout->AddLayout(grid);
  layout->AddLayout(ButtonColumn({btnFNGetNonClearableSumm, btnFNGetNonClearableSummEx, btnReadAllNonClearableSumm}));
  layout->SetStackedOrder({1, 0});
}

void TfmNonClearableSumm::AddSumm(const QString& Label, zentor::Currency Value) {
  Memo->appendPlainText(Label + ": " + QString::fromStdString(FormatCurr2(Value)));
}

void TfmNonClearableSumm::btnFNGetNonClearableSummClick() {
  TDriver& d = Driver();
  Memo->clear();
  Check(d.FNGetNonClearableSumm());
  const char* labels[] = {"Приход", "Возврат прихода", "Расход", "Возврат расхода"};
  // The labels pair with Summ1 to Summ4 in order.
  for (int i = 0; i < 4; ++i) AddSumm(GetRes(labels[i]), Summ(d, i + 1));
}

void TfmNonClearableSumm::ReadNonClearableSummEx(int CheckType) {
  TDriver& d = Driver();
  d.setCheckType(CheckType);
  Check(d.FNGetNonClearableSummEx());
  // The heading and the branch below use the type the driver reports after the call, not the
  // argument.
  Memo->appendPlainText(GetRes("Необн. суммы") + " " + CheckTypeName(d.CheckType()) + ":");
  if (d.CheckType() == 5) {
    const char* labels[] = {"Коррекция прихода         ", "Коррекция возврата прихода", "Коррекция расхода         ",
                            "Коррекция возврата расхода"};
    for (int i = 0; i < 4; ++i) AddSumm(GetRes(labels[i]), Summ(d, i + 1));
    return;
  }
  // Summed in the fixed point, so the total carries no rounding of its own.
  zentor::Currency total;
  for (int n = 1; n <= 16; ++n) {
    const zentor::Currency value = Summ(d, n);
    // The label is padded to six characters so the values line up, as with "Summ1 " and "Summ16".
    AddSumm(PadRight("Summ" + QString::number(n), 6), value);
    total.raw += value.raw;
  }
  Memo->appendPlainText(SeparatorLine(25));
  AddSumm("Total ", total);
}

void TfmNonClearableSumm::btnFNGetNonClearableSummExClick() {
  Memo->clear();
  // Combo index 0 ("Приход") maps to receipt type 1, and so on up to index 4, which maps to type
  // 5.
  ReadNonClearableSummEx(cbCheckType->currentIndex() + 1);
}

void TfmNonClearableSumm::btnReadAllNonClearableSummClick() {
  Memo->clear();
  // Repainting is off during the four requests. The Resume destructor turns it back on even when
  // Check throws out of the loop.
  Memo->setUpdatesEnabled(false);
  struct Resume {
    QPlainTextEdit* memo;
    ~Resume() { memo->setUpdatesEnabled(true); }
  } resume{Memo};
  // Only types 1 to 4 are read; correction (type 5) is not part of this run.
  for (int type = 1; type <= 4; ++type) {
    ReadNonClearableSummEx(type);
    Memo->appendPlainText(SeparatorLine(25));
  }
  // Scrolls back to the first type's heading after all the appends.
  Memo->moveCursor(QTextCursor::Start);
}
