#pragma once
// TfmRNM ("РНМ"): the registration number of a register from its ordinal number, the
// user's INN and the register's serial number; the serial can be read from the register.

#include "untPages.h"

class QLineEdit;
class QPushButton;

class TfmRNM : public TPage {
  Q_OBJECT
 public:
  explicit TfmRNM(QWidget* parent = nullptr);

  void btnOpenDrawerClick();
  void btnGetSerialClick();

 private:
  QLineEdit* edtNumber;
  QLineEdit* edtINN;
  QLineEdit* edtSerial;
  QLineEdit* edtRNM;
  QPushButton* btnOpenDrawer;
  QPushButton* btnGetSerial;
};
