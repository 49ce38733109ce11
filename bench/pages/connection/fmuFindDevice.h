#pragma once
// TfmFindDevice ("Поиск устройства"): the driver's search for the device on the serial
// ports, and where it answered.

#include "untPages.h"

class QPlainTextEdit;
class QPushButton;

class TfmFindDevice : public TPage {
  Q_OBJECT
 public:
  explicit TfmFindDevice(QWidget* parent = nullptr);

  void btnReadClick();

 private:
  QPlainTextEdit* Memo;
  QPushButton* btnRead;
};
