#include "fmuAuthKey.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "LangUtils.h"
#include "untDriver.h"
#include "untPageControls.h"

TfmAuthKey::TfmAuthKey(QWidget* parent) : TPage(parent) {
  setObjectName("fmAuthKey");
  setWindowTitle(GetRes("Авторизация"));

  // The key is masked and never stored with the other inputs.
  edtAuthKey = Named(new QLineEdit, "edtAuthKey", "AuthKey");
  edtAuthKey->setEchoMode(QLineEdit::Password);
  edtAuthKey->setProperty("tag", 1000);

  btnWriteAuthKey =
      Named(new QPushButton(GetRes("Записать ключ авторизации")), "btnWriteAuthKey", "WriteAuthKey");
  btnRewriteAuthKey =
      Named(new QPushButton(GetRes("Перезаписать ключ авторизации")), "btnRewriteAuthKey", "RewriteAuthKey");
  btnResetAuthKey = Named(new QPushButton(GetRes("Сбросить ключ авторизации")), "btnResetAuthKey", "ResetAuthKey");

  auto* label = new QLabel(GetRes("Ключ авторизации (HEX, 16 байт):"));
  label->setBuddy(edtAuthKey);
  auto* grid = new QGridLayout(this);
  grid->addWidget(label, 0, 0);
  grid->addWidget(edtAuthKey, 0, 1);
  grid->addWidget(btnWriteAuthKey, 1, 1);
  grid->addWidget(btnRewriteAuthKey, 2, 1);
  grid->addWidget(btnResetAuthKey, 3, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(4, 1);

  ConnectAction(btnWriteAuthKey, &TfmAuthKey::btnWriteAuthKeyClick);
  ConnectAction(btnRewriteAuthKey, &TfmAuthKey::btnRewriteAuthKeyClick);
  ConnectAction(btnResetAuthKey, &TfmAuthKey::btnResetAuthKeyClick);
}

void TfmAuthKey::btnWriteAuthKeyClick() {
  TDriver& d = Driver();
  d.setAuthKey(edtAuthKey->text().toStdString());
  // Written keys are not shown again.
  if (d.WriteAuthKey() == 0) edtAuthKey->clear();
}

void TfmAuthKey::btnRewriteAuthKeyClick() {
  TDriver& d = Driver();
  d.setAuthKey(edtAuthKey->text().toStdString());
  if (d.RewriteAuthKey() == 0) edtAuthKey->clear();
}

void TfmAuthKey::btnResetAuthKeyClick() { Driver().ResetAuthKey(); }
