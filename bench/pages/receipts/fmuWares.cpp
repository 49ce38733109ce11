/*
 * Provides a page for one good in the register's goods base, addressed by the code in edtWareCode.
 * Each handler first copies that code and any other inputs into the shared driver through its
 * setters, then calls one driver method, so the setters must run before the call. Reading fills
 * the inputs back from the driver's properties, and it stops without touching them when the call
 * answers nonzero. The four tax combos share one list whose index is the tax group number, so the
 * same index goes to the driver and comes back from it. The money-register listing is written into
 * the memo below the inputs.
 */
#include "fmuWares.h"

#include <QHBoxLayout>

#include "AmountText.h"
#include "LangUtils.h"
#include "SysUtils.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untUtil.h"

namespace {

// The position in this list is the tax group number: index 0 means no tax and index n is group n.
// For example, "2 группа" sits at index 2, so reading tax 2 selects it and writing sends 2 back.
const QStringList kTaxItems = {"нет", "1 группа", "2 группа", "3 группа", "4 группа"};

}  // namespace

TfmWares::TfmWares(QWidget* parent) : TPage(parent) {
  setObjectName("fmWares");
  setWindowTitle(GetRes("Товары"));

  edtWareCode = SpinEdit("edtWareCode", "WareCode");
  edtDepartment = SpinEdit("edtDepartment", "Department");
  edtPrice = PageEdit("edtPrice", "Price", "0");
  edtPrice->setMaxLength(100);
  static const char* const kTaxNames[4][2] = {
      {"cbTax1", "Tax1"}, {"cbTax2", "Tax2"}, {"cbTax3", "Tax3"}, {"cbTax4", "Tax4"}};
  // Four combos are built from one name table, each starting at index 0, no tax.
  for (int i = 0; i < 4; ++i) cbTax[i] = PageCombo(kTaxNames[i][0], kTaxNames[i][1], kTaxItems, 0);
  edtStringForPrinting = PageEdit("edtStringForPrinting", "StringForPrinting");
  memOut = ResultMemo("memOut");
  // Keeps the memo's point size and only switches to a fixed-width face.
  memOut->setFont(QFont("Courier New", memOut->font().pointSize()));

  btnReadWare = ActionButton("btnReadWare", "Считать товар из базы товаров", "ReadWare", &TfmWares::btnReadWareClick);
  btnUpdateWare =
      ActionButton("btnUpdateWare", "Обновить товар в базе товаров", "UpdateWare", &TfmWares::btnUpdateWareClick);
  btnDeleteWare = ActionButton("btnDeleteWare", "Удалить товар", "RemoveWare", &TfmWares::btnDeleteWareClick);
  btnGetWareBaseCashRegs = ActionButton("btnGetWareBaseCashRegs", "Прочитать регистры", "GetWareBaseCashRegs",
                                        &TfmWares::btnGetWareBaseCashRegsClick);

  auto* grid = new QGridLayout;
  int row = 0;
  AddRow(grid, row, "Код товара:", edtWareCode);
  AddRow(grid, row, "Отдел:", edtDepartment);
  AddRow(grid, row, "Цена:", edtPrice);
  AddRow(grid, row, "Налог 1:", cbTax[0]);
  AddRow(grid, row, "Налог 2:", cbTax[1]);
  AddRow(grid, row, "Налог 3:", cbTax[2]);
  AddRow(grid, row, "Налог 4:", cbTax[3]);
  AddRow(grid, row, "Текст:", edtStringForPrinting);
  // Only the input column grows with the page, so the labels keep their width.
  grid->setColumnStretch(1, 1);

  auto* top = new QHBoxLayout;
  top->addLayout(grid, 1);
  top->addLayout(ButtonColumn({btnReadWare, btnUpdateWare, btnDeleteWare, btnGetWareBaseCashRegs}));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  // The memo takes all height the inputs and buttons leave over.
  layout->addWidget(memOut, 1);
}

void TfmWares::btnReadWareClick() {
  TDriver& d = Driver();
  d.setWareCode(edtWareCode->value());
  // A failed read returns here, so the fields keep whatever was typed or read before.
  if (d.ReadWare() != 0) return;
  edtDepartment->setValue(d.Department());
  // The price is shown as text from the driver's own amount formatting, and the update button
  // parses the same field with StrToCurr.
  edtPrice->setText(QString::fromStdString(d.AmountToStr(d.Price())));
  edtStringForPrinting->setText(QString::fromStdString(d.StringForPrinting()));
  const int taxes[4] = {d.Tax1(), d.Tax2(), d.Tax3(), d.Tax4()};
  // An index the list does not have leaves it without a selection.
  for (int i = 0; i < 4; ++i) SetItemIndex(cbTax[i], taxes[i]);
}

void TfmWares::btnUpdateWareClick() {
  TDriver& d = Driver();
  d.setWareCode(edtWareCode->value());
  d.setDepartment(edtDepartment->value());
  d.setPrice(StrToCurr(edtPrice->text()));
  d.setStringForPrinting(edtStringForPrinting->text().toStdString());
  // The combo index goes out unchanged as the tax number, matching the list order above.
  d.setTax1(cbTax[0]->currentIndex());
  d.setTax2(cbTax[1]->currentIndex());
  d.setTax3(cbTax[2]->currentIndex());
  d.setTax4(cbTax[3]->currentIndex());
  d.UpdateWare();
}

void TfmWares::btnDeleteWareClick() {
  TDriver& d = Driver();
  d.setWareCode(edtWareCode->value());
  d.RemoveWare();
}

void TfmWares::btnGetWareBaseCashRegsClick() {
  // Clearing comes first, so a failed request leaves the memo empty rather than showing another
  // good's registers.
  memOut->clear();
  TDriver& d = Driver();
  d.setWareCode(edtWareCode->value());
  if (d.GetWareBaseCashRegs() != 0) return;
  struct Reg {
    const char* caption;
    zentor::Currency value;
  };
  const Reg regs[] = {
      {"Регистр продаж по данному товару в чеке", d.RegSaleRec()},
      {"Регистр покупок по данному товару в чеке", d.RegBuyRec()},
      {"Регистр возврата продаж по данному товару в чеке", d.RegSaleReturnRec()},
      {"Регистр возврата покупок по данному товару в чеке", d.RegBuyReturnRec()},
      {"Регистр продаж по данному товару за смену", d.RegSaleSession()},
      {"Регистр покупок по данному товару за смену", d.RegBuySession()},
      {"Регистр возврата продаж по данному товару за смену", d.RegSaleReturnSession()},
      {"Регистр возврата покупок по данному товару за смену", d.RegBuyReturnSession()},
  };
  QStringList lines;
  // The first line echoes the code the driver answered for, followed by a blank line and then one
  // "caption: value" line per register, eight in all.
  lines << QString::fromStdString(Format("%s: %d", "Запрос денежных регистров по коду товара", d.WareCode()));
  lines << QString();
  for (const Reg& r : regs)
    lines << QString::fromStdString(Format("%s: %s", r.caption, FormatCurr2(r.value).c_str()));
  memOut->setPlainText(lines.join('\n'));
}
