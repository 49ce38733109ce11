#pragma once
// TfmRegParamsQ7: the cashier, the FFD version and the reason of a customer registration.

#include "untPages.h"

class QComboBox;
class QLineEdit;

class TfmRegParamsQ7 : public TParamPage {
  Q_OBJECT
 public:
  explicit TfmRegParamsQ7(QWidget* parent = nullptr);
  void FormShow() override;
  void Next() override;

 private:
  QLineEdit* edtCashierName;
  QLineEdit* edtCashierPosition;
  QLineEdit* edtCashierINN;
  QLineEdit* edtFNSSite;
  QLineEdit* edtSenderEmail;
  QComboBox* cbbFFD;
  QComboBox* cbbReasonCode;
};
