#pragma once
// The FN's documents read back by number (as text, as TLV, as archive items), its OFD
// exchange and tickets, the marking-code checks with the marking server's scripted
// answers, and the queue of sale notifications read block by block and confirmed.
// Tests read and change device.state<...>() of the structures below.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "../ZentorTypes.h"

namespace zentor {

struct Device;

// One fiscal document as the FN gives it back.
struct FnDocumentInfo {
  int number = 0;
  int type = 0;           // 1 registration, 2 open shift, 3 receipt, 4 BSO, 5 close shift, 6 close FN,
                          // 11 re-registration, 21 calculation state, 31 / 41 corrections
  int operationType = 0;  // receipts: 1 sale, 2 return of sale, 3 buy, 4 return of buy
  int session = 0;
  Currency sum;
  TDateTime date;
  uint32_t fiscalSign = 0;
  bool ofdTicket = false;
  std::string tlv;  // the document's tags, one TLV after another
};

// Documents kept whole by behaviours and tests, by number. A number up to the FN's last
// document that has no entry here reads as a document of a fixed pattern (registration
// first, then shifts of eight receipts), so an FN of any length can be listed.
struct FnDocumentStore {
  std::map<int, FnDocumentInfo> documents;
  int unconfirmed = 1;  // the last documents still waiting for the OFD's ticket
};

// The document with the number; false when the FN has none (0, negative, above the last).
bool fnDocument(Device& d, int number, FnDocumentInfo& out);

class CallContext;
// FNFindDocument: the document of DocumentNumber into the result properties.
int fnFindDocument(CallContext& c);

// What the marking server answers a check (FNCheckItemBarcode).
struct MarkingServerAnswer {
  int errorCode = 0;       // KMServerErrorCode: 0 answered, 32 answer refused by the FN, 255 no answer
  int checkingStatus = 0;  // KMServerCheckingStatus, or the reason code with 32
  std::string requisites;  // the answer's tags, as TLV
};
enum class MarkingAnswer { Accepted, Declined, Unknown, NoLink, BadAnswer };
MarkingServerAnswer markingServerAnswer(MarkingAnswer a);

struct MarkingState {
  MarkingServerAnswer server = markingServerAnswer(MarkingAnswer::Accepted);
  bool pending = false;  // a checked code awaits accepting or declining
  int pendingStatus = 0;
  int savedResults = 0;
  int realizationCount = 0;
  int commandFlags = 0x0F;
  std::vector<std::string> itemCodes;  // what FNSendItemCodeData received, "type:code"
};

// Sale notifications the FN keeps until they are confirmed.
struct SaleNotification {
  int number = 0;
  std::string data;  // bytes 3-4 hold the CRC-16 of the rest
};
struct NotificationQueue {
  NotificationQueue();  // three notifications, numbered 1 to 3
  std::deque<SaleNotification> items;
  int blockSize = 64;
  size_t index = 0;   // the notification being read
  size_t offset = 0;  // within it
  int messageState = 0;
  int freeMemoryPercent = 3;
  TDateTime firstDate = encodeDateTime(2026, 12, 14, 9, 15);
};
// A notification of the given size (at least 4) with a valid CRC-16.
SaleNotification makeSaleNotification(int number, size_t size);

// Archive items read for FNSaveArchive.
struct FnArchiveReading {
  bool begun = false;
  std::vector<int> items;
};

}  // namespace zentor
