/*
 * Reads one of the device's registers by number. The spin box value goes to the driver, one of
 * three get calls runs, and ShowRegister fills the two read-only fields, or blanks them on any
 * nonzero result. The operation register's content is wrapped by fromUnits before AmountToStr.
 * Both cash register queries format ContentsOfCashRegister as the driver returns it.
 */
#include "fmuTotalizers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "LangUtils.h"
#include "untDriver.h"
#include "untPageControls.h"

TfmTotalizers::TfmTotalizers(QWidget* parent) : TPage(parent, "fmTotalizers", "Регистры") {
  seRegisterNumber = SpinEdit("seRegisterNumber", "RegisterNumber");
  edtRegName = ReadOnlyEdit("edtRegName");
  edtRegContent = ReadOnlyEdit("edtRegContent");
  auto* btnGetOperationReg = ActionButton("btnGetOperationReg", "Операционный регистр", "GetOperationReg",
                                          &TfmTotalizers::btnGetOperationRegClick);
  auto* btnGetCashReg =
      ActionButton("btnGetCashReg", "Денежный регистр", "GetCashReg", &TfmTotalizers::btnGetCashRegClick);
  auto* btnGetCashRegEx =
      ActionButton("btnGetCashRegEx", "Денежный регистр (K)", "GetCashRegEx", &TfmTotalizers::btnGetCashRegExClick);

  auto* grid = new QGridLayout(this);
  int row = 0;
  AddRow(grid, row, "Номер регистра:", seRegisterNumber);
  AddRow(grid, row, "Наименование:", edtRegName);
  AddRow(grid, row, "Содержимое:", edtRegContent);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {btnGetOperationReg, btnGetCashReg, btnGetCashRegEx}) buttons->addWidget(b);
  buttons->addStretch(1);
  grid->addLayout(buttons, row, 0, 1, 2);
  // The stretch goes to the row below the buttons, so the controls stay at the top.
  grid->setRowStretch(row + 1, 1);
  grid->setColumnStretch(1, 1);
}

void TfmTotalizers::ShowRegister(int ResultCode, const std::string& Name, const std::string& Content) {
  // Both fields are cleared on failure, so a failed query never leaves an earlier register's name
  // beside a new number.
  edtRegName->setText(ResultCode == 0 ? QString::fromStdString(Name) : QString());
  edtRegContent->setText(ResultCode == 0 ? QString::fromStdString(Content) : QString());
}

void TfmTotalizers::btnGetOperationRegClick() {
  TDriver& d = Driver();
  d.setRegisterNumber(seRegisterNumber->value());
  // Code 1 only selects the clearing branch; the empty name and content are never shown.
  if (d.GetOperationReg() != 0) return ShowRegister(1, {}, {});
  ShowRegister(0, d.NameOperationReg(), d.AmountToStr(zentor::Currency::fromUnits(d.ContentsOfOperationRegister())));
}

void TfmTotalizers::btnGetCashRegClick() {
  TDriver& d = Driver();
  d.setRegisterNumber(seRegisterNumber->value());
  if (d.GetCashReg() != 0) return ShowRegister(1, {}, {});
  ShowRegister(0, d.NameCashReg(), d.AmountToStr(d.ContentsOfCashRegister()));
}

void TfmTotalizers::btnGetCashRegExClick() {
  TDriver& d = Driver();
  d.setRegisterNumber(seRegisterNumber->value());
  if (d.GetCashRegEx() != 0) return ShowRegister(1, {}, {});
  ShowRegister(0, d.NameCashRegEx(), d.AmountToStr(d.ContentsOfCashRegister()));
}
