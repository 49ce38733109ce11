// GetIBMStatus and GetShortIBMStatus: counters, open-shift data, status bytes and flags.
#include "IBMPrinter.h"

#include "../Behaviours.h"
#include "../Emulator.h"

namespace zentor {

namespace {

// Copies statusBytes[0..7] into IBMStatusByte1..IBMStatusByte8, the name's number one above the
// index; statusBytes must hold at least eight entries.
void putStatusBytes(CallContext& c, const IBMStatus& s) {
  for (int i = 0; i < 8; ++i) c.setInt("IBMStatusByte" + std::to_string(i + 1), s.statusBytes[static_cast<size_t>(i)]);
}

}  // namespace

void registerIBMBehaviours(World& w) {
  // Only reads the device's IBMStatus and answers it in properties; Date and Time both take the
  // same value, s.now, so the two always agree.
  w.addBehaviour("GetIBMStatus", [](CallContext& c) {
    const IBMStatus& s = c.device()->state<IBMStatus>();
    c.set<PropType::DateTime>("Date", s.now);
    c.set<PropType::DateTime>("Time", s.now);
    c.setInt("SessionNumber", s.sessionNumber);
    c.setInt("IBMDocumentNumber", s.documentNumber);
    c.setInt("IBMLastSaleReceiptNumber", s.lastSaleReceipt);
    c.setInt("IBMLastBuyReceiptNumber", s.lastBuyReceipt);
    c.setInt("IBMLastReturnSaleReceiptNumber", s.lastReturnSaleReceipt);
    c.setInt("IBMLastReturnBuyReceiptNumber", s.lastReturnBuyReceipt);
    c.setInt("IBMSessionDay", s.sessionDay);
    c.setInt("IBMSessionMonth", s.sessionMonth);
    c.setInt("IBMSessionYear", s.sessionYear);
    c.setInt("IBMSessionHour", s.sessionHour);
    c.setInt("IBMSessionMin", s.sessionMin);
    c.setInt("IBMSessionSec", s.sessionSec);
    c.set<PropType::Currency>("Summ1", s.cash);
    putStatusBytes(c, s);
    c.setInt("IBMFlags", s.flags);
    return kOk;
  });
  // Answers the same eight status bytes as GetIBMStatus, but IBMFlags here takes shortFlags rather
  // than flags, so the two methods can report different flags for one state.
  w.addBehaviour("GetShortIBMStatus", [](CallContext& c) {
    const IBMStatus& s = c.device()->state<IBMStatus>();
    putStatusBytes(c, s);
    c.setInt("IBMFlags", s.shortFlags);
    return kOk;
  });
}

}  // namespace zentor
