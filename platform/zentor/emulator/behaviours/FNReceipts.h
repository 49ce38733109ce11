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

struct FnPosition {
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
  std::vector<FnPosition> positions;
};

FnReceipt& fnReceipt(Device& d);

// A quantity as the register takes it, packed as a driver packs it: rounded half away from
// zero to the register's decimals (3, or 6 where its status says increased quantity
// precision), from the decimal digits the value reads as. This one value is held, printed
// and priced.
double registerQuantity(Device& d, double quantity);
// The register's quantity decimals: 3, or 6 with increased quantity precision.
int quantityDecimals(Device& d);
// A held quantity's sum at the price: exact, rounded once to kopecks half away from zero;
// nothing when the FN could not keep it.
std::optional<Currency> quantitySum(Device& d, Currency price, double quantity);
// The quantity as printed, with the register's decimals.
std::string quantityText(Device& d, double quantity);

class CallContext;
// Ends the open receipt as an FN receipt (operation type 1..4) holding the tags, the
// positions' and the tags sent among them. Answers its FN document number.
int fnStoreReceipt(CallContext& c, int operationType, Currency total, std::vector<TagRecord> tags);
// The positions of the open receipt as the FN keeps them.
std::vector<TagRecord> fnPositionTags(Device& d);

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
