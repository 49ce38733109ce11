#pragma once
// TfmAuthKey ("Авторизация"): writes, rewrites and resets the register's authorisation
// key of 16 bytes, typed as hex text.

#include "untPages.h"

class QLineEdit;
class QPushButton;

class TfmAuthKey : public TPage {
  Q_OBJECT
 public:
  explicit TfmAuthKey(QWidget* parent = nullptr);

  void btnWriteAuthKeyClick();
  void btnRewriteAuthKeyClick();
  void btnResetAuthKeyClick();

 private:
  QLineEdit* edtAuthKey;
  QPushButton* btnWriteAuthKey;
  QPushButton* btnRewriteAuthKey;
  QPushButton* btnResetAuthKey;
};
