#pragma once
// TfmConnection ("Связь"): the driver's link parameters, opening and closing the link,
// the exchange parameters stored in the device, and the waits for the device.

#include <cstdint>

#include "untPages.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QSpinBox;

namespace zentor {
class TZentor;
}

class TfmConnection : public TPage {
  Q_OBJECT
 public:
  explicit TfmConnection(QWidget* parent = nullptr);

  void Initialize() override;
  void UpdatePage() override;

  void btnConnectClick();
  void btnDisconnectClick();
  void btnGetExchangeParamClick();
  void btnSetExchangeParamClick();
  void chkConnectedClick();
  void btnWaitConnectionClick();
  void btnWaitForPrintingClick();
  void btnWaitForCheckCloseClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void cbPortNumberChange();
  void seTCPPortCodeChange(int Value);
  int PortNumber() const;
  // The TCP port a code shown stands for: the driver's own port while the code is still
  // its code (one byte holds few ports: 7778 has the code of 4146), else the port the code
  // decodes to. What the page shows and what its buttons write.
  static uint16_t TCPPortOfCode(int Code);
  // The driver's port and its code, also when the code is the one already shown.
  void ShowTCPPort(int Port);
  // The waits: ConnectionTimeout, then the method, which runs on FWaiter while the window
  // works; closing the window ends the action at once.
  void Wait(int (zentor::TZentor::*Method)());

  void CreateInputs();
  void CreateButtons();
  void CreateLayout();

  QLabel* lblCOMNumber;
  QComboBox* cbCOMNumber;
  QLabel* lblBaudRate;
  QComboBox* cbBaudRate;
  QLabel* lblTimeout;
  QSpinBox* seTimeout;
  QLabel* lblPortNumber;
  QComboBox* cbPortNumber;
  QLabel* lblTCPPortCode;
  QSpinBox* seTCPPortCode;
  QLabel* lblTCPPortReal;
  QLineEdit* edtTCPPortReal;
  QCheckBox* chkConnected;
  QLabel* lblConnectionTimeout;
  QSpinBox* seConnectionTimeout;
  QPushButton* btnConnect;
  QPushButton* btnDisconnect;
  QPushButton* btnGetExchangeParam;
  QPushButton* btnSetExchangeParam;
  QPushButton* btnWaitConnection;
  QPushButton* btnWaitForPrinting;
  QPushButton* btnWaitForCheckClose;
  // Last: the page waits for its call when it goes.
  TPageWorker FWaiter{this};
};
