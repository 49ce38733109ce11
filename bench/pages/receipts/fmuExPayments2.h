#pragma once
// Sums 5 to 16 of the legacy receipt page (sum 16 sits in the edit edtSumm17).

#include "fmuExPayments.h"

class TfmExPayments2 : public TExPaymentsForm {
  Q_OBJECT
 public:
  explicit TfmExPayments2(QWidget* parent = nullptr);
};

extern TfmExPayments2* fmExPayments2;
