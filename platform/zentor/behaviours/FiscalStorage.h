#pragma once
// The fiscal storage (FN) of the emulated register beyond its status block (FnStatus:
// serial, life state, last document number): expiry, resources, the current session,
// the registration reports and their documents, the OKP key update. Tests read and
// change device.state<FiscalStorage>().

#include <string>
#include <vector>

#include "../ZentorTypes.h"

namespace zentor {

class CallContext;

// One registration or re-registration report, as the FN keeps it.
struct FnRegistration {
  std::string inn;
  std::string rnm;
  std::string innOfd;
  int taxType = 0;
  int workMode = 0;
  int workModeEx = 0;
  int reasonCode = 0;    // 0 for the registration itself
  int reasonCodeEx = 0;  // bit mask of reasons
  TDateTime date;
  int documentNumber = 0;
  int fiscalSign = 0;
};

struct FiscalStorage {
  TDateTime expiration = encodeDateTime(2028, 6, 30);
  int freeRegistrations = 30;
  std::string implementation = "ФН-1.2 исп. 15";
  int documentSize = 0;
  int notificationSize = 0;
  unsigned fiveYearResource = 245000;
  unsigned thirtyDayResource = 512;
  int markingFillPercentage = 3;
  int sessionNumber = 0;
  int sessionState = 0;
  int receiptNumber = 0;
  bool registrationBegun = false;
  std::vector<FnRegistration> registrations;
  int keysUpdated = 2;  // first answer byte of the OKP key update
  int keyUpdates = 0;
};

class Device;

// The register's one through count of documents: every document it issues (receipts,
// reports, text documents, registration reports) takes the next number, so the FN status,
// the FN's documents and the reports agree. Answers the number taken.
int takeDocumentNumber(Device& d);

// The FN's clock: a fixed day, so answers stay repeatable, with the world's time of day.
TDateTime fnNow(CallContext& c);
// The fiscal sign the FN gives a document of that number.
uint32_t fnFiscalSign(int documentNumber);

// The TLV of a registration document's tag: number and length little-endian, then the value.
std::string fnTlv(int tag, const std::string& value);

}  // namespace zentor
