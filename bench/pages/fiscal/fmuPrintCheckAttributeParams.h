#pragma once
// TfmPrintCheckAttributeParams ("Печать реквизитов"): the device's mask of printed
// requisites (table 17, row 1, field 12), one check box per bit.

#include "untMaskPage.h"

class TfmPrintCheckAttributeParams : public TMaskPage {
  Q_OBJECT
 public:
  explicit TfmPrintCheckAttributeParams(QWidget* parent = nullptr);
};
