#pragma once
// TfmUserParams: the user, the cashier and the place where the register is used.

#include "untFedEdit.h"
#include "untPages.h"

class QLineEdit;

class TfmUserParams : public TParamPage {
  Q_OBJECT
 public:
  explicit TfmUserParams(QWidget* parent = nullptr);
  void FormShow() override;
  void Next() override;
  void ClearEntries() override;

 private:
  void FillUserParams();
  void ValidateUserParams();
  void CheckTextsFit();
  void StoreUserParams();

  QLineEdit* edtUser;
  QLineEdit* edtOperator;
  QLineEdit* edtAddress;
  QLineEdit* edtPaymentPlace;
  QLineEdit* edtSenderEmail;
  QLineEdit* edtCashierINN;
  TFedEdit FSenderEmail;
};
