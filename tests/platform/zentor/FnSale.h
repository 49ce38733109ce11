#pragma once
// An FN receipt of the simplest kind, as the register's tests and the store program sell
// it: one piece of one position, paid in full, closed in cash (and by card). No GoogleTest
// here, so a program of its own may use it too.

#include <optional>
#include <string>

#include "Zentor.h"

// The properties of one position: one piece of `name` at `price`, goods paid in full;
// check type 1 is income.
inline void setFnPosition(zentor::TZentor& d, const std::string& name, zentor::Currency price, int checkType = 1) {
  d.setCheckType(checkType);
  d.setPaymentTypeSign(4);
  d.setPaymentItemSign(1);
  d.setStringForPrinting(name);
  d.setPrice(price);
  d.setQuantity(1);
  d.setSumm1Enabled(false);
}

// Registers the position; the driver's result code.
inline int fnPosition(zentor::TZentor& d, const std::string& name, zentor::Currency price, int checkType = 1) {
  setFnPosition(d, name, price, checkType);
  return d.FNOperation();
}

// Closes the receipt, paid `cash` in cash and `card` by card (left as it is when not given).
inline int fnCloseCash(zentor::TZentor& d, zentor::Currency cash, std::optional<zentor::Currency> card = {}) {
  d.setSumm1(cash);
  if (card) d.setSumm2(*card);
  d.setTaxType(1);
  d.setStringForPrinting("");
  return d.FNCloseCheckEx();
}
