#pragma once
// TfmPrintServer ("Сервер печати"): the driver's print server: connect to it on a named
// computer, lock and unlock serial ports there, and create or free the driver object.

#include "untPages.h"

class QComboBox;
class QLineEdit;

class TfmPrintServer : public TPage {
  Q_OBJECT
 public:
  explicit TfmPrintServer(QWidget* parent = nullptr);

  void Initialize() override;

  void btnServerConnectClick();
  void btnServerDisconnectClick();
  void btnLockPortClick();
  void btnUnlockPortClick();
  void btnAdminUnlockPortClick();
  void btnAdminUnlockPortsClick();
  void btnComputerNameClick();
  void btnCreateDriverClick();
  void btnDeleteDriverClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* edtComputerName;
  QComboBox* cbCOMNumber;
};

