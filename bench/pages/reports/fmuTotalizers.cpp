#include "fmuTotalizers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "LangUtils.h"
#include "untDriver.h"
#include "untPageControls.h"

TfmTotalizers::TfmTotalizers(QWidget* parent) : TPage(parent) {
  setObjectName("fmTotalizers");
  setWindowTitle(GetRes("Регистры"));
  seRegisterNumber = SpinEdit("seRegisterNumber", "RegisterNumber");
  seRegisterNumber->setParent(this);
  edtRegName = Named(new QLineEdit(this), "edtRegName");
  edtRegContent = Named(new QLineEdit(this), "edtRegContent");
  edtRegName->setReadOnly(true);
  edtRegContent->setReadOnly(true);

  auto button = [this](const char* name, const char* caption, const char* method) {
    auto* b = Named(new QPushButton(GetRes(caption), this), name, method);
    return b;
  };
  auto* btnGetOperationReg = button("btnGetOperationReg", "Операционный регистр", "GetOperationReg");
  auto* btnGetCashReg = button("btnGetCashReg", "Денежный регистр", "GetCashReg");
  auto* btnGetCashRegEx = button("btnGetCashRegEx", "Денежный регистр (K)", "GetCashRegEx");
  ConnectAction(btnGetOperationReg, &TfmTotalizers::btnGetOperationRegClick);
  ConnectAction(btnGetCashReg, &TfmTotalizers::btnGetCashRegClick);
  ConnectAction(btnGetCashRegEx, &TfmTotalizers::btnGetCashRegExClick);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(GetRes("Номер регистра:"), this), 0, 0);
  grid->addWidget(seRegisterNumber, 0, 1);
  grid->addWidget(new QLabel(GetRes("Наименование:"), this), 1, 0);
  grid->addWidget(edtRegName, 1, 1, 1, 2);
  grid->addWidget(new QLabel(GetRes("Содержимое:"), this), 2, 0);
  grid->addWidget(edtRegContent, 2, 1, 1, 2);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {btnGetOperationReg, btnGetCashReg, btnGetCashRegEx}) buttons->addWidget(b);
  buttons->addStretch(1);
  grid->addLayout(buttons, 3, 0, 1, 3);
  grid->setRowStretch(4, 1);
  grid->setColumnStretch(2, 1);
}

void TfmTotalizers::ShowRegister(int ResultCode, const std::string& Name, const std::string& Content) {
  edtRegName->setText(ResultCode == 0 ? QString::fromStdString(Name) : QString());
  edtRegContent->setText(ResultCode == 0 ? QString::fromStdString(Content) : QString());
}

void TfmTotalizers::btnGetOperationRegClick() {
  TDriver& d = Driver();
  d.setRegisterNumber(seRegisterNumber->value());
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
