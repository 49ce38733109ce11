#pragma once
// TfmSelectNetType: which network links the register to the OFD.

#include "untPages.h"

class QListWidget;

class TfmSelectNetType : public TParamPage {
  Q_OBJECT
 public:
  explicit TfmSelectNetType(QWidget* parent = nullptr);
  void FormShow() override;
  void Next() override;

 private:
  QListWidget* listBox;
};
