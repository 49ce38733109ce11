#pragma once
// TfmFFD: the FFD version the register is registered with.

#include "untPages.h"

class QComboBox;

class TfmFFD : public TParamPage {
  Q_OBJECT
 public:
  explicit TfmFFD(QWidget* parent = nullptr);
  void FormShow() override;
  void Next() override;

 private:
  QComboBox* cbbFFD;
};
