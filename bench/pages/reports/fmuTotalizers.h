#pragma once
// TfmTotalizers ("Регистры"): one operation, cash or extended cash register by number.

#include "untPages.h"

class QLineEdit;
class QPushButton;
class QSpinBox;

class TfmTotalizers : public TPage {
  Q_OBJECT
 public:
  explicit TfmTotalizers(QWidget* parent = nullptr);

  void btnGetOperationRegClick();
  void btnGetCashRegClick();
  void btnGetCashRegExClick();

 private:
  void ShowRegister(int ResultCode, const std::string& Name, const std::string& Content);

  QSpinBox* seRegisterNumber;
  QLineEdit* edtRegName;
  QLineEdit* edtRegContent;
};
