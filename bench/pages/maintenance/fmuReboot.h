#pragma once
// TfmReboot ("Перезагрузка"): restarts the register.

#include "untPages.h"

class QPushButton;

class TfmReboot : public TPage {
  Q_OBJECT
 public:
  explicit TfmReboot(QWidget* parent = nullptr);

  void btnRebootClick();

 private:
  QPushButton* btnReboot;
};
