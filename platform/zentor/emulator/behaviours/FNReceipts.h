#pragma once
// The FN receipt of the emulated register: positions with every property the FN
// command set writes and the tags sent for each of them, the close with sixteen
// payment sums and ten tax sums, correction receipts (opened, begun or built in one
// step), and the receipt's own requisites. A closed document takes the FN's next
// document number and is kept among the FN's documents (FiscalStorage::documents)
// with its tags; its lines go onto the paper record.

#include <optional>
#include <string>
#include <vector>

#include "ZentorTypes.h"
#include "Tags.h"

namespace zentor {

struct Device;

// Result code of a tag the register has no description of.
inline constexpr int kUnknownTag = 51;

// What an entry of the open receipt is. The older command set's stornos and its receipt-wide
// discounts and charges are kept as they come, among the positions, and applied to them when
// the FN's document is made: the entries only ever grow while the receipt is open.
inline constexpr int kFnPositionEntry = 0;
inline constexpr int kFnStornoEntry = 1;       // name, price, department, quantity and the sum taken off
inline constexpr int kFnAdjustmentEntry = 2;   // amount: a charge above zero, a discount below

struct FnPosition {
  int entry = kFnPositionEntry;
  int checkType = 0;  // 1 income, 2 return of income, 3 expense, 4 return of expense
  std::string name;
  Currency price;
  double quantity = 0;
  bool divisional = false;
  std::string numerator, denominator;
  Currency amount;
  int tax = 0;  // 1 .. 10
  bool taxValueEnabled = false;
  Currency taxValue;
  int paymentTypeSign = 0;
  int paymentItemSign = 0;
  int measureUnit = 0;
  int productAssignedStatus = 0;
  int department = 0;
  std::vector<TagRecord> tags;  // sent for this position (agent, supplier, industry data)
};

struct FnReceipt {
  bool correction = false;       // opened by FNOpenCheckCorrection
  bool correctionBegun = false;  // FNBeginCorrectionReceipt, until the build
  std::vector<FnPosition> positions;  // the entries, in the order they came
};

FnReceipt& fnReceipt(Device& d);

// The positions as they stand after the stornos among the entries; `adjustment` takes the
// net of the receipt-wide discounts and charges not yet spread over them.
std::vector<FnPosition> fnStandingPositions(const FnReceipt& r, Currency& adjustment);
// The sum a storno (name, price, department, quantity) takes off the open receipt: off the
// last standing position of its name, price and department that holds its quantity, its own
// sum `own`, or what is left of the position when it takes all its quantity. Nothing when no
// position can take it, or when none would be left to carry the receipt's discounts and charges.
std::optional<Currency> fnStornoSum(const FnReceipt& r, const FnPosition& storno, Currency own);
// The positions the FN's document holds: as they stand, with the receipt-wide discounts and
// charges and `extra` (a close's own) spread over them in proportion to their sums. False
// when they cannot be (no position to carry them, or more discount than the positions hold).
bool fnSettledPositions(const FnReceipt& r, Currency extra, std::vector<FnPosition>& positions);

// A quantity as the register takes it, packed as a driver packs it: rounded half away from
// zero to the register's decimals (3, or 6 where its status says increased quantity
// precision), from the decimal digits the value reads as. This one value is held, printed
// and priced.
double registerQuantity(Device& d, double quantity);
// A held quantity's sum at the price: exact, as a held quantity is whole millionths at
// either precision, and rounded once to kopecks half away from zero; nothing when the FN
// could not keep it.
std::optional<Currency> quantitySum(Currency price, double quantity);
// The quantity as printed, with the register's decimals.
std::string quantityText(Device& d, double quantity);

// What is paid (`cash` of it in cash) against the total: the payments cover it, and the
// change, what they exceed it by, comes out of the cash alone. kPaymentTooSmall, or
// kBadParam when the other payments alone exceed the total.
int checkPayments(Currency paid, Currency cash, Currency total, Currency& change);

class CallContext;
// Ends the open receipt as an FN receipt (operation type 1..4) holding the tags, the
// positions' and the tags sent among them. Answers its FN document number.
int fnStoreReceipt(CallContext& c, int operationType, Currency total, std::vector<TagRecord> tags);
// Positions as the FN keeps them.
std::vector<TagRecord> fnPositionTags(const std::vector<FnPosition>& positions);

// The register's description of a tag: its type, its largest length and its name;
// null for a tag it does not know.
struct FnTagInfo {
  int number;
  int type;
  int length;
  const char* description;
};
const FnTagInfo* fnTagInfo(int number);

}  // namespace zentor
