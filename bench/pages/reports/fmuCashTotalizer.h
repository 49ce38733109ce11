#pragma once
// TfmCashTotalizer ("Денежные регистры"): every cash register, or every extended (K)
// register, into the memo; the registers' sync with the FN counters.

#include "untRegisterList.h"

class TfmCashTotalizer : public TRegisterListPage {
  Q_OBJECT
 public:
  explicit TfmCashTotalizer(QWidget* parent = nullptr);
  void btnReadAllClick();
  void btnReadExCashRegClick();
  void btnReadFNCountersClick();

  // Extended registers that hold a count rather than an amount.
  static bool IsCountRegister(int Number);

 private:
  void AddAllRegisters();
  void AddExRegisters();
};
