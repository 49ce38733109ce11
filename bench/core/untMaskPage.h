#pragma once
// A page over one integer field of a device table that holds a bit mask: the value in a
// read-only edit and one check box per bit the page knows. Bits without a box are kept
// from the last value read and written back unchanged, so a write never clears device
// settings the operator could not see.

#include <cstdint>

#include "untPages.h"

class QCheckBox;
class QLineEdit;

class TMaskPage : public TPage {
  Q_OBJECT
 public:
  TMaskPage(QWidget* parent, const char* Name, const char* Title, int Table, int Row, int Field);

  void btnReadValueClick();
  void btnWriteValueClick();

  // The checked boxes' bits, with the bits no box shows kept as last read.
  uint32_t GetValue() const;
  // Shows Value and checks the boxes of its bits, without recomputing it from them.
  void SetValue(uint32_t Value);

 protected:
  // The box of Bit; a click by the user shows the value it makes.
  QCheckBox* BitBox(const char* Name, const char* Caption, int Bit);

  QLineEdit* edtValue = nullptr;  // made by the page, where its layout wants it

 private:
  const int FTable, FRow, FField;
  uint32_t FBoxBits = 0;    // the bits the boxes stand for
  uint32_t FOtherBits = 0;  // the rest of the last value read
};
