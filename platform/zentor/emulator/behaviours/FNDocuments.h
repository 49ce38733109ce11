#pragma once
// The FN's documents read back by number (as text, as TLV, as archive items), its OFD
// exchange and tickets, the marking-code checks with the marking server's scripted
// answers, and the queue of sale notifications (FiscalStorage::notifications) read block
// by block and confirmed. Tests read and change device.state<MarkingState>().

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ZentorTypes.h"
#include "FiscalStorage.h"

namespace zentor {

struct Device;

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
  std::string pendingCode;
  int savedResults = 0;
  int realizationCount = 0;
  int commandFlags = 0x0F;
  std::vector<std::string> itemCodes;  // what FNSendItemCodeData received, "type:code"
  std::vector<std::string> accepted;   // codes accepted for the open receipt
};

// A notification's check value: the CRC-16 of its bytes without bytes 2 and 3, which hold it.
uint16_t notificationCrc(std::string_view data);
// Writes the check value into bytes 2 and 3 (little-endian) of a notification of at least 4 bytes.
void sealNotification(std::string& data);
// The notification of a receipt that sold the marking codes, queued with the next number.
void queueSaleNotification(Device& d, const FnDocumentInfo& receipt, const std::vector<std::string>& codes);

// Archive items read for FNSaveArchive.
struct FnArchiveReading {
  bool begun = false;
  std::vector<int> items;
};

}  // namespace zentor
