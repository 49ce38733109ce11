#pragma once
// TfmPrintCheckAttributeParams ("Печать реквизитов"): the device's mask of printed
// requisites (table 17, row 1, field 12), one check box per bit.

#include <cstdint>

#include "untPages.h"

class QLineEdit;

class TfmPrintCheckAttributeParams : public TPage {
  Q_OBJECT
 public:
  explicit TfmPrintCheckAttributeParams(QWidget* parent = nullptr);

  void btnReadValueClick();
  void btnWriteValueClick();

  // The checked boxes' bits, with the bits no box shows kept as last read.
  uint32_t GetValue() const;
  // Shows Value and checks the boxes of its bits, without recomputing it from them.
  void SetValue(uint32_t Value);

 private:
  QLineEdit* edtValue;
  uint32_t FBoxBits = 0;   // the bits the boxes stand for
  uint32_t FOtherBits = 0;  // the rest of the last value read
};
