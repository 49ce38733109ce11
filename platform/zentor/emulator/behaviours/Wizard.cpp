// The driver's version properties, which the wizard's connection page compares with
// the lowest version it works with; the factory number, the FN's replacement and the
// closing of its archive.
#include "Wizard.h"

#include <cstdint>

#include "../Behaviours.h"
#include "../Emulator.h"
#include "FNDocuments.h"
#include "FiscalStorage.h"
#include "Printing.h"
#include "Status.h"
#include "Tables.h"

namespace zentor {

void setFactoryNumber(Device& d, const std::string& number) {
  d.state<EcrStatus>().serialNumber = number;
  if (Table* fs = deviceTables(d).find(kFSTable)) fs->at(1, 1) = number;
}

void replaceFN(Device& d, const std::string& serial) {
  FiscalStorage fresh = FiscalStorage::blank();
  fresh.status.serialNumber = serial;
  fresh.newArchive = true;
  d.state<FiscalStorage>() = std::move(fresh);
  d.state<MarkingState>().accepted.clear();
  // The register's shift went with the old FN's.
  EcrStatus& ecr = d.state<EcrStatus>();
  if (ecr.ecrMode == 2 || ecr.ecrMode == 3) ecr.ecrMode = 4;
  if (Table* fs = deviceTables(d).find(kFSTable)) fs->at(1, 4) = serial;
}

bool fnReplaceable(Device& d) {
  return (d.state<FiscalStorage>().status.lifeState & qx::kFnFiscalModeClosed) != 0;
}

std::string nextFnSerial(Device& d) {
  // The next number of the same series: the serial's digits plus one.
  std::string serial = d.state<FiscalStorage>().status.serialNumber;
  for (size_t i = serial.size(); i-- > 0;) {
    if (serial[i] < '0' || serial[i] > '9') break;
    if (serial[i] != '9') {
      ++serial[i];
      return serial;
    }
    serial[i] = '0';
  }
  return "9999078900000001";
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
    FnStatus& fn = d.state<FiscalStorage>().status;
    // Not while a shift is open.
    if (fn.lifeState != qx::kFnRegistered || shiftOpen(d)) return kFNWrongState;
    if (const int rc = fnClockCheck(d)) return rc;
    const FnRegistration* reg =
        d.state<FiscalStorage>().registrations.empty() ? nullptr : &d.state<FiscalStorage>().registrations.back();
    std::vector<TagRecord> tags;
    if (reg) tags = {fnStringTag(1018, reg->inn), fnStringTag(1037, reg->rnm)};
    const FnDocumentInfo& doc = makeFnDocument(d, kDocCloseFN, 0, {}, std::move(tags));
    fn.lifeState = qx::kFnClosed;
    printText(d, "ОТЧЕТ О ЗАКРЫТИИ ФН");
    if (reg) printText(d, "ИНН: " + reg->inn), printText(d, "РН ККТ: " + reg->rnm);
    printText(d, "ФН: " + fn.serialNumber);
    printText(d, "ФД: " + std::to_string(doc.number));
    printText(d, "ФП: " + std::to_string(doc.fiscalSign));
    d.paper.emplace_back(kFullCutLine);
    c.setInt("DocumentNumber", doc.number);
    c.setInt("FiscalSign", static_cast<int>(doc.fiscalSign));
    c.setStr("FiscalSignAsString", std::to_string(doc.fiscalSign));
    return kOk;
  });
}

}  // namespace zentor
