#pragma once
// TfmWriteSerial ("Программирование"): writes the register's serial number, its decimal
// point position and its service-centre password.

#include "untPages.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class TfmWriteSerial : public TPage {
  Q_OBJECT
 public:
  explicit TfmWriteSerial(QWidget* parent = nullptr);

  void btnSetSerialNumberClick();
  void btnSetPointPositionClick();
  void btnSetSCPasswordClick();

 private:
  void CreateInputs();
  void CreateButtons();
  void CreateLayout();

  QLineEdit* edtSerialNumber;
  QComboBox* cbPointPosition;
  QLineEdit* edtSCPassword;
  QLineEdit* edtNewSCPassword;
  QPushButton* btnSetSerialNumber;
  QPushButton* btnSetPointPosition;
  QPushButton* btnSetSCPassword;
};
