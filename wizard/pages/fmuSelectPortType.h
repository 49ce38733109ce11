#pragma once
// TfmSelectPortType: serial port or TCP, and the system administrator's password.

#include "untPages.h"

class QLabel;
class QLineEdit;
class QListWidget;

class TfmSelectPortType : public TParamPage {
  Q_OBJECT
 public:
  explicit TfmSelectPortType(QWidget* parent = nullptr);
  void FormShow() override;
  void Next() override;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QListWidget* listBox;
  QLabel* lbl1;
  QLineEdit* edtSysAdminPassword;
};
