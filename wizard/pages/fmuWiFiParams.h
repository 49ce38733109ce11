#pragma once
// TfmWiFiParams: the register's WiFi access point, password, address and TCP port.

#include "untNetParamsPage.h"

class QLineEdit;

class TfmWiFiParams : public TNetParamsPage {
  Q_OBJECT
 public:
  explicit TfmWiFiParams(QWidget* parent = nullptr);
  void FormShow() override;
  void Next() override;

 private:
  QLineEdit* edtWiFiSSID;
  QLineEdit* edtWiFiPass;
};
