#pragma once
// TfmMinimizeEF ("Минимизация ЭФ"): the mask of optional fiscal data tags that the register
// leaves out of the electronic form (table 17, row 1, field 28), one check box per bit.

#include "untMaskPage.h"

class TfmMinimizeEF : public TMaskPage {
  Q_OBJECT
 public:
  explicit TfmMinimizeEF(QWidget* parent = nullptr);
};
