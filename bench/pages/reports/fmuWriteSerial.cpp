/*
 * Builds the programming page's three groups (serial number, decimal point position and
 * service-centre password) and, on each button, writes that group's value to the device through
 * the shared driver. Each click handler sets the driver's input properties from the page's fields
 * first and only then calls the matching driver method, because the driver method works from those
 * properties.
 */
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

// Longest text either password edit accepts.
constexpr int kPasswordMaxLength = 100;

}  // namespace

// The order matters: CreateLayout places the edit, combo and button pointers that CreateInputs and
// CreateButtons set, so calling it earlier would place uninitialised pointers.
TfmWriteSerial::TfmWriteSerial(QWidget* parent) : TPage(parent, "fmWriteSerial", "Программирование") {
  CreateInputs();
  CreateButtons();
  CreateLayout();
}

void TfmWriteSerial::CreateInputs() {
  edtSerialNumber = PageEdit("edtSerialNumber", "SerialNumber", "0");
  // At most 16 characters; the text goes to the driver as typed, with no conversion on this page.
  edtSerialNumber->setMaxLength(16);
  // Only two choices, "0" and "2" decimals; btnSetPointPositionClick turns the choice into a flag.
  cbPointPosition = PageCombo("cbPointPosition", "PointPosition", {"0", "2"});
  edtSCPassword = PasswordEdit("edtSCPassword", "SCPassword", "0", kPasswordMaxLength);
  edtNewSCPassword = PasswordEdit("edtNewSCPassword", "NewSCPassword", "0", kPasswordMaxLength);
}

void TfmWriteSerial::CreateButtons() {
  btnSetSerialNumber =
      ActionButton("btnSetSerialNumber", "Записать", "SetSerialNumber", &TfmWriteSerial::btnSetSerialNumberClick);
  btnSetPointPosition = ActionButton("btnSetPointPosition", "Установить положение точки", "SetPointPosition",
                                     &TfmWriteSerial::btnSetPointPositionClick);
  btnSetSCPassword = ActionButton("btnSetSCPassword", "Установить пароль ЦТО", "SetSCPassword",
                                  &TfmWriteSerial::btnSetSCPasswordClick);
}

void TfmWriteSerial::CreateLayout() {
  auto* gbSerial = Named(new QGroupBox(GetRes("Заводской номер")), "gbSerialNumber");
  auto* serialGrid = new QGridLayout(gbSerial);
  int serialRow = 0;
  AddRow(serialGrid, serialRow, "Зав. номер:", edtSerialNumber, btnSetSerialNumber);
  // Only column 1 takes spare width; the other columns keep their natural size.
  serialGrid->setColumnStretch(1, 1);

  auto* gbPoint = Named(new QGroupBox(GetRes("Десятичная точка")), "gbPointPosition");
  auto* pointGrid = new QGridLayout(gbPoint);
  int pointRow = 0;
  AddRow(pointGrid, pointRow, "Количество знаков:", cbPointPosition, btnSetPointPosition);
  pointGrid->setColumnStretch(1, 1);

  auto* gbPassword = Named(new QGroupBox(GetRes("Пароль ЦТО")), "gbSCPassword");
  auto* passwordGrid = new QGridLayout(gbPassword);
  int passwordRow = 0;
  AddRow(passwordGrid, passwordRow, "Пароль ЦТО:", edtSCPassword);
  AddRow(passwordGrid, passwordRow, "Новый пароль ЦТО:", edtNewSCPassword, btnSetSCPassword);
  // The caption spans all three columns on the row after the password rows.
  passwordGrid->addWidget(Caption("Установка нового пароля ЦТО длиной до 8 символов"), passwordRow, 0, 1, 3);
  passwordGrid->setColumnStretch(1, 1);

  auto* grid = new QGridLayout(this);
  grid->addWidget(gbSerial, 0, 0);
  grid->addWidget(gbPoint, 1, 0);
  grid->addWidget(gbPassword, 2, 0);
  // The empty, stretching row 3 keeps the three groups at the top when the page is taller than
  // they need.
  grid->setRowStretch(3, 1);
}

void TfmWriteSerial::btnSetSerialNumberClick() {
  TDriver& d = Driver();
  d.setSerialNumber(edtSerialNumber->text().toStdString());
  d.SetSerialNumber();
}

void TfmWriteSerial::btnSetPointPositionClick() {
  TDriver& d = Driver();
  // The driver takes a flag: true for two decimals, false for the "0" choice.
  d.setPointPosition(cbPointPosition->currentText() == "2");
  d.SetPointPosition();
}

void TfmWriteSerial::btnSetSCPasswordClick() {
  // Both texts convert before anything is written, so a bad one leaves the driver as it was.
  const int password = StrToInt(edtSCPassword->text().toStdString());
  const int newPassword = StrToInt(edtNewSCPassword->text().toStdString());
  TDriver& d = Driver();
  // Both the current and the new password must be set before SetSCPassword runs.
  d.setSCPassword(password);
  d.setNewSCPassword(newPassword);
  d.SetSCPassword();
}
