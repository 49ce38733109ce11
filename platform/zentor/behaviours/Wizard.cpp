// The driver's version properties, which the wizard's connection page compares with
// the lowest version it works with; the factory number, the FN's replacement and the
// closing of its archive.
#include "Wizard.h"

#include <cstdint>

#include "../Behaviours.h"
#include "../Emulator.h"
#include "FNDocuments.h"
#include "FiscalStorage.h"
#include "Status.h"
#include "Tables.h"

namespace zentor {

void setFactoryNumber(Device& d, const std::string& number) {
  d.state<EcrStatus>().serialNumber = number;
  if (Table* fs = deviceTables(d).find(kFSTable)) fs->at(1, 1) = number;
}

void replaceFN(Device& d, const std::string& serial) {
  FnStatus& status = d.state<FnStatus>();
  status = FnStatus{};
  status.serialNumber = serial;
  status.lifeState = 1;  // set up, ready to be registered
  status.documentNumber = 0;
  d.state<FiscalStorage>() = FiscalStorage{};
  d.state<FnDocumentStore>() = FnDocumentStore{};
  d.state<FnDocumentStore>().unconfirmed = 0;
  if (Table* fs = deviceTables(d).find(kFSTable)) fs->at(1, 4) = serial;
}

void registerWizardBehaviours(World& w) {
  auto publish = [](CallContext& c) {
    const DriverInfo& d = c.world.state<DriverInfo>();
    c.setInt("DriverMajorVersion", d.major);
    c.setInt("DriverMinorVersion", d.minor);
    c.setInt("DriverRelease", d.release);
    c.setInt("DriverBuild", d.build);
    c.setStr("DriverVersion", std::to_string(d.major) + "." + std::to_string(d.minor) + "." +
                                  std::to_string(d.release) + "." + std::to_string(d.build));
  };
  for (const char* name : {"DriverMajorVersion", "DriverMinorVersion", "DriverRelease", "DriverBuild", "DriverVersion"})
    w.addReader(name, publish);

  w.addDescription(kFNWrongState, "Неверное состояние ФН");

  // Closes the fiscal mode: the FN issues its closing document and from then on only
  // gives its archive; a second closing is refused with the FN's code.
  w.addBehaviour("FNCloseFiscalMode", [](CallContext& c) -> int {
    Device& d = *c.device();
    FnStatus& fn = d.state<FnStatus>();
    if (fn.lifeState != 3) return kFNWrongState;
    fn.lifeState = 7;
    FnDocumentInfo doc;
    doc.number = ++fn.documentNumber;
    doc.type = 6;
    doc.date = TDateTime{encodeDateTime(2026, 12, 14, 11).value +
                         static_cast<double>(c.world.nowMs() % 3600000) / 86400000.0};
    doc.fiscalSign = 0x9E3779B1u * static_cast<uint32_t>(doc.number);
    doc.session = d.state<FiscalStorage>().sessionNumber;
    doc.ofdTicket = true;
    d.state<FnDocumentStore>().documents[doc.number] = doc;
    c.setInt("DocumentNumber", doc.number);
    c.setInt("FiscalSign", static_cast<int>(doc.fiscalSign));
    c.setStr("FiscalSignAsString", std::to_string(doc.fiscalSign));
    return kOk;
  });
}

}  // namespace zentor
