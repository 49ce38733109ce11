#pragma once
// The values of generated test receipts: each receipt parameter is fixed, random or
// cycled from 1 up to a bound, and item amounts and quantities are fixed or random.
// Qt-free; the pages only wire their controls to it.

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ZentorTypes.h"

// Value modes of the receipt parameters ("Точное значение", "Случайное значение",
// "Перебирать до").
enum TApplyType : int32_t { atFixed = 0, atRandom = 1, atCycle = 2 };

struct TTestReceiptParams {
  int32_t ReceiptType = 1;  // 1 income, 2 return of income, 3 expense, 4 return of expense
  int32_t Department = 0;
  int32_t DepartmentApplyType = atFixed;
  double Quantity = 1;
  bool RandomQuantity = false;
  zentor::Currency Price;
  bool RandomPrice = false;
  int32_t OperationCount = 1;
  bool RandomOperationCount = false;
  int32_t ReceiptCount = 1;
  bool RandomReceiptCount = false;
  bool CloseDay = false;
  int32_t DayCount = 1;
  bool UnlimitedDayCount = false;
  int32_t PaymentApplyType = atFixed;
  int32_t PaymentType = 1;  // 1 .. 16
  uint8_t SNO = 1;          // one bit per taxation system
  int32_t SNOApplyType = atFixed;
  std::string PositionName = "Товар";
  bool PositionAddNumber = true;
  int32_t Tax = 1;  // 1 .. 6
  int32_t TaxApplyType = atFixed;
  int32_t ReceiptTypeApplyType = atFixed;
  int32_t ItemType = 1;  // payment method 1 .. 7
  int32_t ItemSign = 1;  // subject code
  int32_t ItemTypeApplyType = atFixed;
  int32_t ItemSignApplyType = atFixed;
};

// Progress of a run.
struct TReceiptTestState {
  int32_t DayCount = 0;  // shifts done
  int32_t RecCount = 0;  // receipts printed
  int64_t StartTime = 0; // tick count of the start, in milliseconds
};

// (n - 1) mod m + 1: 1, 2, .., m, 1, 2, .. for n = 1, 2, ..; a bound below 1 raises an error.
int GetCycleValue(int n, int m);
// Receipt type 1, 2, 3, 4 as the older code 0, 2, 1, 3; anything else 0.
int CheckTypeToOldType(int t);
// The byte with only bit n - 1 set, for n = 1 .. 8.
uint8_t SetSNO(int n);

// Subjects of an item (list text, code); codes 28 and 29 do not occur.
struct TItemSign {
  const char* Text;
  int Code;
};
const std::vector<TItemSign>& ItemSigns();

// The run's random source: uniform, seeded once per run.
class TRandom {
 public:
  explicit TRandom(uint32_t seed = 0) : FEngine(seed) {}
  void Seed(uint32_t seed) { FEngine.seed(seed); }
  // 0 .. range - 1.
  int Random(int range);
  // [0, 1).
  double Fraction();

 private:
  std::mt19937 FEngine;
};

// The value of one parameter: fixed, a random one, or cycled by the receipt number up to Bound.
int ApplyValue(int mode, int fixed, int receipt, int bound, const std::function<int()>& random);

// The choices of one run. Selections of lists that the run reads as it goes (the fixed
// payment, the cycled taxation system and subject) come in as arguments; they hold still
// while it runs, as every input of a running loop does.
class TReceiptValues {
 public:
  TReceiptValues(const TTestReceiptParams& params, TRandom& random) : P(params), R(random) {}

  int ReceiptCount();
  int OperationCount();
  // Random types are 1 .. 3: the return of expense is never drawn.
  int ReceiptType(int receipt);
  zentor::Currency Price();
  double Quantity();
  int Department(int receipt);
  int Tax(int receipt);
  int ItemType(int receipt);
  // SelectedSign: the index of the selected subject; cycled codes run from the first up to it.
  int ItemSign(int receipt, int selectedSign);
  // SelectedPayment: the index of the selected payment type. Answers the payment number 1 .. 16.
  int PaymentNumber(int receipt, int selectedPayment);
  // SelectedSno: the index of the selected taxation system.
  int TaxType(int receipt, int selectedSno);
  std::string BarCode();
  // The item's name: its number and a blank before it when asked, cut to 128 characters.
  std::string PositionName(int item) const;

 private:
  const TTestReceiptParams& P;
  TRandom& R;
};
