#pragma once
// TfmBeforeCloseFN: the cashier who closes the FN's archive, written to the register.

#include "untPages.h"

class QLineEdit;

class TfmBeforeCloseFN : public TParamPage {
  Q_OBJECT
 public:
  explicit TfmBeforeCloseFN(QWidget* parent = nullptr);
  void Next() override;
  void ClearEntries() override;

 private:
  QLineEdit* edtCashier;
};
