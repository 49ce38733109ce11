// The receipt on the register: items, discounts and charges, subtotal, closes,
// cancelling, cash in and out, the copy of the last document.
#include "Receipts.h"

#include <cmath>
#include <cstdio>

#include "../Behaviours.h"
#include "../Emulator.h"
#include "FNDocuments.h"
#include "FiscalStorage.h"
#include "FNReceipts.h"
#include "Money.h"
#include "Printing.h"
#include "Registers.h"
#include "Status.h"
#include "Tags.h"
#include "Wizard.h"

namespace zentor {

ReceiptState& receiptState(Device& d) { return d.state<ReceiptState>(); }

namespace {

constexpr int kModeShiftOpen = 2;
constexpr int kModeReceiptOpen = 8;

// The FN's operation type of an older receipt code (0 sale, 1 buy, 2 return of sale, 3
// return of buy).
int fnType(int olderCode) {
  static const int types[] = {1, 3, 2, 4};
  return types[olderCode & 3];
}

const char* receiptTypeTitle(int type) {
  static const char* titles[] = {"ПРОДАЖА", "ПОКУПКА", "ВОЗВРАТ ПРОДАЖИ", "ВОЗВРАТ ПОКУПКИ"};
  return titles[type & 3];
}

class Receipt {
 public:
  explicit Receipt(CallContext& c) : c_(c), d_(*c.device()), s_(receiptState(d_)) {}

  void line(const std::string& text) {
    printText(d_, text);
    s_.current.push_back(text);
  }
  void setMode(int mode) { d_.state<EcrStatus>().ecrMode = mode; }

  // Opens a receipt of the type, or checks that the open one is of that type.
  int ensureOpen(int type) { return ensureOpen(type, receiptTypeTitle(type)); }
  int ensureOpen(int type, const std::string& title) {
    if (s_.open) return s_.type == type ? kOk : kReceiptOpen;
    // The first receipt of the day opens the shift; the FN takes the receipt when it closes,
    // so a clock it would refuse is said now.
    if (const int rc = ensureShift()) return rc;
    if (const int rc = fnClockCheck(d_)) return rc;
    s_.open = true;
    s_.type = type;
    s_.total = {};
    s_.items = 0;
    s_.current.clear();
    fnReceipt(d_) = {};
    setMode(kModeReceiptOpen);
    line(title);
    return kOk;
  }

  // Whether the FN takes a document in this shift; nothing is opened yet.
  int shiftCheck() {
    if (d_.state<FiscalStorage>().status.lifeState != qx::kFnRegistered) return kFNWrongState;
    if (shiftOver24Hours(d_)) return kShiftOver24Hours;
    return kOk;
  }
  int ensureShift() {
    if (const int rc = shiftCheck()) return rc;
    return shiftOpen(d_) ? kOk : openShift(d_);
  }

  // The item's name is the FN position's name (tag 1030), as the register takes it.
  std::string itemName() const { return printedText(c_.getStr("StringForPrinting")); }
  // The quantity as the register holds it; 0 for one it refuses (nothing, or what rounds to it).
  double itemQuantity() const {
    const double q = c_.get<PropType::Double>("Quantity");
    return q > 0 && q <= 1e9 ? registerQuantity(d_, q) : 0;
  }
  bool validItem() const {
    const int dept = c_.getInt("Department");
    return itemQuantity() > 0 && c_.get<PropType::Currency>("Price").raw >= 0 && dept >= 0 && dept <= 16 &&
           fnTextFits(1030, itemName());
  }
  // The item's sum; nothing for one the FN could not keep.
  std::optional<Currency> itemAmount() const {
    return quantitySum(c_.get<PropType::Currency>("Price"), itemQuantity());
  }
  // The item as a position of the FN's receipt (or a storno's entry).
  FnPosition itemPosition(int type, Currency amount) const {
    FnPosition p;
    p.checkType = fnType(type);
    p.name = itemName();
    p.price = c_.get<PropType::Currency>("Price");
    p.quantity = itemQuantity();
    p.amount = amount;
    p.tax = c_.getInt("Tax1");
    p.paymentTypeSign = 4;  // full payment
    p.paymentItemSign = 1;  // goods
    p.department = c_.getInt("Department");
    return p;
  }

  // Adds an item to a receipt of the type, opening one when none is open.
  int addItem(int type) {
    if (!validItem()) return kBadParam;
    const std::optional<Currency> amount = itemAmount();
    const std::optional<Currency> total = amount ? addSums(s_.open ? s_.total : Currency{}, *amount) : std::nullopt;
    if (!total) return kBadParam;
    if (const int rc = ensureOpen(type)) return rc;
    printItem("", *amount);
    s_.total = *total;
    ++s_.items;
    fnReceipt(d_).positions.push_back(itemPosition(type, *amount));
    return kOk;
  }

  // Takes the item off a position of the open receipt (fnStornoSum).
  int storno() {
    if (!validItem()) return kBadParam;
    if (!s_.open) return kWrongMode;
    FnPosition entry = itemPosition(s_.type, {});
    entry.entry = kFnStornoEntry;
    const std::optional<Currency> own = itemAmount();
    const std::optional<Currency> sum = own ? fnStornoSum(fnReceipt(d_), entry, *own) : std::nullopt;
    if (!sum) return kBadParam;
    entry.amount = *sum;
    return change("СТОРНО", *sum, -1, std::move(entry));
  }
  // A discount (sign -1) or charge (+1) on the whole receipt, or the storno of one, spread
  // over its positions when the FN's document is made.
  int adjust(const char* title, Currency amount, int sign) {
    if (!s_.open) return kWrongMode;
    const std::optional<Currency> sum = wholeKopecks(amount);
    if (!sum || sum->raw < 0) return kBadParam;
    // Positions must be there to carry it.
    Currency adjustment;
    if (sum->raw != 0 && fnStandingPositions(fnReceipt(d_), adjustment).empty()) return kBadParam;
    FnPosition entry;
    entry.entry = kFnAdjustmentEntry;
    entry.checkType = fnType(s_.type);
    entry.amount = Currency::fromRaw(sign * sum->raw);
    return change(title, *sum, sign, std::move(entry));
  }
  // Takes an amount off the open receipt's total alone (an excise's storno).
  int takeOff(const char* title, Currency amount) {
    if (!s_.open) return kWrongMode;
    if (amount.raw < 0 || amount > s_.total) return kBadParam;
    line(std::string(title) + " =" + amountText(amount));
    s_.total.raw -= amount.raw;
    return kOk;
  }
  // Puts the sum on the open receipt's total (sign +1) or takes it off (-1), printing it, and
  // keeps the entry that changes its positions alike.
  int change(const char* title, Currency sum, int sign, FnPosition entry) {
    const std::optional<Currency> total = addSums(s_.total, Currency::fromRaw(sign * sum.raw));
    if (!total || total->raw < 0) return kBadParam;
    line(std::string(title) + " =" + amountText(sum));
    s_.total = *total;
    fnReceipt(d_).positions.push_back(std::move(entry));
    return kOk;
  }

  void printItem(const std::string& prefix, Currency amount) {
    const std::string name = itemName();
    if (!name.empty()) line(prefix + literalText(name));
    line(quantityText(d_, itemQuantity()) + " X " + amountText(c_.get<PropType::Currency>("Price")));
    line("=" + amountText(amount));
  }

  // Closes the open receipt with the payments Summ1 .. Summ<payments>.
  int close(int payments, Currency less, Currency more, bool oneTaxSystem) {
    if (!s_.open) return kWrongMode;
    if (const int rc = fnClockCheck(d_)) return rc;
    const double percent = c_.get<PropType::Double>("DiscountOnCheck");
    if (!(percent >= 0 && percent <= 99.99)) return kBadParam;
    if (oneTaxSystem) {
      const int sno = c_.getInt("TaxType");
      if (sno <= 0 || sno > 0x3F || (sno & (sno - 1)) != 0) return kBadParam;
    }
    // The percentage in hundredths, taken off as a sum is: exact, rounded once.
    const std::optional<Currency> discount = priceTimes(s_.total, std::llround(percent * 100), 10000);
    const std::optional<Currency> lessKopecks = wholeKopecks(less), moreKopecks = wholeKopecks(more);
    if (!discount || !lessKopecks || !moreKopecks) return kBadParam;
    // The close's own discounts and charges go onto the positions as the receipt's do.
    const Currency extra = Currency::fromRaw(moreKopecks->raw - lessKopecks->raw - discount->raw);
    const std::optional<Currency> closed = addSums(s_.total, extra);
    if (!closed || closed->raw < 0) return kBadParam;
    const Currency total = *closed;
    std::vector<FnPosition> positions;
    if (!fnSettledPositions(fnReceipt(d_), extra, positions)) return kBadParam;
    Currency paid;
    for (int n = 1; n <= payments; ++n) paid.raw += c_.get<PropType::Currency>("Summ" + std::to_string(n)).raw;
    const Currency cash = c_.get<PropType::Currency>("Summ1");
    Currency change;
    if (const int rc = checkPayments(paid, cash, total, change)) return rc;
    // Cash comes in on sales and returns of buys, and goes out on the other two.
    const bool cashIn = s_.type == 0 || s_.type == 3;
    const Currency cashPaid = Currency::fromRaw(cash.raw - change.raw);
    if (!cashIn && cashPaid > cashInDrawer(d_)) return kNotEnoughCash;

    const std::string text = c_.getStr("StringForPrinting");
    if (!text.empty()) line(text);
    line("ИТОГ =" + amountText(total));
    for (int n = 1; n <= payments; ++n) {
      const Currency sum = c_.get<PropType::Currency>("Summ" + std::to_string(n));
      if (sum.raw != 0) line((n == 1 ? std::string("НАЛИЧНЫМИ") : "ТИП ОПЛАТЫ " + std::to_string(n)) + " =" + amountText(sum));
    }
    if (change.raw != 0) line("СДАЧА =" + amountText(change));
    addCashInDrawer(d_, cashIn ? cashPaid.raw : -cashPaid.raw);
    c_.set<PropType::Currency>("Change", change);
    // The FN keeps the receipt: its positions, total and payments.
    std::vector<TagRecord> tags{fnByteTag(1054, fnType(s_.type)), fnAmountTag(1020, total)};
    for (TagRecord& t : fnPositionTags(positions)) tags.push_back(std::move(t));
    tags.push_back(fnAmountTag(1031, cashPaid));
    tags.push_back(fnAmountTag(1081, Currency::fromRaw(paid.raw - cash.raw)));
    fnStoreReceipt(c_, fnType(s_.type), total, std::move(tags));
    return kOk;
  }

  // Ends the document: cut, kept for the copy, the shift stays open.
  void finish() {
    d_.paper.emplace_back(kFullCutLine);
    s_.lastDocument = s_.current;
    s_.current.clear();
    s_.open = false;
    setMode(kModeShiftOpen);
  }

  int cancel() {
    if (!s_.open) return kWrongMode;
    // The tags sent for the document go with it.
    d_.state<FiscalTags>() = {};
    fnReceipt(d_) = {};
    d_.state<MarkingState>().accepted.clear();
    line("ЧЕК АННУЛИРОВАН");
    d_.paper.emplace_back(kFullCutLine);
    s_.current.clear();
    s_.open = false;
    setMode(kModeShiftOpen);
    return kOk;
  }

  int cashMove(bool in) {
    if (s_.open) return kReceiptOpen;
    const Currency sum = c_.get<PropType::Currency>("Summ1");
    if (sum.raw < 0) return kBadParam;
    if (const int rc = shiftCheck()) return rc;
    if (!in && sum > cashInDrawer(d_)) return kNotEnoughCash;
    if (const int rc = ensureShift()) return rc;
    s_.current.clear();
    // Not an FN document: the register's own number.
    const int number = takeRegisterDocumentNumber(d_);
    line(in ? "ВНЕСЕНИЕ" : "ВЫПЛАТА");
    line("=" + amountText(sum));
    line("ДОК. " + std::to_string(number));
    addCashInDrawer(d_, in ? sum.raw : -sum.raw);
    countCashMove(d_, in, sum);
    finish();
    c_.setInt("OpenDocumentNumber", number);
    return kOk;
  }

  ReceiptState& state() { return s_; }

 private:
  CallContext& c_;
  Device& d_;
  ReceiptState& s_;
};

void addItemMethod(World& w, const char* method, int type) {
  w.addBehaviour(method, [type](CallContext& c) -> int {
    return Receipt(c).addItem(type);
  });
}

void addCloseMethod(World& w, const char* method, int payments, bool bel = false) {
  w.addBehaviour(method, [payments, bel](CallContext& c) -> int {
    Receipt r(c);
    const Currency less = bel ? c.get<PropType::Currency>("DiscountValue") : Currency{};
    const Currency more = bel ? c.get<PropType::Currency>("ChargeValue") : Currency{};
    return r.close(payments, less, more, false);
  });
}

}  // namespace

int openReceipt(CallContext& c, int type, const std::string& title) { return Receipt(c).ensureOpen(type, title); }
void receiptLine(CallContext& c, const std::string& text) { Receipt(c).line(text); }
void finishReceipt(CallContext& c) { Receipt(c).finish(); }

void registerReceiptBehaviours(World& w) {
  w.addDescription(kReceiptOpen, "Открыт чек - операция невозможна");
  w.addDescription(kPaymentTooSmall, "Сумма оплаты меньше итога чека");
  w.addDescription(kNotEnoughCash, "Недостаточно наличности в кассе");
  w.addDescription(kWrongMode, "Команда не поддерживается в данном режиме");

  addItemMethod(w, "Sale", 0);
  addItemMethod(w, "SaleEx", 0);
  addItemMethod(w, "Buy", 1);
  addItemMethod(w, "ReturnSale", 2);
  addItemMethod(w, "ReturnBuy", 3);
  w.addBehaviour("Storno", [](CallContext& c) -> int { return Receipt(c).storno(); });
  const struct {
    const char* method;
    const char* title;
    int sign;
  } adjustments[] = {{"Discount", "СКИДКА", -1},
                     {"StornoCharge", "СТОРНО НАДБАВКИ", -1},
                     {"Charge", "НАДБАВКА", 1},
                     {"StornoDiscount", "СТОРНО СКИДКИ", 1}};
  for (const auto& a : adjustments)
    w.addBehaviour(a.method, [a](CallContext& c) -> int {
      return Receipt(c).adjust(a.title, c.get<PropType::Currency>("Summ1"), a.sign);
    });

  w.addBehaviour("OpenCheck", [](CallContext& c) -> int {
    const int type = c.getInt("CheckType");
    if (type < 0 || type > 3) return kBadParam;
    Receipt r(c);
    if (r.state().open) return kReceiptOpen;
    return r.ensureOpen(type);
  });
  w.addBehaviour("CheckSubTotal", [](CallContext& c) -> int {
    const ReceiptState& s = receiptState(*c.device());
    if (!s.open) return kWrongMode;
    c.set<PropType::Currency>("Summ1", s.total);
    return kOk;
  });

  addCloseMethod(w, "CloseCheck", 4);
  addCloseMethod(w, "CloseCheckEx", 16);
  addCloseMethod(w, "CloseCheckBel", 4, true);
  w.addBehaviour("CloseCheckWithKPK", [](CallContext& c) -> int {
    Receipt r(c);
    const int rc = r.close(4, {}, {}, false);
    if (rc == kOk) {
      char kpk[16];
      std::snprintf(kpk, sizeof kpk, "%010d", ++r.state().kpk);
      c.setStr("KPKStr", kpk);
    }
    return rc;
  });

  auto cancel = [](CallContext& c) -> int { return Receipt(c).cancel(); };
  w.addBehaviour("CancelCheck", cancel);
  w.addBehaviour("SysAdminCancelCheck", cancel);

  w.addBehaviour("CashIncome", [](CallContext& c) -> int { return Receipt(c).cashMove(true); });
  w.addBehaviour("CashOutcome", [](CallContext& c) -> int { return Receipt(c).cashMove(false); });

  w.addBehaviour("RepeatDocument", [](CallContext& c) -> int {
    Device& d = *c.device();
    const ReceiptState& s = receiptState(d);
    if (s.lastDocument.empty()) return kWrongMode;
    printText(d, "КОПИЯ");
    for (const auto& l : s.lastDocument) printText(d, l);
    d.paper.emplace_back(kFullCutLine);
    return kOk;
  });

  // Operation types 0 .. 3 register an item of that receipt type, 16 .. 19 take one off.
  w.addBehaviour("ExcisableOperation", [](CallContext& c) -> int {
    const int op = c.getInt("OperationType");
    if (!((op >= 0 && op <= 3) || (op >= 16 && op <= 19))) return kBadParam;
    Receipt r(c);
    const Currency price = c.get<PropType::Currency>("Price");
    if (price.raw < 0) return kBadParam;
    const std::optional<Currency> rounded = wholeKopecks(price);
    if (!rounded) return kBadParam;
    const Currency amount = *rounded;
    if (op >= 16) {
      if (r.state().open && r.state().type != (op & 3)) return kReceiptOpen;
      return r.takeOff("СТОРНО АКЦИЗ", amount);
    }
    const std::optional<Currency> total = addSums(r.state().open ? r.state().total : Currency{}, amount);
    if (!total) return kBadParam;
    if (const int rc = r.ensureOpen(op)) return rc;
    r.line(c.getStr("StringForPrinting"));
    r.line("АКЦИЗ " + std::to_string(c.getInt("ExciseCode")) + " ШК " + c.getStr("BarCode"));
    r.line("=" + amountText(amount));
    r.state().total = *total;
    return kOk;
  });
}

}  // namespace zentor
