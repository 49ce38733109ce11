/*
 * Provides a page that sends the authorization key typed into the masked field to the driver, for
 * writing or rewriting, and resets that key. Write and rewrite both set the driver's key property
 * from the field before calling it. They clear the field only when the call answers 0, so a
 * rejected key stays for correction. Reset sends no key at all.
 */
#include "fmuAuthKey.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "LangUtils.h"
#include "untDriver.h"
#include "untPageControls.h"

TfmAuthKey::TfmAuthKey(QWidget* parent) : TPage(parent, "fmAuthKey", "Авторизация") {
  // The key is masked and never stored with the other inputs.
  edtAuthKey = PasswordEdit("edtAuthKey", "AuthKey");
  btnWriteAuthKey = ActionButton("btnWriteAuthKey", "Записать ключ авторизации", "WriteAuthKey",
                                 &TfmAuthKey::btnWriteAuthKeyClick);
  btnRewriteAuthKey = ActionButton("btnRewriteAuthKey", "Перезаписать ключ авторизации", "RewriteAuthKey",
                                   &TfmAuthKey::btnRewriteAuthKeyClick);
  btnResetAuthKey =
      ActionButton("btnResetAuthKey", "Сбросить ключ авторизации", "ResetAuthKey", &TfmAuthKey::btnResetAuthKeyClick);

  auto* grid = new QGridLayout(this);
  int row = 0;
  AddRow(grid, row, "Ключ авторизации (HEX, 16 байт):", edtAuthKey);
  // The buttons sit in the input column, one row each, with no label.
  for (QPushButton* b : {btnWriteAuthKey, btnRewriteAuthKey, btnResetAuthKey}) AddRow(grid, row, nullptr, b);
  grid->setColumnStretch(1, 1);
  // The stretch on the row after the last button keeps the controls packed at the top.
  grid->setRowStretch(row, 1);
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
