#pragma once
// TfmRegParamsQ7: the cashier, the FFD version, the marking server of FFD 1.2 and the
// reasons of a customer registration.

#include "untFedEdit.h"
#include "untPages.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfmRegParamsQ7 : public TParamPage {
  Q_OBJECT
 public:
  explicit TfmRegParamsQ7(QWidget* parent = nullptr);
  void FormShow() override;
  void Next() override;
  void ClearEntries() override;

 private:
  // The marking server and port are asked for FFD 1.2 only.
  void EnableMarkingServer();

  QLineEdit* edtCashierName;
  QLineEdit* edtCashierPosition;
  QLineEdit* edtCashierINN;
  QLineEdit* edtFNSSite;
  QLineEdit* edtSenderEmail;
  QComboBox* cbbFFD;
  QLineEdit* edtServerKM;
  QLineEdit* edtPortKM;
  QComboBox* cbbReasonCode;
  QLabel* lblReasonCodexEx;
  QLineEdit* edtReasonCodes;
  QPushButton* btnSelectReasonCodes;
  // The marking server as the parameter file's page gives it (the register's).
  TFedEdit FServerKM, FPortKM;
};
