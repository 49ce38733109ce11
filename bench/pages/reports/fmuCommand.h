#pragma once
// TfmCommand ("Команда"): one raw device command typed as hex text and its raw answer,
// the scan of one-byte commands the register does not support, and the driver's ping.

#include "untPages.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfmCommand : public TPage {
  Q_OBJECT
 public:
  explicit TfmCommand(QWidget* parent = nullptr);

  void btnSendClick();
  void btnSupportedCommandsClick();
  void TntBitBtn1Click();

 private:
  QLineEdit* edtTxData;
  QLineEdit* edtRxData;
  QPlainTextEdit* memOut;
  QLineEdit* edtURL;
  QLineEdit* edtPingResult;
  QLineEdit* edtPingTime;
  QPushButton* btnSend;
  QPushButton* btnSupportedCommands;
  QPushButton* TntBitBtn1;
};
