#include "fmuWriteSerial.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "LangUtils.h"
#include "SysUtils.h"
#include "untDriver.h"
#include "untPageControls.h"

namespace {

constexpr int kPasswordMaxLength = 100;

// A password edit: masked and never stored with the other inputs.
QLineEdit* PasswordEdit(const char* Name, const char* Hint) {
  auto* edit = Named(new QLineEdit("0"), Name, Hint);
  edit->setMaxLength(kPasswordMaxLength);
  edit->setEchoMode(QLineEdit::Password);
  edit->setProperty("tag", 1000);
  return edit;
}

QLabel* Label(const char* Caption, QWidget* Buddy) {
  auto* label = new QLabel(GetRes(Caption));
  label->setBuddy(Buddy);
  return label;
}

}  // namespace

TfmWriteSerial::TfmWriteSerial(QWidget* parent) : TPage(parent) {
  setObjectName("fmWriteSerial");
  setWindowTitle(GetRes("Программирование"));

  edtSerialNumber = Named(new QLineEdit("0"), "edtSerialNumber", "SerialNumber");
  edtSerialNumber->setMaxLength(16);
  cbPointPosition = Named(new QComboBox, "cbPointPosition", "PointPosition");
  cbPointPosition->addItems({"0", "2"});
  cbPointPosition->setCurrentIndex(0);
  edtSCPassword = PasswordEdit("edtSCPassword", "SCPassword");
  edtNewSCPassword = PasswordEdit("edtNewSCPassword", "NewSCPassword");

  btnSetSerialNumber = Named(new QPushButton(GetRes("Записать")), "btnSetSerialNumber", "SetSerialNumber");
  btnSetPointPosition =
      Named(new QPushButton(GetRes("Установить положение точки")), "btnSetPointPosition", "SetPointPosition");
  btnSetSCPassword = Named(new QPushButton(GetRes("Установить пароль ЦТО")), "btnSetSCPassword", "SetSCPassword");

  auto* gbSerial = Named(new QGroupBox(GetRes("Заводской номер")), "gbSerialNumber");
  auto* serialGrid = new QGridLayout(gbSerial);
  serialGrid->addWidget(Label("Зав. номер:", edtSerialNumber), 0, 0);
  serialGrid->addWidget(edtSerialNumber, 0, 1);
  serialGrid->addWidget(btnSetSerialNumber, 0, 2);
  serialGrid->setColumnStretch(1, 1);

  auto* gbPoint = Named(new QGroupBox(GetRes("Десятичная точка")), "gbPointPosition");
  auto* pointGrid = new QGridLayout(gbPoint);
  pointGrid->addWidget(Label("Количество знаков:", cbPointPosition), 0, 0);
  pointGrid->addWidget(cbPointPosition, 0, 1);
  pointGrid->addWidget(btnSetPointPosition, 0, 2);
  pointGrid->setColumnStretch(1, 1);

  auto* gbPassword = Named(new QGroupBox(GetRes("Пароль ЦТО")), "gbSCPassword");
  auto* passwordGrid = new QGridLayout(gbPassword);
  passwordGrid->addWidget(Label("Пароль ЦТО:", edtSCPassword), 0, 0);
  passwordGrid->addWidget(edtSCPassword, 0, 1);
  passwordGrid->addWidget(Label("Новый пароль ЦТО:", edtNewSCPassword), 1, 0);
  passwordGrid->addWidget(edtNewSCPassword, 1, 1);
  passwordGrid->addWidget(btnSetSCPassword, 1, 2);
  passwordGrid->addWidget(new QLabel(GetRes("Установка нового пароля ЦТО длиной до 8 символов")), 2, 0, 1, 3);
  passwordGrid->setColumnStretch(1, 1);

  auto* grid = new QGridLayout(this);
  grid->addWidget(gbSerial, 0, 0);
  grid->addWidget(gbPoint, 1, 0);
  grid->addWidget(gbPassword, 2, 0);
  grid->setRowStretch(3, 1);

  ConnectAction(btnSetSerialNumber, &TfmWriteSerial::btnSetSerialNumberClick);
  ConnectAction(btnSetPointPosition, &TfmWriteSerial::btnSetPointPositionClick);
  ConnectAction(btnSetSCPassword, &TfmWriteSerial::btnSetSCPasswordClick);
}

void TfmWriteSerial::btnSetSerialNumberClick() {
  TDriver& d = Driver();
  d.setSerialNumber(edtSerialNumber->text().toStdString());
  d.SetSerialNumber();
}

void TfmWriteSerial::btnSetPointPositionClick() {
  TDriver& d = Driver();
  d.setPointPosition(cbPointPosition->currentText() == "2");
  d.SetPointPosition();
}

void TfmWriteSerial::btnSetSCPasswordClick() {
  // Both texts convert before anything is written, so a bad one leaves the driver as it was.
  const int password = StrToInt(edtSCPassword->text().toStdString());
  const int newPassword = StrToInt(edtNewSCPassword->text().toStdString());
  TDriver& d = Driver();
  d.setSCPassword(password);
  d.setNewSCPassword(newPassword);
  d.SetSCPassword();
}
