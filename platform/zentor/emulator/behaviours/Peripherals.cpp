// Goods base, cash drawer, cash core, QR payment, presenter and print server.
#include "Peripherals.h"

#include "Status.h"
#include "TextPrinting.h"
#include "../Behaviours.h"
#include "../Emulator.h"

namespace zentor {

namespace {

// Goods codes run from 1 to this value.
constexpr int kMaxWareCode = 9999;
// Property names in the same order as Ware::regs: four receipt registers, then the same four for
// the session.
constexpr const char* kWareRegs[8] = {"RegSaleRec",     "RegBuyRec",     "RegSaleReturnRec",     "RegBuyReturnRec",
                                      "RegSaleSession", "RegBuySession", "RegSaleReturnSession", "RegBuyReturnSession"};
constexpr const char* kTaxes[4] = {"Tax1", "Tax2", "Tax3", "Tax4"};

// The code of a good the base can hold, or -1.
int wareCode(CallContext& c) {
  // Any code outside 1..9999 becomes -1. UpdateWare never stores -1, so ReadWare, RemoveWare and
  // GetWareBaseCashRegs then answer kBadParam.
  const int code = c.getInt("WareCode");
  return code >= 1 && code <= kMaxWareCode ? code : -1;
}

}  // namespace

void registerPeripheralBehaviours(World& w) {
  w.addBehaviour("ReadWare", [](CallContext& c) -> int {
    const int code = wareCode(c);
    auto& base = c.device()->state<WareBase>().wares;
    const auto it = base.find(code);
    if (it == base.end()) return kBadParam;
    c.setInt("Department", it->second.department);
    c.set<PropType::Currency>("Price", it->second.price);
    c.setStr("StringForPrinting", it->second.name);
    for (int i = 0; i < 4; ++i) c.setInt(kTaxes[i], it->second.taxes[i]);
    return kOk;
  });
  w.addBehaviour("UpdateWare", [](CallContext& c) -> int {
    const int code = wareCode(c);
    if (code < 0) return kBadParam;
    const int department = c.getInt("Department");
    const Currency price = c.get<PropType::Currency>("Price");
    // Departments 0..16 are accepted, and a negative price is refused.
    if (department < 0 || department > 16 || price.raw < 0) return kBadParam;
    int taxes[4];
    // All four taxes are checked before anything is written, so a bad tax leaves an existing ware
    // unchanged.
    for (int i = 0; i < 4; ++i) {
      taxes[i] = c.getInt(kTaxes[i]);
      if (taxes[i] < 0 || taxes[i] > 4) return kBadParam;
    }
    // operator[] creates a new ware with zero registers. For an existing ware its registers are
    // kept, and only the record fields are replaced.
    Ware& ware = c.device()->state<WareBase>().wares[code];
    ware.department = department;
    ware.price = price;
    ware.name = c.getStr("StringForPrinting");
    for (int i = 0; i < 4; ++i) ware.taxes[i] = taxes[i];
    return kOk;
  });
  w.addBehaviour("RemoveWare", [](CallContext& c) -> int {
    const int code = wareCode(c);
    // erase returns the count removed: 0 for an absent or out-of-range code gives kBadParam.
    return c.device()->state<WareBase>().wares.erase(code) ? kOk : kBadParam;
  });
  w.addBehaviour("GetWareBaseCashRegs", [](CallContext& c) -> int {
    const int code = wareCode(c);
    auto& base = c.device()->state<WareBase>().wares;
    const auto it = base.find(code);
    if (it == base.end()) return kBadParam;
    for (int i = 0; i < 8; ++i) c.set<PropType::Currency>(kWareRegs[i], it->second.regs[i]);
    return kOk;
  });
  w.addBehaviour("OpenDrawer", [](CallContext& c) -> int {
    const int number = c.getInt("DrawerNumber");
    CashDrawers& drawers = c.device()->state<CashDrawers>();
    // Drawers are numbered 0..count-1. The map starts each drawer's openings at 0 on its first
    // opening.
    if (number < 0 || number >= drawers.count) return kBadParam;
    ++drawers.openings[number];
    return kOk;
  });

  // The presenter of a kiosk printer: eject (0), hold (1) or eject and hold (2) the
  // receipt; the held receipt shows on the entry sensor, an ejected one on the exit.
  w.addBehaviour("OutputReceipt", [](CallContext& c) -> int {
    const int type = c.getInt("ReceiptOutputType");
    if (type < 0 || type > 2) return kBadParam;
    Presenter& p = c.device()->state<Presenter>();
    int& flags = c.device()->state<EcrStatus>().ecrFlags;
    // Both sensor bits are cleared before one is set. Type 1 shows on the entry sensor; types 0
    // and 2 show on the exit sensor.
    flags &= ~((1 << kPresenterIn) | (1 << kPresenterOut));
    flags |= type == 1 ? (1 << kPresenterIn) : (1 << kPresenterOut);
    // The outputs are recorded in call order for tests to check.
    p.outputs.push_back(type);
    return kOk;
  });
  w.addBehaviour("OpenScreen", [](CallContext& c) -> int {
    c.device()->state<Presenter>().screenOpen = true;
    return kOk;
  });
  w.addBehaviour("CloseScreen", [](CallContext& c) -> int {
    c.device()->state<Presenter>().screenOpen = false;
    return kOk;
  });

  // The driver's print server: a connection by computer name, and the administrator's
  // release of port locks that other objects hold.
  w.markLocal("ServerConnect");
  w.markLocal("ServerDisconnect");
  w.markLocal("AdminUnlockPort");
  w.markLocal("AdminUnlockPorts");
  w.addBehaviour("ServerConnect", [](CallContext& c) -> int {
    const std::string name = c.getStr("ComputerName");
    if (name.empty()) return kBadParam;
    // Keyed by driver object id, so a second ServerConnect from the same object replaces its
    // computer name.
    c.world.state<PrintServer>().connected[c.state.id] = name;
    return kOk;
  });
  w.addBehaviour("ServerDisconnect", [](CallContext& c) -> int {
    c.world.state<PrintServer>().connected.erase(c.state.id);
    return kOk;
  });
  w.addBehaviour("AdminUnlockPort", [](CallContext& c) -> int {
    // The lock's key is "COM" followed by the number. Erasing a port that no one holds still
    // answers kOk.
    c.world.state<PortLock>().owners.erase("COM" + std::to_string(c.getInt("ComNumber")));
    return kOk;
  });
  w.addBehaviour("AdminUnlockPorts", [](CallContext& c) -> int {
    // Releases every port lock, whichever object holds it.
    c.world.state<PortLock>().owners.clear();
    return kOk;
  });
}

}  // namespace zentor
