#pragma once
// TfmMinimizeEF ("Минимизация ЭФ"): the mask of optional fiscal data tags that the register
// leaves out of the electronic form (table 17, row 1, field 28), one check box per bit.

#include <cstdint>

#include "untPages.h"

class QLineEdit;

class TfmMinimizeEF : public TPage {
  Q_OBJECT
 public:
  explicit TfmMinimizeEF(QWidget* parent = nullptr);

  void btnReadValueClick();
  void btnWriteValueClick();

  // The checked boxes' bits, with the bits no box shows kept as last read.
  uint32_t GetValue() const;
  // Shows Value and checks the boxes of its bits, without recomputing it from them.
  void SetValue(uint32_t Value);

 private:
  QLineEdit* edtValue;
  uint32_t FBoxBits = 0;    // the bits the boxes stand for
  uint32_t FOtherBits = 0;  // the rest of the last value read
};
