#pragma once
// The fiscal storage (FN) of the emulated register: its status block (serial, life state,
// last document number), expiry, resources, the shift, the registration reports and every
// document the FN made, the OFD's confirmations, the sale notifications, the OKP key
// update. The FN's state is plain data in one struct (FiscalStorage), so it can be stored
// and loaded whole. Tests read and change device.state<FiscalStorage>().
//
// Only what the FN stores takes an FN document number, and every number reads back as the
// document made: its type, date and time (the register's clock), shift, tags and TLV.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../ZentorTypes.h"
#include "Status.h"
#include "Tags.h"

namespace zentor {

class CallContext;
struct Device;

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

// FN document types.
enum FnDocumentType : int {
  kDocRegistration = 1,
  kDocOpenShift = 2,
  kDocReceipt = 3,
  kDocBso = 4,
  kDocCloseShift = 5,
  kDocCloseFN = 6,
  kDocReregistration = 11,
  kDocCalculationState = 21,
  kDocCorrection = 31,
  kDocBsoCorrection = 41,
};

// One fiscal document as the FN keeps it.
struct FnDocumentInfo {
  int number = 0;
  int type = 0;           // FnDocumentType
  int operationType = 0;  // receipts: 1 income, 2 return of income, 3 expense, 4 return of expense
  int session = 0;
  Currency sum;
  TDateTime date;
  uint32_t fiscalSign = 0;
  bool ofdTicket = false;        // the OFD confirmed it
  int64_t madeMs = 0;            // the world's clock when it was made
  std::vector<TagRecord> tags;   // what the document holds, in order
  std::string tlv;               // the same tags as TLV, one after another
};

// Sale notifications the FN keeps until they are confirmed: a receipt that sells checked
// marking codes makes one. They are read and confirmed in order.
struct SaleNotification {
  int number = 0;
  std::string data;  // bytes 3-4 hold the CRC-16 of the rest
  TDateTime date;
};
struct NotificationQueue {
  std::deque<SaleNotification> items;
  int lastNumber = 0;  // of the last notification made
  int blockSize = 64;
  size_t index = 0;   // the notification being read
  size_t offset = 0;  // within it
  int messageState = 0;
  int freeMemoryPercent = 3;
};

struct FiscalStorage {
  // An FN as the register leaves the factory: registered (document 1), fiscal mode open.
  FiscalStorage();
  // A new FN: set up, no registration, no documents.
  static FiscalStorage blank();

  FnStatus status;  // what FNGetStatus answers
  TDateTime expiration = encodeDateTime(2028, 6, 30);
  int freeRegistrations = 30;
  std::string implementation = "ФН-1.2 исп. 15";
  int documentSize = 0;
  int notificationSize = 0;
  unsigned fiveYearResource = 245000;
  unsigned thirtyDayResource = 512;
  int markingFillPercentage = 3;
  int sessionNumber = 0;  // the last shift opened
  int sessionState = 0;   // 1 while it is open
  int receiptNumber = 0;  // receipts of the shift
  bool registrationBegun = false;
  std::vector<FnRegistration> registrations;
  std::map<int, FnDocumentInfo> documents;  // by number
  int ofdSent = 0;  // the OFD has confirmed every document up to this number
  NotificationQueue notifications;
  int keysUpdated = 2;  // first answer byte of the OKP key update
  int keyUpdates = 0;

 private:
  struct Blank {};
  explicit FiscalStorage(Blank) {}
};

// Time the emulated OFD takes to confirm a document, on the world's clock.
inline constexpr int64_t kOfdConfirmMs = 3000;

// Makes an FN document of the type holding the tags: the FN's next number, the register's
// date and time, the current shift, its fiscal sign, and the FN's own tags after the given
// ones (date, number, FN serial, shift, fiscal sign). The document goes to the OFD.
const FnDocumentInfo& makeFnDocument(Device& d, int type, int operationType, Currency sum, std::vector<TagRecord> tags);

// The document with the number, after the OFD's confirmations up to now; null when the FN
// has none.
const FnDocumentInfo* findFnDocument(Device& d, int number);
// The OFD confirms every document made kOfdConfirmMs or longer ago.
void ofdProgress(Device& d);
// Documents the OFD has not confirmed, and the first of them (null when none).
int unsentCount(Device& d);
const FnDocumentInfo* firstUnsent(Device& d);

// A register that keeps its FN between runs (an open store) holds only its latest
// documents in memory, and every one the OFD has not confirmed: how many (0, every one,
// without a store); an older one is read back from the store (none without one).
size_t fnDocumentsInMemory();
std::optional<FnDocumentInfo> storedFnDocument(Device& d, int number);

// A registration's data as the driver answers it: INN, OFD's INN, RNM, tax systems, work
// modes, reason codes.
void showRegistrationData(CallContext& c, const FnRegistration& r);

// The FN's fiscal sign of a document.
uint32_t fnFiscalSign(const std::string& fnSerial, int documentNumber);

// The register's own through number of documents (OpenDocumentNumber): every document it
// prints takes the next, FN documents or not. Answers the number taken.
int takeRegisterDocumentNumber(Device& d);

// The shift: open while the register's mode says so.
bool shiftOpen(Device& d);
// Opens a shift in the FN (its opening report is printed); kWrongMode when one is open,
// kFNWrongState when the FN is not in fiscal mode.
int openShift(Device& d);

// Tags the FN makes itself, in its own encoding.
TagRecord fnByteTag(int number, int value);
TagRecord fnUInt32Tag(int number, uint32_t value);
TagRecord fnAmountTag(int number, Currency amount);  // VLN of whole kopecks
TagRecord fnStringTag(int number, const std::string& utf8);  // CP866
TagRecord fnTimeTag(int number, TDateTime value);
TagRecord fnQuantityTag(int number, double value);  // FVLN
TagRecord fnStructuredTag(int number, std::vector<TagRecord> items);

// The first tag of the number among the tags (items of structured tags not searched).
const TagRecord* findTag(const std::vector<TagRecord>& tags, int number);

// Test fixture: an FN that has worked, its last document numbered lastDocument: shifts of
// an opening, up to eight sales of one position and a closing, made through the FN as the
// behaviours make them, one a minute (from firstDate, else ending now), all confirmed by
// the OFD. The FN must be in fiscal mode; the last shift may stay open.
void workFn(Device& d, int lastDocument, std::optional<TDateTime> firstDate = std::nullopt);

}  // namespace zentor
