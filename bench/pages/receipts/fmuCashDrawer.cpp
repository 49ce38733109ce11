/*
 * Has one action: the drawer number from the spin box is set on the driver, then OpenDrawer is
 * called, and its result is not examined here.
 */
#include "fmuCashDrawer.h"

#include "LangUtils.h"
#include "untDriver.h"
#include "untPageControls.h"

TfmCashDrawer::TfmCashDrawer(QWidget* parent) : TPage(parent) {
  setObjectName("fmCashDrawer");
  setWindowTitle(GetRes("Денежный ящик"));

  seDrawer = SpinEdit("seDrawer", "DrawerNumber");
  btnOpenDrawer =
      ActionButton("btnOpenDrawer", "Открыть денежный ящик", "OpenDrawer", &TfmCashDrawer::btnOpenDrawerClick);

  auto* grid = new QGridLayout;
  int row = 0;
  AddRow(grid, row, "Номер денежного ящика:", seDrawer, btnOpenDrawer);
  grid->setColumnStretch(3, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);
}

void TfmCashDrawer::btnOpenDrawerClick() {
  TDriver& d = Driver();
  d.setDrawerNumber(seDrawer->value());
  d.OpenDrawer();
}
