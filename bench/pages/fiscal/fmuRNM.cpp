/*
 * Builds the page that computes a registration number from three typed fields and can fill the
 * serial field from the register. Generation makes no driver call: the texts are turned into ANSI
 * bytes and passed to GenerateRNM, and the result is turned back into text for the read-only
 * field. Reading the serial goes through the driver, and Check handles a failing result before
 * SerialNumber is read.
 */
#include "fmuRNM.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "AnsiText.h"
#include "LangUtils.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untRNM.h"

TfmRNM::TfmRNM(QWidget* parent) : TPage(parent, "fmRNM", "РНМ") {
  // Digits and the point only, as typed; what is set in code passes untouched.
  edtNumber = NumberEdit("edtNumber", "", {}, 10);
  edtINN = NumberEdit("edtINN", "", {}, 12);
  edtSerial = NumberEdit("edtSerial", "SerialNumber", {}, 20);
  edtRNM = ReadOnlyEdit("edtRNM");
  // The read-only result gets the button colour as its base, so it looks different from the
  // editable fields.
  QPalette pal = edtRNM->palette();
  pal.setColor(QPalette::Base, pal.color(QPalette::Button));
  edtRNM->setPalette(pal);
  btnOpenDrawer = ActionButton("btnOpenDrawer", "Сгенерировать РНМ", nullptr, &TfmRNM::btnOpenDrawerClick);
  btnGetSerial = ActionButton("btnGetSerial", "Запросить зав. номер", "ReadSerialNumber", &TfmRNM::btnGetSerialClick);

  auto* grid = new QGridLayout(this);
  int row = 0;
  AddRow(grid, row, "Номер ККТ (макс. 10 симв.):", edtNumber);
  AddRow(grid, row, "ИНН (макс. 12 симв.):", edtINN);
  AddRow(grid, row, "Зав. Номер ККТ (макс 20 симв.):", edtSerial, btnGetSerial);
  AddRow(grid, row, "РНМ:", edtRNM);
  AddRow(grid, row, nullptr, btnOpenDrawer);
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(1, 1);
}

void TfmRNM::btnOpenDrawerClick() {
  // The rule works on the bytes of the system's ANSI code page.
  const std::string rnm = GenerateRNM(ToAnsi(edtNumber->text()).toStdString(), ToAnsi(edtINN->text()).toStdString(),
                                      ToAnsi(edtSerial->text()).toStdString());
  edtRNM->setText(FromAnsi(QByteArray::fromStdString(rnm)));
}

void TfmRNM::btnGetSerialClick() {
  TDriver& d = Driver();
  Check(d.ReadSerialNumber());
  edtSerial->setText(QString::fromStdString(d.SerialNumber()));
}
