// Registers and non-clearable sums: GetOperationReg, GetCashReg, GetCashRegEx,
// FNGetNonClearableSumm, FNGetNonClearableSummEx.
#include "Registers.h"

#include "../Behaviours.h"
#include "../Emulator.h"

namespace zentor {

namespace {

// Builds the default register set: operation registers 0 to 199, ordinary cash registers 0 to 255
// and extended ones 4096 to 4490 as map entries, and zeroed extended non-clearable sums for
// receipt types 1 to 5.
void fill(DeviceRegisters& r) {
  r.operation.resize(200);
  for (size_t n = 0; n < r.operation.size(); ++n)
    r.operation[n].name = "Операционный регистр " + std::to_string(n);
  for (int n = 0; n < kCashRegisterCount; ++n) r.cash[n].name = "Денежный регистр " + std::to_string(n);
  for (int n = kFirstExCashRegister; n <= kLastExCashRegister; ++n)
    r.cash[n].name = "Денежный регистр (К) " + std::to_string(n);
  for (int type = 1; type <= 5; ++type) r.nonClearableEx[type] = {};
  static const char* kinds[] = {"продаж", "покупок", "возвратов продаж", "возвратов покупок"};
  // The shift registers are renamed after the generic loops so that their own names replace the
  // numbered ones; 144 to 147 lie inside the 200 operation registers.
  for (int k = 0; k < 4; ++k) {
    r.operation[static_cast<size_t>(kShiftReceiptCount + k)].name = std::string("Количество чеков ") + kinds[k] + " в смене";
    r.cash[kShiftReceiptSum + k].name = std::string("Сумма ") + kinds[k] + " в смене";
  }
  r.operation[kShiftCashInCount].name = "Количество внесений в смене";
  r.operation[kShiftCashOutCount].name = "Количество выплат в смене";
  r.cash[kCashInDrawer].name = "Наличность в кассе";
  r.cash[kShiftCashInSum].name = "Сумма внесений в смене";
  r.cash[kShiftCashOutSum].name = "Сумма выплат в смене";
}

// The FN's operation types against the older receipt kinds.
int kindOf(int fnOperationType) {
  // FN type 1 maps to kind 0 (sales), 2 to kind 2 (sale returns), 3 to kind 1 (buys) and 4 to kind
  // 3 (buy returns). The & 3 keeps any other type inside the table, so type 5 reads as kind 0.
  static const int kinds[] = {0, 2, 1, 3};
  return kinds[(fnOperationType - 1) & 3];
}

int readCash(CallContext& c, int first, int last, const char* nameProperty) {
  const int n = c.getInt("RegisterNumber");
  const auto& cash = readRegisters(*c.device()).cash;
  auto it = cash.find(n);
  // A number outside the method's range is refused even if the map holds it, so GetCashReg cannot
  // reach an extended register and GetCashRegEx cannot reach an ordinary one.
  if (n < first || n > last || it == cash.end()) return kBadParam;
  c.setStr(nameProperty, it->second.name);
  c.set<PropType::Currency>("ContentsOfCashRegister", it->second.content);
  return kOk;
}

}  // namespace

// For example, type 3 (expense) gives kind 1, so operation register 145 gains one, cash register
// 194 gains the total and nonClearable[2] gains the total too.
void countReceipt(Device& d, int fnOperationType, Currency total) {
  DeviceRegisters& r = deviceRegisters(d);
  const int kind = kindOf(fnOperationType);
  ++r.operation[static_cast<size_t>(kShiftReceiptCount + kind)].content;
  r.cash[kShiftReceiptSum + kind].content.raw += total.raw;
  // The non-clearable sums stay in FN order, indexed by type minus one, while the shift registers
  // use the older kind order.
  r.nonClearable[static_cast<size_t>((fnOperationType - 1) & 3)].raw += total.raw;
}

void countCashMove(Device& d, bool in, Currency sum) {
  DeviceRegisters& r = deviceRegisters(d);
  ++r.operation[in ? kShiftCashInCount : kShiftCashOutCount].content;
  r.cash[in ? kShiftCashInSum : kShiftCashOutSum].content.raw += sum.raw;
}

// at() cannot throw here because fill always creates register 241.
Currency cashInDrawer(Device& d) { return readRegisters(d).cash.at(kCashInDrawer).content; }

// raw may be negative for cash taken out.
void addCashInDrawer(Device& d, int64_t raw) { deviceRegisters(d).cash[kCashInDrawer].content.raw += raw; }

void clearShiftRegisters(Device& d) {
  DeviceRegisters& r = deviceRegisters(d);
  for (int k = 0; k < 4; ++k) {
    r.operation[static_cast<size_t>(kShiftReceiptCount + k)].content = 0;
    r.cash[kShiftReceiptSum + k].content = {};
  }
  r.operation[kShiftCashInCount].content = r.operation[kShiftCashOutCount].content = 0;
  r.cash[kShiftCashInSum].content = r.cash[kShiftCashOutSum].content = {};
}

// Fills lazily on the first access, so every caller sees the full default set whatever order the
// behaviours run in.
DeviceRegisters& deviceRegisters(Device& d) {
  DeviceRegisters& r = d.state<DeviceRegisters>();
  if (!r.filled) {
    fill(r);
    r.filled = true;
  }
  return r;
}

const DeviceRegisters& readRegisters(Device& d) {
  // peek reads an already filled set without going through state<>; only when the set is absent or
  // unfilled does the call fall back to deviceRegisters to create and fill it.
  const DeviceRegisters* r = d.peek<DeviceRegisters>();
  return r && r->filled ? *r : deviceRegisters(d);
}

void registerRegisterBehaviours(World& w) {
  w.addBehaviour("GetOperationReg", [](CallContext& c) {
    const auto& regs = readRegisters(*c.device()).operation;
    const int n = c.getInt("RegisterNumber");
    // Any number past 199 or below 0 ends a walk with kEndOfRegisters. The casts give every return
    // in the lambda the same deduced type, int.
    if (n < 0 || n >= static_cast<int>(regs.size())) return static_cast<int>(kEndOfRegisters);
    c.setStr("NameOperationReg", regs[static_cast<size_t>(n)].name);
    c.setInt("ContentsOfOperationRegister", regs[static_cast<size_t>(n)].content);
    return static_cast<int>(kOk);
  });
  w.addBehaviour("GetCashReg",
                 [](CallContext& c) { return readCash(c, 0, kCashRegisterCount - 1, "NameCashReg"); });
  w.addBehaviour("GetCashRegEx", [](CallContext& c) {
    return readCash(c, kFirstExCashRegister, kLastExCashRegister, "NameCashRegEx");
  });
  w.addBehaviour("FNGetNonClearableSumm", [](CallContext& c) {
    const auto& sums = readRegisters(*c.device()).nonClearable;
    // Summ1 to Summ4 carry nonClearable[0] to [3] in FN type order.
    for (int i = 0; i < 4; ++i) c.set<PropType::Currency>("Summ" + std::to_string(i + 1), sums[static_cast<size_t>(i)]);
    return kOk;
  });
  w.addBehaviour("FNGetNonClearableSummEx", [](CallContext& c) {
    const auto& ex = readRegisters(*c.device()).nonClearableEx;
    auto it = ex.find(c.getInt("CheckType"));
    // Only CheckType 1 to 5 exist, because fill creates just those keys.
    if (it == ex.end()) return static_cast<int>(kBadParam);
    for (int i = 0; i < 16; ++i)
      c.set<PropType::Currency>("Summ" + std::to_string(i + 1), it->second[static_cast<size_t>(i)]);
    return static_cast<int>(kOk);
  });
}

}  // namespace zentor
