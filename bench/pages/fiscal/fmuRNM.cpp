#include "fmuRNM.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStringDecoder>
#include <QStringEncoder>

#include "LangUtils.h"
#include "untDriver.h"
#include "untPageControls.h"
#include "untRNM.h"

namespace {

// The rule works on the bytes of the system's ANSI code page.
std::string ToAnsi(const QString& Text) {
  QStringEncoder enc("windows-1251");
  return QByteArray(enc(Text)).toStdString();
}

}  // namespace

TfmRNM::TfmRNM(QWidget* parent) : TPage(parent) {
  setObjectName("fmRNM");
  setWindowTitle(GetRes("РНМ"));

  // Digits and the point only, as typed; what is set in code passes untouched.
  auto* numKeys = new QRegularExpressionValidator(QRegularExpression("[0-9.]*"), this);
  auto edit = [&](const char* Name, const char* Hint, int MaxLength) {
    auto* e = Named(new QLineEdit(this), Name, Hint);
    e->setMaxLength(MaxLength);
    e->setValidator(numKeys);
    return e;
  };
  edtNumber = edit("edtNumber", "", 10);
  edtINN = edit("edtINN", "", 12);
  edtSerial = edit("edtSerial", "SerialNumber", 20);
  edtRNM = Named(new QLineEdit(this), "edtRNM");
  edtRNM->setReadOnly(true);
  QPalette pal = edtRNM->palette();
  pal.setColor(QPalette::Base, pal.color(QPalette::Button));
  edtRNM->setPalette(pal);

  btnOpenDrawer = Named(new QPushButton(GetRes("Сгенерировать РНМ"), this), "btnOpenDrawer");
  btnGetSerial = Named(new QPushButton(GetRes("Запросить зав. номер"), this), "btnGetSerial", "ReadSerialNumber");

  auto* grid = new QGridLayout(this);
  int row = 0;
  for (auto [caption, e] : {std::pair{"Номер ККТ (макс. 10 симв.):", edtNumber},
                            std::pair{"ИНН (макс. 12 симв.):", edtINN},
                            std::pair{"Зав. Номер ККТ (макс 20 симв.):", edtSerial}, std::pair{"РНМ:", edtRNM}}) {
    auto* l = new QLabel(GetRes(caption), this);
    l->setBuddy(e);
    grid->addWidget(l, row, 0);
    grid->addWidget(e, row, 1);
    ++row;
  }
  grid->addWidget(btnOpenDrawer, row, 1);
  grid->addWidget(btnGetSerial, 2, 2);
  grid->setRowStretch(row + 1, 1);
  grid->setColumnStretch(1, 1);

  ConnectAction(btnOpenDrawer, &TfmRNM::btnOpenDrawerClick);
  ConnectAction(btnGetSerial, &TfmRNM::btnGetSerialClick);
}

void TfmRNM::btnOpenDrawerClick() {
  const std::string rnm = GenerateRNM(ToAnsi(edtNumber->text()), ToAnsi(edtINN->text()), ToAnsi(edtSerial->text()));
  QStringDecoder dec("windows-1251");
  edtRNM->setText(dec(QByteArray::fromStdString(rnm)));
}

void TfmRNM::btnGetSerialClick() {
  TDriver& d = Driver();
  Check(d.ReadSerialNumber());
  edtSerial->setText(QString::fromStdString(d.SerialNumber()));
}
