/*
 * Derives the values of generated test receipts from TTestReceiptParams and one shared TRandom.
 * Most per-receipt parameters go through ApplyValue: its mode picks the fixed value, a draw from
 * that parameter's own lambda, or GetCycleValue of the receipt number up to a bound. For several
 * parameters that bound is the fixed value itself. Every draw advances the same engine, so the
 * order of calls decides which values a given seed produces.
 */
#include "untTestReceipt.h"

#include <cmath>
#include <stdexcept>

#include "Translation.h"
#include "Utf8.h"

// With m = 3, n = 1, 2, 3, 4 gives 1, 2, 3, 1. An n of 0 gives 0, because C++ division truncates
// toward zero.
int GetCycleValue(int n, int m) {
  if (m < 1) throw std::runtime_error(Translate("Граница перебора значений должна быть больше 0"));
  return (n - 1) % m + 1;
}

int CheckTypeToOldType(int t) {
  switch (t) {
    case 2: return 2;
    case 3: return 1;
    case 4: return 3;
    default: return 0;
  }
}

// For example, n = 3 gives 4 (binary 100); n outside 1..8 gives 0, meaning no system.
uint8_t SetSNO(int n) { return n >= 1 && n <= 8 ? static_cast<uint8_t>(1u << (n - 1)) : 0; }

const std::vector<TItemSign>& ItemSigns() {
  static const std::vector<TItemSign> signs = {
      {"1. Товар", 1},
      {"2. Подакцизный товар", 2},
      {"3. Работа", 3},
      {"4. Услуга", 4},
      {"5. Ставка азартной игры", 5},
      {"6. Выигрыш азартной игры", 6},
      {"7. Лотерейный билет", 7},
      {"8. Выигрыш лотереи", 8},
      {"9. Предоставление РИД", 9},
      {"10. Платеж", 10},
      {"11. Агентское вознаграждение", 11},
      {"12. Выплата", 12},
      {"13. Иной предмет расчета", 13},
      {"14. Имущественное право", 14},
      {"15. Внереализационный доход", 15},
      {"16. Страховые взносы", 16},
      {"17. Торговый сбор", 17},
      {"18. Курортный сбор", 18},
      {"19. Залог", 19},
      {"20. Расход", 20},
      {"21. Взносы на ОПС ИП", 21},
      {"22. Взносы на ОПС", 22},
      {"23. Взносы на ОМС ИП", 23},
      {"24. Взносы на ОМС", 24},
      {"25. Взносы на ОСС", 25},
      {"26. Платеж казино", 26},
      {"27. Выдача ДС", 27},
      {"30. АТНМ", 30},
      {"31. АТМ", 31},
      {"32. ТНМ", 32},
      {"33. ТМ", 33},
  };
  return signs;
}

// A range of 0 or 1 answers 0 without drawing, so the engine does not advance.
int TRandom::Random(int range) {
  if (range <= 1) return 0;
  return std::uniform_int_distribution<int>(0, range - 1)(FEngine);
}

double TRandom::Fraction() { return std::uniform_real_distribution<double>(0.0, 1.0)(FEngine); }

int ApplyValue(int mode, int fixed, int receipt, int bound, const std::function<int()>& random) {
  switch (mode) {
    case atRandom: return random();
    case atCycle: return GetCycleValue(receipt, bound);
    default: return fixed;
  }
}

// A random count is 1..100, and a random operation count below is 1..20.
int TReceiptValues::ReceiptCount() { return P.RandomReceiptCount ? R.Random(100) + 1 : P.ReceiptCount; }

int TReceiptValues::OperationCount() { return P.RandomOperationCount ? R.Random(20) + 1 : P.OperationCount; }

int TReceiptValues::ReceiptType(int receipt) {
  // The cycle bound is the fixed type, so a fixed type of 4 cycles 1, 2, 3, 4.
  return ApplyValue(P.ReceiptTypeApplyType, P.ReceiptType, receipt, P.ReceiptType, [this] { return R.Random(3) + 1; });
}

zentor::Currency TReceiptValues::Price() {
  if (!P.RandomPrice) return P.Price;
  // The result runs from 1 to just under 1001 before scaling; for example, Fraction 0.5 gives 501,
  // and the raw value becomes 5010000.
  return zentor::Currency::fromRaw(std::llround((R.Fraction() * 1000 + 1) * 10000));
}

// A random quantity lies in [1, 11).
double TReceiptValues::Quantity() { return P.RandomQuantity ? R.Fraction() * 10 + 1 : P.Quantity; }

int TReceiptValues::Department(int receipt) {
  // A random department is 0..15, the only draw here that can give 0.
  return ApplyValue(P.DepartmentApplyType, P.Department, receipt, P.Department, [this] { return R.Random(16); });
}

int TReceiptValues::Tax(int receipt) {
  return ApplyValue(P.TaxApplyType, P.Tax, receipt, P.Tax, [this] { return R.Random(6) + 1; });
}

int TReceiptValues::ItemType(int receipt) {
  return ApplyValue(P.ItemTypeApplyType, P.ItemType, receipt, P.ItemType, [this] { return R.Random(7) + 1; });
}

int TReceiptValues::ItemSign(int receipt, int selectedSign) {
  const auto& signs = ItemSigns();
  switch (P.ItemSignApplyType) {
    case atRandom: return signs[static_cast<size_t>(R.Random(static_cast<int>(signs.size())))].Code;
    case atCycle: {
      // A selected index i cycles over the first i + 1 subjects; for example, i = 2 and receipt 4
      // give GetCycleValue(4, 3) = 1, so index 0 and code 1. An index past the list falls back to
      // the fixed subject.
      const size_t index = static_cast<size_t>(GetCycleValue(receipt, selectedSign + 1) - 1);
      return index < signs.size() ? signs[index].Code : P.ItemSign;
    }
    default: return P.ItemSign;
  }
}

int TReceiptValues::PaymentNumber(int receipt, int selectedPayment) {
  // The fixed payment is the selected index plus 1, so index 0 is payment 1. The cycle bound is
  // the fixed PaymentType, and a random draw is 1..16.
  return ApplyValue(P.PaymentApplyType, selectedPayment + 1, receipt, P.PaymentType, [this] { return R.Random(16) + 1; });
}

int TReceiptValues::TaxType(int receipt, int selectedSno) {
  switch (P.SNOApplyType) {
    // One of the six systems of the list, as the close takes one system.
    case atRandom: return SetSNO(R.Random(6) + 1);
    // For example, selected index 2 and receipt 5 give GetCycleValue(5, 3) = 2, so SetSNO(2) = 2.
    // The fixed value P.SNO is already a bit mask.
    case atCycle: return SetSNO(GetCycleValue(receipt, selectedSno + 1));
    default: return P.SNO;
  }
}

// The code is a random 0..1234567889 written in decimal without leading zeros, so its length
// varies.
std::string TReceiptValues::BarCode() { return std::to_string(R.Random(1234567890)); }

std::string TReceiptValues::PositionName(int item) const {
  const std::string name = P.PositionAddNumber ? std::to_string(item) + " " + P.PositionName : P.PositionName;
  // The number is added before the cut, so a long name loses its tail rather than its number.
  // utf8Prefix answers the byte length that substr takes as a count.
  return name.substr(0, utf8Prefix(name, 128));
}
