/*
 * Looks up the text of a numeric error code: the spin box value goes into the driver's ErrorCode,
 * ReadErrorDescription is called, and its result fills a read-only edit.
 */
#include "fmuCashCore.h"

#include "LangUtils.h"
#include "untDriver.h"
#include "untPageControls.h"

TfmCashCore::TfmCashCore(QWidget* parent) : TPage(parent) {
  setObjectName("fmCashCore");
  setWindowTitle(GetRes("CashCore"));

  edtErrorCode = SpinEdit("edtErrorCode", "ErrorCode");
  edtErrorDescription = ReadOnlyEdit("edtErrorDescription", "ErrorDescription");
  btnOpenDrawer = ActionButton("btnOpenDrawer", "Получить описание ошибки", "ReadErrorDescription",
                               &TfmCashCore::btnOpenDrawerClick);

  auto* grid = new QGridLayout;
  int row = 0;
  AddRow(grid, row, "Код ошибки:", edtErrorCode, btnOpenDrawer);
  AddRow(grid, row, "Описание:", edtErrorDescription);
  grid->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);
}

void TfmCashCore::btnOpenDrawerClick() {
  TDriver& d = Driver();
  d.setErrorCode(edtErrorCode->value());
  // A nonzero result leaves the previous description on screen.
  if (d.ReadErrorDescription() != 0) return;
  edtErrorDescription->setText(QString::fromStdString(d.ErrorDescription()));
}
