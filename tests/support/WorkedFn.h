#pragma once
// Test fixture: an FN that has worked, its last document numbered lastDocument: shifts of
// an opening, up to eight sales of one position and a closing, made through the FN as the
// behaviours make them, one a minute (from firstDate, else ending now), all confirmed by
// the OFD. The FN must be in fiscal mode; the last shift may stay open. A register that
// holds only its factory registration, made after the first of these documents, is
// registered a minute before it, as an FN that has worked was. With a store open, what is
// made is written as it goes, as the methods that make documents write them, so none is let
// go from memory before it is kept.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Emulator.h"
#include "behaviours/FiscalStorage.h"
#include "behaviours/Registers.h"
#include "behaviours/Reports.h"
#include "behaviours/Status.h"

namespace zentor {

inline void workFn(Device& d, int lastDocument, std::optional<TDateTime> firstDate = std::nullopt) {
  FiscalStorage& s = d.state<FiscalStorage>();
  FnStatus& status = s.status;
  EcrStatus& ecr = d.state<EcrStatus>();
  const int first = status.documentNumber + 1;
  if (lastDocument < first) return;
  // One document a minute, the last one now unless told when the first was made.
  const TDateTime start =
      firstDate ? *firstDate : TDateTime{registerNow(d).value - (lastDocument - first) / 1440.0};
  if (!s.documents.empty() && s.documents.rbegin()->second.date.value > start.value) {
    if (status.documentNumber != 1 || status.serialNumber != FnStatus{}.serialNumber)
      throw std::logic_error("workFn: the FN's last document is later than the first to be made");
    s = FiscalStorage(TDateTime{start.value - 1 / 1440.0});
  }
  const auto clock = ecr.dateTime;
  const auto clockSetMs = ecr.dateTimeSetMs;
  ecr.dateTimeSetMs.reset();
  auto made = [](int rc) {
    if (rc != kOk) throw std::logic_error("workFn: the FN refused a document, code " + std::to_string(rc));
  };
  auto keep = [&] {
    // What was changed here directly is marked to be written.
    d.state<FiscalStorage>();
    d.state<EcrStatus>();
    deviceRegisters(d);
    if (World::instance().storeState() == World::StoreState::Open && !World::instance().saveChanges())
      throw std::runtime_error("workFn: the store refused the documents");
  };
  while (status.documentNumber < lastDocument) {
    ecr.dateTime = TDateTime{start.value + (status.documentNumber + 1 - first) / 1440.0};
    if (!shiftOpen(d)) {
      made(openShift(d));
    } else if (s.receiptNumber >= 8 || lastDocument - status.documentNumber == 1) {
      made(closeShift(d));
    } else {
      // A sale of one position, paid in cash.
      const int number = status.documentNumber + 1;
      const Currency sum =
          Currency::fromRaw(static_cast<int64_t>(static_cast<uint32_t>(number) * 7919u % 1000000u) * 100);
      std::vector<TagRecord> position{fnStringTag(1030, "Товар " + std::to_string(number)), fnAmountTag(1079, sum),
                                      fnQuantityTag(1023, 1), fnAmountTag(1043, sum), fnByteTag(1199, 6),
                                      fnByteTag(1214, 4), fnByteTag(1212, 1)};
      ++s.receiptNumber;
      makeFnDocument(d, kDocReceipt, 1, sum,
                     {fnByteTag(1054, 1), fnAmountTag(1020, sum), fnStructuredTag(1059, std::move(position)),
                      fnAmountTag(1031, sum), fnAmountTag(1081, {}), fnByteTag(1055, 1),
                      fnUInt32Tag(1042, static_cast<uint32_t>(s.receiptNumber))});
      countReceipt(d, 1, sum);
    }
    if (status.documentNumber % 500 == 0) keep();
  }
  ecr.dateTime = clock;
  ecr.dateTimeSetMs = clockSetMs;
  // Work done before: the OFD has every document.
  for (auto& [n, doc] : s.documents) doc.ofdTicket = true;
  s.ofdSent = status.documentNumber;
  keep();
}

}  // namespace zentor
