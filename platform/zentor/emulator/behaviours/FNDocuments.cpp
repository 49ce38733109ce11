// FN documents, archive export, OFD exchange and marking-code checks.
#include "FNDocuments.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <utility>

#include "../Behaviours.h"
#include "../Emulator.h"
#include "BinUtils.h"
#include "Crc16.h"
#include "Files.h"
#include "FiscalStorage.h"
#include "Printing.h"
#include "Status.h"
#include "FNReceipts.h"
#include "TagCodec.h"
#include "Tags.h"
#include "Utf8.h"

namespace zentor {

namespace {

// Returned by fnConfirmNotificationRead when CheckSum differs from the front notification's CRC;
// registerFNDocumentBehaviours gives it its description.
constexpr int kNotificationCrc = 236;  // the confirmation's check value is not the notification's
constexpr int kWriteError = 237;       // the archive file cannot be written

// Day, month, two-digit year (year modulo 100), hours and minutes; seconds and milliseconds are
// dropped. Used for printed tag dates and for the archive file's date column.
std::string dateText(TDateTime dt) {
  int y, mo, d, h, mi, s, ms;
  decodeDateTime(dt, y, mo, d, h, mi, s, ms);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%02d %02d:%02d", d, mo, y % 100, h, mi);
  return buf;
}


// The receipt and BSO types and their corrections; only these get an operation line, a fiscal QR
// code, or a place in a marking-only archive.
bool isReceipt(int type) { return type == 3 || type == 4 || type == 31 || type == 41; }

// Any type not listed prints the generic title rather than failing.
const char* documentTitle(int type) {
  switch (type) {
    case 1: return "ОТЧЕТ О РЕГИСТРАЦИИ";
    case 2: return "ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ";
    case 3: return "КАССОВЫЙ ЧЕК";
    case 4: return "БСО";
    case 5: return "ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ";
    case 6: return "ОТЧЕТ О ЗАКРЫТИИ ФН";
    case 11: return "ОТЧЕТ ОБ ИЗМ. ПАРАМЕТРОВ РЕГИСТРАЦИИ";
    case 21: return "ОТЧЕТ О ТЕКУЩЕМ СОСТОЯНИИ РАСЧЕТОВ";
    case 31: return "КАССОВЫЙ ЧЕК КОРРЕКЦИИ";
    case 41: return "БСО КОРРЕКЦИИ";
    default: return "ДОКУМЕНТ";
  }
}

// Operation types outside 1 to 4 give an empty string, so documentText prints an empty line under
// the title for such a receipt.
const char* operationText(int type) {
  switch (type) {
    case 1: return "ПРИХОД";
    case 2: return "ВОЗВРАТ ПРИХОДА";
    case 3: return "РАСХОД";
    case 4: return "ВОЗВРАТ РАСХОДА";
    default: return "";
  }
}

// The text of a tag's value as the FN prints it: dates to the minute, the rest as its bytes
// read.
std::string tagValueText(const TagRecord& t) {
  // Only a Unix-time tag of exactly 4 bytes becomes a date; one of another length falls through to
  // tagText like any other value.
  if (t.type == kTagUnixTime && t.bytes.size() == 4) return dateText(decodeUnixTime(t.bytes));
  return tagText(t);
}

// Appends one line per tag and recurses into structured items with two more spaces of indent. A
// tag fnTagInfo does not know prints as "Тег N". For example, tag 1059 holding 1030 with numbers
// on gives "(1059) Предмет расчета:" and then an indented "(1030) ..." line.
void tagLines(std::string& out, const TagRecord& t, bool tagNumbers, const std::string& indent) {
  const FnTagInfo* info = fnTagInfo(t.number);
  out += indent;
  if (tagNumbers) out += "(" + std::to_string(t.number) + ") ";
  out += info ? info->description : "Тег " + std::to_string(t.number);
  if (t.type == kTagSTLV) {
    out += ":\n";
    for (const TagRecord& item : t.items) tagLines(out, item, tagNumbers, indent + "  ");
    return;
  }
  out += ": " + tagValueText(t) + "\n";
}

// The document as the FN prints it: its title and every tag it holds, positions and
// payments among them; with tag numbers in front of each line when asked.
std::string documentText(const FnDocumentInfo& doc, bool tagNumbers) {
  // Every line, the title included, ends in a newline, so the result is never empty and always
  // ends with one.
  std::string out = std::string(documentTitle(doc.type)) + "\n";
  if (isReceipt(doc.type)) out += std::string(operationText(doc.operationType)) + "\n";
  for (const TagRecord& t : doc.tags) tagLines(out, t, tagNumbers, "");
  return out;
}

// ---- TLV reading of one document ----

struct TlvReading {
  // Whether a reading is in progress; false after the last tag, so the next read starts over.
  bool open = false;
  int number = 0;
  // The document's TLV bytes copied at open; pos is the offset of the next tag's header within
  // them.
  std::string data;
  size_t pos = 0;
};

// On success the reading restarts at offset 0 for that document; when no document has the number,
// r is left as it was.
std::shared_ptr<const FnDocumentInfo> openTlv(CallContext& c, TlvReading& r) {
  auto doc = findFnDocument(*c.device(), c.getInt("DocumentNumber"));
  if (doc) r = TlvReading{true, doc->number, doc->tlv, 0};
  return doc;
}

// The form written to TLVDataHex: hexText with its separating spaces removed.
std::string compactHex(const std::string& bytes) {
  std::string h = hexText(bytes);
  h.erase(std::remove(h.begin(), h.end(), ' '), h.end());
  return h;
}

// ---- Marking codes ----

struct Recognition {
  int markingType = 0;
  int markingTypeEx = 0;
  int markingType2 = 0;
  // These defaults of -1 and 1 stand for any code that no branch of recognise sets otherwise.
  int localResult = -1;
  int localError = 1;
};

// False on an empty string, so an empty code never counts as a digit code.
bool allDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char ch) { return std::isdigit(ch); });
}

// The crypto tail of a DataMatrix code: the text after the AI (91, 92 or 93) that begins a
// group, up to the next group separator.
std::string aiGroup(const std::string& code, const char* ai) {
  // Walks the groups split by 0x1D. The AI is only matched at the start of a group that follows a
  // separator, never at position 0. The value runs to the next separator, or to the end when none
  // follows. Example: "...\x1D92" followed by 88 characters and no further separator returns those
  // 88 characters.
  size_t start = 0;
  for (;;) {
    const size_t gs = code.find('\x1D', start);
    if (start > 0 && code.compare(start, 2, ai) == 0) return code.substr(start + 2, gs == std::string::npos ? gs : gs - start - 2);
    if (gs == std::string::npos) return {};
    start = gs + 1;
  }
}

// Tries the patterns in order and the first match wins: all-digit codes of 8, 13 or 14 characters,
// where osu picks the other type number; then "01" plus 14 digits plus "21"; then 20 characters
// with dashes at 2 and 9; then lengths 68 or 150.
Recognition recognise(const std::string& code, bool osu) {
  Recognition r;
  if (allDigits(code) && (code.size() == 8 || code.size() == 13 || code.size() == 14)) {
    r.markingType = code.size() == 8 ? (osu ? 20232 : 17672) : code.size() == 13 ? (osu ? 20237 : 17677)
                                                                                 : (osu ? 20238 : 18702);
    r.markingType2 = 255;
    return r;
  }
  if (code.size() >= 18 && code.compare(0, 2, "01") == 0 && allDigits(code.substr(2, 14)) &&
      code.compare(16, 2, "21") == 0) {
    r.markingType = 17485;
    // The crypto tail's length decides the result: 88 characters after AI 92, then 44 after 92,
    // then 4 after 93, otherwise the last case.
    const std::string check = aiGroup(code, "92");
    const std::string shortCheck = aiGroup(code, "93");
    if (check.size() == 88) {
      r.markingTypeEx = 0, r.markingType2 = 2, r.localResult = 3, r.localError = 0;
    } else if (check.size() == 44) {
      r.markingTypeEx = 3, r.markingType2 = 4, r.localResult = 3, r.localError = 0;
    } else if (shortCheck.size() == 4) {
      r.markingTypeEx = 2, r.markingType2 = 5, r.localResult = 0, r.localError = 1;
    } else {
      r.markingTypeEx = 255, r.markingType2 = 1, r.localResult = 0, r.localError = 3;
    }
    return r;
  }
  if (code.size() == 20 && code[2] == '-' && code[9] == '-') {
    r.markingType = 21062;
    r.markingType2 = 255;
    return r;
  }
  // A code matching no pattern keeps every default, so MarkingType stays 0.
  if (code.size() == 68 || code.size() == 150) {
    r.markingType = code.size() == 68 ? 50452 : 50462;
    r.markingType2 = 255;
  }
  return r;
}

// The code the client wrote last: BarCode as text or BarcodeHex as hex text.
bool writtenCode(CallContext& c, std::string& code) {
  // BarcodeHex is decoded when it was written after BarCode; hex that does not parse, or an empty
  // BarCode, fails the call.
  if (c.writtenAfter("BarcodeHex", "BarCode")) return parseHexText(c.getStr("BarcodeHex"), code);
  code = c.getStr("BarCode");
  return !code.empty();
}

// All five results are written on every call, so none is left over from an earlier check.
void putRecognition(CallContext& c, const Recognition& r) {
  c.setInt("MarkingType", r.markingType);
  c.setInt("MarkingTypeEx", r.markingTypeEx);
  c.setInt("MarkingType2", r.markingType2);
  c.setInt("CheckItemLocalResult", r.localResult);
  c.setInt("CheckItemLocalError", r.localError);
}

// ---- Notifications ----

const SaleNotification* readingNotification(NotificationQueue& q) {
  // Null once the reading index has passed every queued notification.
  return q.index < q.items.size() ? &q.items[q.index] : nullptr;
}

}  // namespace

// Answers kEndOfData when the number is unknown. It writes the common fields and then the data of
// the document's kind: registration data for the matching registrations, INN and registration
// number for an FN close, and the unsent count and first unsent date for a calculation-state
// report.
int fnFindDocument(CallContext& c) {
  Device& d = *c.device();
  const auto found = findFnDocument(d, c.getInt("DocumentNumber"));
  if (!found) return static_cast<int>(kEndOfData);
  const FnDocumentInfo& doc = *found;
  c.setInt("DocumentType", doc.type);
  c.setBool("OFDTicketReceived", doc.ofdTicket);
  putDateTime(c, doc.date);
  c.setInt("DocumentNumber", doc.number);
  c.setInt("FiscalSign", static_cast<int>(doc.fiscalSign));
  c.setStr("FiscalSignAsString", std::to_string(doc.fiscalSign));
  c.setInt("SessionNumber", doc.session);
  c.setInt("OperationType", doc.operationType);
  c.set<PropType::Currency>("Summ1", doc.sum);
  // The data of the document's kind.
  auto text = [&](int tag) {
    const TagRecord* t = findTag(doc.tags, tag);
    return t ? tagText(*t) : std::string();
  };
  if (doc.type == kDocRegistration || doc.type == kDocReregistration) {
    for (const FnRegistration& r : d.state<FiscalStorage>().registrations)
      if (r.documentNumber == doc.number) showRegistrationData(c, r);
  } else if (doc.type == kDocCloseFN) {
    c.setStr("INN", text(1018));
    c.setStr("KKTRegistrationNumber", text(1037));
  } else if (doc.type == kDocCalculationState) {
    // The count is read from the bytes the FN keeps; bytes of another length are not what
    // it wrote.
    const TagRecord* count = findTag(doc.tags, 1097);
    if (count && count->bytes.size() != 4)
      return fnDocumentUnreadable(d, doc.number, "количество непереданных документов (тег 1097) записано не в 4 байтах");
    // A missing 1097 reports 0 documents.
    c.setInt("DocumentCount", count ? static_cast<int>(BinToInt(count->bytes, 1, 4)) : 0);
    const TagRecord* first = findTag(doc.tags, 1098);
    // Zero seconds (or no time at all): no document waits, no date.
    const bool dated = first && BinToInt(first->bytes, 1, 4) != 0;
    const TDateTime firstDate = dated ? decodeUnixTime(first->bytes) : TDateTime{};
    // The integer part of the value is the date and the rest is the time of day: for example,
    // 45000.75 gives Date2 45000 and Time2 0.75, which is 18:00.
    const double day = static_cast<double>(static_cast<int64_t>(firstDate.value));
    c.set<PropType::DateTime>("Date2", TDateTime{day});
    c.set<PropType::DateTime>("Time2", TDateTime{firstDate.value - day});
  }
  return static_cast<int>(kOk);
}

// Accepted sets all four status bits (0x0F); Declined lacks bit 3 (0x07); Unknown has only bits 0
// and 1 (0x03). These three carry tag 2106 with the same byte as requisites. NoLink and BadAnswer
// carry no requisites.
MarkingServerAnswer markingServerAnswer(MarkingAnswer a) {
  // Status bits: 0 checked, 1 check code right, 2 the status was asked, 3 the planned status is right.
  auto status = [](int value) {
    std::string tlv;
    encodeTagTlv(fnByteTag(2106, value), tlv);
    return tlv;
  };
  switch (a) {
    case MarkingAnswer::Accepted: return {0, 0x0F, status(0x0F)};
    case MarkingAnswer::Declined: return {0, 0x07, status(0x07)};
    case MarkingAnswer::Unknown: return {0, 0x03, status(0x03)};
    case MarkingAnswer::NoLink: return {255, 0x10, {}};
    case MarkingAnswer::BadAnswer: return {32, 5, {}};
  }
  return {};
}

// CRC over bytes 0 and 1 followed by bytes 4 onward; for a 10-byte notification that covers 8
// bytes. The min keeps the second substr in range for data shorter than 4 bytes.
uint16_t notificationCrc(std::string_view data) {
  return CRCCITT16(std::string(data.substr(0, 2)) + std::string(data.substr(std::min<size_t>(4, data.size()))));
}

// Since the CRC skips bytes 2 and 3, writing it does not change what it covers, and sealing again
// gives the same bytes.
void sealNotification(std::string& data) {
  const std::string crc = IntToBin(notificationCrc(data), 2);
  data.replace(2, 2, crc);
}

// Numbers come from lastNumber incremented first, so the first notification is 1. A 4-byte header
// with zeroed CRC bytes comes first, then the body, and then the seal.
void queueSaleNotification(Device& d, const FnDocumentInfo& receipt, const std::vector<std::string>& codes) {
  NotificationQueue& q = d.state<FiscalStorage>().notifications;
  SaleNotification n;
  n.number = ++q.lastNumber;
  n.date = receipt.date;
  // Header and CRC, then the receipt's number, date and sign, then each code with its length.
  std::string body = IntToBin(receipt.number, 4);
  std::string when;
  encodeUnixTime(receipt.date, when);
  body += when + IntToBin(receipt.fiscalSign, 4);
  // One length byte per code: a 300-byte code is cut to its first 255 bytes with length 255.
  for (const std::string& code : codes) body += static_cast<char>(std::min<size_t>(code.size(), 255)) + code.substr(0, 255);
  n.data = std::string("\x01\x00\x00\x00", 4) + body;
  sealNotification(n.data);
  // The message state turns to 1 only when this notification is the first one waiting.
  if (q.items.empty()) q.messageState = 1;
  q.items.push_back(std::move(n));
}

namespace {

// ---- Documents read back ----

int fnGetDocumentAsString(CallContext& c) {
  // A missing number answers kEndOfData; ShowTagNumber puts each tag's number before its line.
  const auto doc = findFnDocument(*c.device(), c.getInt("DocumentNumber"));
  if (!doc) return kEndOfData;
  c.setStr("StringForPrinting", documentText(*doc, c.getBool("ShowTagNumber")));
  return kOk;
}

int fnPrintDocument(CallContext& c) {
  const auto doc = findFnDocument(*c.device(), c.getInt("DocumentNumber"));
  if (!doc) return kEndOfData;
  const std::string text = documentText(*doc, c.getBool("ShowTagNumber"));
  c.setStr("StringForPrinting", text);
  // The FN's texts print as it holds them.
  printText(*c.device(), literalText(text.substr(0, text.size() - 1)));
  return kOk;
}

// The QR code of a receipt, as the register prints it: its date, sum, FN, number, sign and kind.
int fnReadFiscalBarcode(CallContext& c) {
  // Non-receipts answer kEndOfData like unknown numbers. The text reads
  // t=YYYYMMDDTHHMM&s=sum&fn=serial&i=number&fp=sign&n=operation, and BarcodeHex gets the same
  // text as hex.
  const auto doc = findFnDocument(*c.device(), c.getInt("DocumentNumber"));
  if (!doc || !isReceipt(doc->type)) return kEndOfData;
  int y, mo, day, h, mi, sec, ms;
  decodeDateTime(doc->date, y, mo, day, h, mi, sec, ms);
  char text[160];
  std::snprintf(text, sizeof text, "t=%04d%02d%02dT%02d%02d&s=%s&fn=%s&i=%d&fp=%u&n=%d", y, mo, day, h, mi,
                amountText(doc->sum).c_str(), c.device()->state<FiscalStorage>().status.serialNumber.c_str(),
                doc->number, doc->fiscalSign, doc->operationType);
  c.setStr("BarCode", text);
  c.setStr("BarcodeHex", hexText(text));
  return kOk;
}

// Restarts the reading of the document at its first tag and reports its total TLV length.
int fnRequestFiscalDocumentTlv(CallContext& c) {
  TlvReading& r = c.device()->state<TlvReading>();
  const auto doc = openTlv(c, r);
  if (!doc) return kEndOfData;
  c.setInt("DocumentType", doc->type);
  c.setInt("DataLength", static_cast<int>(doc->tlv.size()));
  return kOk;
}

// One tag of the document a call; 8 after the last. A new document number starts over.
int fnReadFiscalDocumentTlv(CallContext& c) {
  // A closed reading, or a new DocumentNumber, reopens from the first tag. Each tag is a 4-byte
  // header (2-byte number, 2-byte length) plus its value: a 5-byte value returns 9 bytes and
  // advances pos by 9.
  TlvReading& r = c.device()->state<TlvReading>();
  if ((!r.open || r.number != c.getInt("DocumentNumber")) && !openTlv(c, r)) return kEndOfData;
  // Fewer than 4 bytes left ends the reading; the next call with the same number starts over.
  if (r.pos + 4 > r.data.size()) {
    r.open = false;
    return kEndOfData;
  }
  const size_t len = BinToInt(r.data, static_cast<int>(r.pos) + 3, 2);
  c.set<PropType::Bytes>("TLVData", r.data.substr(r.pos, 4 + len));
  r.pos += 4 + len;
  return kOk;
}

// A tag sent as its TLV, for the document or for the current operation.
int fnSendTlv(CallContext& c, bool operation) {
  // Needs at least the 4-byte header. The number comes from the first two bytes and the value is
  // everything after the header; the length field is not read. The tag waits in FiscalTags until
  // bindOperationTags or storeDocument takes it.
  const std::string data = c.get<PropType::Bytes>("TLVData");
  if (data.size() < 4) return kInvalidValue;
  TagRecord t;
  t.number = static_cast<int>(BinToInt(data, 1, 2));
  t.type = 9;
  t.bytes = data.substr(4);
  FiscalTags& ft = c.device()->state<FiscalTags>();
  (operation ? ft.operation : ft.document).push_back(std::move(t));
  return kOk;
}
int fnSendTlvForDocument(CallContext& c) { return fnSendTlv(c, false); }
int fnSendTlvForOperation(CallContext& c) { return fnSendTlv(c, true); }

// ---- Archive ----

int fnBeginReadArchive(CallContext& c) {
  // Drops any items read before, so each archive starts empty.
  c.device()->state<FnArchiveReading>() = FnArchiveReading{true, {}};
  return kOk;
}

// Without FNBeginReadArchive it answers kBadParam. An unknown number answers kEndOfData and is not
// added; a number read twice gives two lines.
int fnReadArchiveItem(CallContext& c) {
  FnArchiveReading& a = c.device()->state<FnArchiveReading>();
  if (!a.begun) return kBadParam;
  const int number = c.getInt("DocumentNumber");
  if (!findFnDocument(*c.device(), number)) return kEndOfData;
  a.items.push_back(number);
  return kOk;
}

// Whether the tag is among the tags, or the items of a structured one at any depth.
bool holdsTag(const std::vector<TagRecord>& tags, int number) {
  // Searches structured tags at every depth, so a 1162 inside a 1059 position counts.
  return std::any_of(tags.begin(), tags.end(),
                     [number](const TagRecord& t) { return t.number == number || holdsTag(t.items, number); });
}

// The file's format is the driver's: here one line a document read. Marking only keeps the
// receipts whose tags hold a marking code (1162), bound to a position's 1059 as a rule.
int fnSaveArchive(CallContext& c) {
  // The header line is "TXT" when FNArchiveType is 1 and "CRPT" otherwise, followed by the FN
  // serial. Each document then gives number;type;date;sum;sign with CRLF line ends.
  FnArchiveReading& a = c.device()->state<FnArchiveReading>();
  if (!a.begun) return kBadParam;
  const bool markingOnly = c.getBool("MarkingOnly");
  std::ostringstream f;
  f << (c.getInt("FNArchiveType") == 1 ? "TXT" : "CRPT") << ";"
    << c.device()->state<FiscalStorage>().status.serialNumber << "\r\n";
  for (int n : a.items) {
    const auto found = findFnDocument(*c.device(), n);
    // A document no longer found when saving is skipped silently.
    if (!found) continue;
    const FnDocumentInfo& doc = *found;
    if (markingOnly && (!isReceipt(doc.type) || !holdsTag(doc.tags, 1162))) continue;
    f << doc.number << ";" << doc.type << ";" << dateText(doc.date) << ";" << amountText(doc.sum) << ";"
      << doc.fiscalSign << "\r\n";
  }
  // On a failed write, begun stays true so the save can be repeated; only a written file ends the
  // reading.
  if (!writeWholeFile(c.getStr("FileName"), f.str())) return kWriteError;
  a.begun = false;
  return kOk;
}

// ---- OFD exchange ----

int fnGetInfoExchangeStatus(CallContext& c) {
  // MessageState is always 0 here. The number and date are those of the first document without a
  // ticket, or 0 when every document has one.
  Device& d = *c.device();
  const int count = unsentCount(d);
  // Connected to the OFD; a message waits while documents lack their ticket.
  c.setInt("InfoExchangeStatus", count > 0 ? 0x03 : 0x01);
  c.setInt("MessageState", 0);
  c.setInt("MessageCount", count);
  const FnDocumentInfo* first = firstUnsent(d);
  c.setInt("DocumentNumber", first ? first->number : 0);
  putDateTime(c, first ? first->date : TDateTime{0});
  return kOk;
}

int fnGetUnconfirmedDocCount(CallContext& c) {
  c.setInt("DocumentCount", unsentCount(*c.device()));
  return kOk;
}

// Only documents with an OFD ticket answer. The ticket time is the document time plus
// kOfdConfirmMs, turned into days at 86400000 ms per day.
int fnGetOfdTicket(CallContext& c) {
  const auto doc = findFnDocument(*c.device(), c.getInt("DocumentNumber"));
  if (!doc || !doc->ofdTicket) return kEndOfData;
  putDateTime(c, TDateTime{doc->date.value + static_cast<double>(kOfdConfirmMs) / 86400000.0});
  std::string sign = "\x31\x04";
  // Each of the 16 bytes is one byte of the fiscal sign, cycling through shifts 0, 8, 16 and 24,
  // plus its index and kept to 8 bits. For a sign of 0x01020304, i=0 gives 0x04 and i=4 gives
  // 0x08.
  for (int i = 0; i < 16; ++i) sign += static_cast<char>((doc->fiscalSign >> (i % 4 * 8)) + i);
  c.setStr("FiscalSignOFD", latin1ToUtf8(sign));
  c.setInt("DocumentNumber", doc->number);
  return kOk;
}

// Prints only for a document that has its OFD ticket; others answer kEndOfData.
int fnPrintOperatorConfirm(CallContext& c) {
  const auto doc = findFnDocument(*c.device(), c.getInt("DocumentNumber"));
  if (!doc || !doc->ofdTicket) return kEndOfData;
  printText(*c.device(), "ПОДТВЕРЖДЕНИЕ ОПЕРАТОРА\nФД: " + std::to_string(doc->number));
  return kOk;
}

// ---- Marking codes ----

int fnSendItemCodeData(CallContext& c) {
  const int type = c.getInt("MarkingType");
  std::string code;
  // Type 17485 is built from GTIN and SerialNumber; other types need a written barcode. The type
  // is checked only after the code, and 0 is accepted.
  if (type == 17485) code = c.getStr("GTIN") + "/" + c.getStr("SerialNumber");
  else if (!writtenCode(c, code)) return kInvalidValue;
  static const int known[] = {0, 17672, 17677, 18702, 17485, 21062, 50452, 50462};
  if (std::find(std::begin(known), std::end(known), type) == std::end(known)) return kInvalidValue;
  c.device()->state<MarkingState>().itemCodes.push_back(std::to_string(type) + ":" + code);
  return kOk;
}

// Recognition only: no marking state changes, and KMServerErrorCode is reported as -1.
int fnSendItemBarcode(CallContext& c) {
  std::string code;
  if (!writtenCode(c, code)) return kInvalidValue;
  putRecognition(c, recognise(code, c.getBool("MCOSUSign")));
  c.setInt("KMServerErrorCode", -1);
  return kOk;
}

int fnCheckItemBarcode(CallContext& c) {
  std::string code, requisites;
  const int status = c.getInt("ItemStatus");
  // ItemStatus must lie in 0 to 6, and a non-empty TLVDataHex must parse as hex.
  if (status < 0 || status > 6 || !writtenCode(c, code)) return kInvalidValue;
  const std::string hex = c.getStr("TLVDataHex");
  if (!hex.empty() && !parseHexText(hex, requisites)) return kInvalidValue;
  const Recognition r = recognise(code, c.getBool("MCCheckWithOSU"));
  putRecognition(c, r);
  MarkingState& m = c.device()->state<MarkingState>();
  c.setInt("KMServerErrorCode", m.server.errorCode);
  c.setInt("KMServerCheckingStatus", m.server.checkingStatus);
  // TLVDataHex is overwritten with the scripted server's requisites.
  c.setStr("TLVDataHex", compactHex(m.server.requisites));
  m.pending = true;
  m.pendingCode = code;
  // Without a server answer (errorCode not 0), the local result stands in when positive: NoLink
  // with an 88-character tail leaves status 3. A new check replaces any code still pending.
  m.pendingStatus = m.server.errorCode == 0 ? m.server.checkingStatus : (r.localResult > 0 ? r.localResult : 0);
  ++m.savedResults;
  return kOk;
}

// The checked code accepted (it goes with the receipt it is sold in) or declined.
int decideMarkingCode(CallContext& c, bool accept) {
  // Answers kBadParam unless a check is pending. Accepted codes wait in m.accepted until
  // storeDocument queues them in the next receipt's notification.
  MarkingState& m = c.device()->state<MarkingState>();
  if (!m.pending) return kBadParam;
  c.setInt("KMServerCheckingStatus", m.pendingStatus);
  m.pending = false;
  if (accept) {
    ++m.realizationCount;
    m.accepted.push_back(m.pendingCode);
  }
  return kOk;
}
int fnAcceptMarkingCode(CallContext& c) { return decideMarkingCode(c, true); }
int fnDeclineMarkingCode(CallContext& c) { return decideMarkingCode(c, false); }

int fnGetMarkingCodeWorkStatus(CallContext& c) {
  const MarkingState& m = c.device()->state<MarkingState>();
  const NotificationQueue& q = c.device()->state<FiscalStorage>().notifications;
  // MCCheckStatus is 4 while a checked code awaits a decision and 1 otherwise.
  c.setInt("MCCheckStatus", m.pending ? 4 : 1);
  c.setInt("MCNotificationStatus", q.items.empty() ? 0 : 1);
  c.setInt("MCCommandFlags", m.commandFlags);
  c.setInt("MCCheckResultSavedCount", m.savedResults);
  c.setInt("MCRealizationCount", m.realizationCount);
  // Free memory in buckets: below 50 is 0, 50 to 79 is 1, 80 to 89 is 2, 90 and above is 3; for
  // example, 85 gives 2.
  c.setInt("MCStorageSize", q.freeMemoryPercent < 50 ? 0 : q.freeMemoryPercent < 80 ? 1 : q.freeMemoryPercent < 90 ? 2 : 3);
  c.setInt("MessageCount", static_cast<int>(q.items.size()));
  return kOk;
}

// Accepted codes and the received item codes stay; only the saved count and any pending check are
// cleared.
int fnMarkingClearBuffer(CallContext& c) {
  MarkingState& m = c.device()->state<MarkingState>();
  m.savedResults = 0;
  m.pending = false;
  return kOk;
}

// The value of one tag, or of the structured tag begun with FNBeginSTLVTag, as hex TLV.
int getTagAsTlv(CallContext& c) {
  // The number must fit two bytes. A structured tag must be the innermost one still open and carry
  // the same number; encoding it closes it. Any other type is encoded from its value properties.
  const int number = c.getInt("TagNumber"), type = c.getInt("TagType");
  if (number < 1 || number > 0xFFFF) return kInvalidValue;
  std::string bytes;
  if (type == kTagSTLV) {
    FiscalTags& ft = c.device()->state<FiscalTags>();
    if (ft.open.empty() || ft.open.back().number != number || !encodeTagTlv(ft.open.back(), bytes))
      return kInvalidValue;
    ft.open.pop_back();
  } else {
    // The same encoder as the tags the FN keeps: a value its type cannot hold is refused.
    std::string value;
    if (!tagValue(c, number, type, value) || !encodeTlv(number, value, bytes)) return kInvalidValue;
  }
  c.setStr("TLVDataHex", compactHex(bytes));
  return kOk;
}

// ---- Sale notifications ----

int fnBeginReadNotifications(CallContext& c) {
  // Restarts reading at the first notification, offset 0, and reports that notification's number
  // and size.
  NotificationQueue& q = c.device()->state<FiscalStorage>().notifications;
  q.index = q.offset = 0;
  q.messageState = q.items.empty() ? 0 : 1;
  c.setInt("NotificationCount", static_cast<int>(q.items.size()));
  c.setInt("NotificationNumber", q.items.empty() ? 0 : q.items.front().number);
  c.setInt("NotificationSize", q.items.empty() ? 0 : static_cast<int>(q.items.front().data.size()));
  return kOk;
}

// Reads sequentially without confirming; answers kEndOfData once every notification has been read.
int fnReadNotificationBlock(CallContext& c) {
  NotificationQueue& q = c.device()->state<FiscalStorage>().notifications;
  const SaleNotification* n = readingNotification(q);
  if (!n) return kEndOfData;
  // A block size below 1 counts as 1. A 30-byte notification read in blocks of 16 gives offsets 0
  // and 16 (14 bytes), after which the next notification begins.
  const size_t size = static_cast<size_t>(std::max(q.blockSize, 1));
  c.setInt("NotificationNumber", n->number);
  c.setInt("DataOffset", static_cast<int>(q.offset));
  c.setInt("NotificationSize", static_cast<int>(n->data.size()));
  c.set<PropType::Bytes>("DataBlock", n->data.substr(q.offset, size));
  q.offset += size;
  if (q.offset >= n->data.size()) ++q.index, q.offset = 0;
  return kOk;
}

// The FN takes confirmations in order: the oldest notification first.
int fnConfirmNotificationRead(CallContext& c) {
  // Only the front notification can be confirmed; any other number answers kBadParam.
  NotificationQueue& q = c.device()->state<FiscalStorage>().notifications;
  const int number = c.getInt("NotificationNumber");
  if (q.items.empty() || q.items.front().number != number) return kBadParam;
  auto it = q.items.begin();
  const uint16_t crc = notificationCrc(it->data);
  // The range check keeps a value such as 0x1ABCD from matching after the cast to 16 bits.
  if (static_cast<uint16_t>(c.getInt("CheckSum")) != crc || c.getInt("CheckSum") < 0 || c.getInt("CheckSum") > 0xFFFF)
    return kNotificationCrc;
  // pos is always 0 here. A reading already past the front moves its index back so it still points
  // to the same notification; a reading at the front loses its offset.
  const size_t pos = static_cast<size_t>(it - q.items.begin());
  q.items.erase(it);
  if (pos < q.index) --q.index;
  else if (pos == q.index) q.offset = 0;
  if (q.items.empty()) q.messageState = 0;
  return kOk;
}

// The number and date are those of the oldest waiting notification, or zero when none waits.
int fnGetKmServerExchangeStatus(CallContext& c) {
  const NotificationQueue& q = c.device()->state<FiscalStorage>().notifications;
  c.setInt("MessageState", q.messageState);
  c.setInt("MessageCount", static_cast<int>(q.items.size()));
  c.setInt("MessageNumber", q.items.empty() ? 0 : q.items.front().number);
  putDateTime(c, q.items.empty() ? TDateTime{0} : q.items.front().date);
  c.setInt("FreeMemorySize", q.freeMemoryPercent);
  return kOk;
}

// Each method with its behaviour.
const NamedBehaviour kFnDocumentBehaviours[] = {
    // Documents read back
    {"FNFindDocument", fnFindDocument},
    {"FNGetDocumentAsString", fnGetDocumentAsString},
    {"FNPrintDocument", fnPrintDocument},
    {"FNReadFiscalBarcode", fnReadFiscalBarcode},
    {"FNRequestFiscalDocumentTLV", fnRequestFiscalDocumentTlv},
    {"FNReadFiscalDocumentTLV", fnReadFiscalDocumentTlv},
    {"FNSendTLV", fnSendTlvForDocument},
    {"FNSendTLVOperation", fnSendTlvForOperation},
    // Archive
    {"FNBeginReadArchive", fnBeginReadArchive},
    {"FNReadArchiveItem", fnReadArchiveItem},
    {"FNSaveArchive", fnSaveArchive},
    // OFD exchange
    {"FNGetInfoExchangeStatus", fnGetInfoExchangeStatus},
    {"FNGetUnconfirmedDocCount", fnGetUnconfirmedDocCount},
    {"FNGetOFDTicketByDocNumber", fnGetOfdTicket},
    {"FNPrintOperatorConfirm", fnPrintOperatorConfirm},
    // Marking codes
    {"FNSendItemCodeData", fnSendItemCodeData},
    {"FNSendItemBarcode", fnSendItemBarcode},
    {"FNCheckItemBarcode", fnCheckItemBarcode},
    {"FNAcceptMakringCode", fnAcceptMarkingCode},
    {"FNDeclineMarkingCode", fnDeclineMarkingCode},
    {"FNGetMarkingCodeWorkStatus", fnGetMarkingCodeWorkStatus},
    {"FNMarkingClearBuffer", fnMarkingClearBuffer},
    {"GetTagAsTLV", getTagAsTlv},
    // Sale notifications
    {"FNBeginReadNotifications", fnBeginReadNotifications},
    {"FNReadNotificationBlock", fnReadNotificationBlock},
    {"FNConfirmNotificationRead", fnConfirmNotificationRead},
    {"FNGetKMServerExchangeStatus", fnGetKmServerExchangeStatus},
};

}  // namespace

// Gives the two local error codes their descriptions, adds the behaviours table, and installs the
// writers that keep BarCode and BarcodeHex in step.
void registerFNDocumentBehaviours(World& w) {
  w.addDescription(kNotificationCrc, "Неверная контрольная сумма уведомления");
  w.addDescription(kWriteError, "Ошибка записи файла");
  addBehaviours(w, kFnDocumentBehaviours);
  // BarCode and BarcodeHex are one value in two forms: writing either sets both. Hex text
  // that is not bytes leaves BarCode empty (a check of it answers the driver's error).
  w.addWriter("BarCode", [](CallContext& c) { c.setStr("BarcodeHex", hexText(c.getStr("BarCode"))); });
  // Hex text that does not parse leaves BarCode empty.
  w.addWriter("BarcodeHex", [](CallContext& c) {
    std::string bytes;
    c.setStr("BarCode", parseHexText(c.getStr("BarcodeHex"), bytes) ? bytes : std::string());
  });
}

}  // namespace zentor
