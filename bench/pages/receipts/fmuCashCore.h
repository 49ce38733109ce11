#pragma once
// TfmCashCore ("CashCore"): asks the driver for the text of a cash-core error code.

#include "untPages.h"

class QLineEdit;
class QPushButton;
class QSpinBox;

class TfmCashCore : public TPage {
  Q_OBJECT
 public:
  explicit TfmCashCore(QWidget* parent = nullptr);

  void btnOpenDrawerClick();

 private:
  QSpinBox* edtErrorCode;
  QLineEdit* edtErrorDescription;
  QPushButton* btnOpenDrawer;
};
