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
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZentorTypes.h"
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

// Result codes of the FN's own refusals.
inline constexpr int kFNWrongDate = 7;          // the register's clock is before the FN's last document
inline constexpr int kShiftOver24Hours = 22;    // the shift has been open 24 hours: only its closing is taken

struct FiscalStorage {
  // Too big to copy at every method: the store undoes it, as it keeps it (Device::undoMethod).
  static constexpr bool kUndoneByCopy = false;
  // An FN as the register leaves the factory: registered (document 1) at the time given,
  // fiscal mode open.
  explicit FiscalStorage(TDateTime registered);
  // The same, registered by the device's clock now: what a fresh register holds.
  explicit FiscalStorage(Device& d);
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
  TDateTime sessionOpened;  // by the register's clock; 0 when not known
  int receiptNumber = 0;  // receipts of the shift
  bool registrationBegun = false;
  std::vector<FnRegistration> registrations;
  std::map<int, FnDocumentInfo> documents;  // by number
  int ofdSent = 0;  // the OFD has confirmed every document up to this number
  NotificationQueue notifications;
  int keysUpdated = 2;  // first answer byte of the OKP key update
  int keyUpdates = 0;
  // Documents lately read back from the store (not kept between runs), the latest last.
  static constexpr size_t kReadBackDocuments = 32;
  std::deque<std::shared_ptr<const FnDocumentInfo>> readBack;
  // A new FN in the old one's place, not yet written: the commit that writes it drops the
  // old FN's documents from the store (not kept between runs).
  bool newArchive = false;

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

// kFNWrongDate when the register's clock is before the FN's last document: the FN takes
// none such. Methods that make a document ask before they change anything.
int fnClockCheck(Device& d);

// The document with the number, after the OFD's confirmations up to now; null when the FN
// has none. The caller's copy stays whole whatever the FN keeps in memory afterwards.
std::shared_ptr<const FnDocumentInfo> findFnDocument(Device& d, int number);
// The OFD confirms every document made kOfdConfirmMs or longer ago.
void ofdProgress(Device& d);
// Documents the OFD has not confirmed, and the first of them (null when none). Unconfirmed
// documents stay in memory: the pointer holds until the next document is made.
int unsentCount(Device& d);
const FnDocumentInfo* firstUnsent(Device& d);

// A register that keeps its FN between runs (an open store) holds only its latest
// documents in memory, and every one the OFD has not confirmed: how many (0, every one,
// without a store); an older one is read back from the store (none without one).
size_t fnDocumentsInMemory();
std::optional<FnDocumentInfo> storedFnDocument(Device& d, int number);
// A stored document the register cannot read: its memory is damaged from now on. Answers
// the method's code for it (kStoreDamaged).
int fnDocumentUnreadable(Device& d, int number, std::string reason);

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
// A shift open 24 hours or longer by the register's clock puts the register into mode 3
// ("24 hours over"), where it takes no receipt until the shift is closed. True in that mode.
bool shiftOver24Hours(Device& d);
// Opens a shift in the FN (its opening report is printed); kWrongMode when one is open,
// kFNWrongState when the FN is not in fiscal mode, kFNWrongDate before its last document.
int openShift(Device& d);

// The longest text the FN keeps in a string tag, in bytes (one a character in CP866): the
// tag's own limit where the register knows it, else what a TLV holds.
int fnTextLimit(int number);
// False for a text longer than its tag's limit: the FN refuses it, never cuts it.
bool fnTextFits(int number, std::string_view utf8);

// Tags the FN makes itself, in its own encoding.
TagRecord fnByteTag(int number, int value);
TagRecord fnUInt32Tag(int number, uint32_t value);
TagRecord fnAmountTag(int number, Currency amount);  // VLN of whole kopecks
// CP866; a character that has no CP866 form is kept as "?". Callers check the length first.
TagRecord fnStringTag(int number, const std::string& utf8);
TagRecord fnTimeTag(int number, TDateTime value);
TagRecord fnQuantityTag(int number, double value);  // FVLN
TagRecord fnStructuredTag(int number, std::vector<TagRecord> items);

// The first tag of the number among the tags (items of structured tags not searched).
const TagRecord* findTag(const std::vector<TagRecord>& tags, int number);

}  // namespace zentor
