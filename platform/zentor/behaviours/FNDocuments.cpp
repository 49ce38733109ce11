// FN documents, archive export, OFD exchange and marking-code checks.
#include "FNDocuments.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "../Behaviours.h"
#include "../Emulator.h"
#include "Crc16.h"
#include "FiscalStorage.h"
#include "Printing.h"
#include "Status.h"
#include "Tags.h"

namespace zentor {

namespace {

// Both codes get their texts in registerFNDocumentBehaviours. This one is returned by
// FNConfirmNotificationRead when CheckSum is outside 0..0xFFFF or differs from the CRC it
// recomputes for the notification.
constexpr int kNotificationCrc = 236;  // the confirmation's check value is not the notification's
constexpr int kWriteError = 237;       // the archive file cannot be written

// Takes the low `size` bytes of v, least significant first, and drops any higher bytes. For
// example, le(0x1234, 1) gives 34 and le(0x1234, 4) gives 34 12 00 00.
std::string le(uint64_t v, int size) {
  std::string out;
  for (int i = 0; i < size; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}

// The shortest little-endian bytes of a number (at least one).
std::string vln(uint64_t v) {
  // Starts from all eight bytes and then strips trailing zero bytes. For example, 300 gives 2C 01,
  // and 0 keeps its single 00.
  std::string out = le(v, 8);
  while (out.size() > 1 && out.back() == '\0') out.pop_back();
  return out;
}

// FNReadFiscalDocumentTLV and FNSendTLV expect what this builds to begin with a two-byte tag and a
// two-byte length, both little-endian, followed by the value.
std::string tlv(int tag, const std::string& value) { return fnTlv(tag, value); }

// Subtracts 25569 days, turns days into seconds, rounds to the nearest second and keeps 32 bits.
// For example, a value of 25570.5 gives 129600.
uint32_t unixTime(TDateTime dt) { return static_cast<uint32_t>(std::llround((dt.value - 25569.0) * 86400.0)); }

std::string dateText(TDateTime dt) {
  int y, mo, d, h, mi, s, ms;
  decodeDateTime(dt, y, mo, d, h, mi, s, ms);
  char buf[32];
  // Uses day.month.two-digit-year hours:minutes with no seconds, so 1 Dec 2026 09:05 prints as
  // "01.12.26 09:05". The same text appears in printed documents and in archive lines.
  std::snprintf(buf, sizeof buf, "%02d.%02d.%02d %02d:%02d", d, mo, y % 100, h, mi);
  return buf;
}

// Bytes as a text of one character a byte (U+0000..U+00FF), in UTF-8.
std::string latin1Text(const std::string& bytes) {
  std::string out;
  for (unsigned char b : bytes) {
    // Bytes below 0x80 pass through unchanged; higher bytes become a two-byte sequence, so 0xE9
    // becomes C3 A9.
    if (b < 0x80) out += static_cast<char>(b);
    else out += static_cast<char>(0xC0 | (b >> 6)), out += static_cast<char>(0x80 | (b & 0x3F));
  }
  return out;
}

// These are the only types that documentText and documentTlv give an operation line and a total.
bool isReceipt(int type) { return type == 3 || type == 4 || type == 31 || type == 41; }

// The tags of a document built from its fields, when no behaviour kept them.
std::string documentTlv(Device& d, const FnDocumentInfo& doc) {
  std::string out;
  // The registration tags are added for every registration whose document number matches, so two
  // matching registrations repeat them.
  if (doc.type == 1 || doc.type == 11) {
    for (const FnRegistration& r : d.state<FiscalStorage>().registrations)
      if (r.documentNumber == doc.number) {
        out += tlv(1018, r.inn);
        out += tlv(1037, r.rnm);
        out += tlv(1062, std::string(1, static_cast<char>(r.taxType)));
      }
  }
  // Number, date and FN serial come first; the session follows only when it is nonzero, which
  // pattern registrations never have.
  out += tlv(1040, le(static_cast<uint32_t>(doc.number), 4));
  out += tlv(1012, le(unixTime(doc.date), 4));
  out += tlv(1041, d.state<FnStatus>().serialNumber);
  if (doc.session) out += tlv(1038, le(static_cast<uint32_t>(doc.session), 4));
  if (isReceipt(doc.type)) {
    out += tlv(1054, std::string(1, static_cast<char>(doc.operationType)));
    // Negative sums give 0. Pattern document 5 has raw 3959500, which becomes 39595 and is written
    // as AB 9A.
    out += tlv(1020, vln(static_cast<uint64_t>(std::max<int64_t>(0, doc.sum.raw / 100))));
  }
  // The value is the two fixed bytes followed by the four-byte fiscal sign, six bytes in all.
  out += tlv(1077, std::string("\x31\x04", 2) + le(doc.fiscalSign, 4));
  return out;
}

// A document of the fixed pattern: number 1 registers the FN; then shifts of ten
// documents, an opening, eight receipts (the fourth a return) and a closing.
FnDocumentInfo patternDocument(Device& d, int number) {
  FnDocumentInfo doc;
  doc.number = number;
  // Each document number adds one minute to the base time, so number 60 is one hour after number 0
  // would be.
  doc.date = TDateTime{encodeDateTime(2026, 12, 1, 9).value + number / 1440.0};
  doc.fiscalSign = fnFiscalSign(number);
  if (number == 1) {
    doc.type = 1;
  } else {
    // k counts from document 2. Number 2 (pos 0) opens shift 1, numbers 3..10 are receipts, number
    // 6 (pos 4) is the return, and number 11 (pos 9) closes the shift; number 12 opens shift 2.
    const int k = number - 2, pos = k % 10;
    doc.session = k / 10 + 1;
    if (pos == 0) doc.type = 2;
    else if (pos == 9) doc.type = 5;
    else {
      doc.type = 3;
      doc.operationType = pos == 4 ? 2 : 1;
      // The product is taken in 32-bit unsigned arithmetic before the remainder. Number 3 gives
      // 23757, stored as raw 2375700.
      doc.sum = Currency::fromRaw(static_cast<int64_t>(static_cast<uint32_t>(number) * 7919u % 1000000u) * 100);
    }
  }
  // Registration reports of the FN page keep their own data.
  for (const FnRegistration& r : d.state<FiscalStorage>().registrations)
    if (r.documentNumber == number) {
      // A matching registration overrides the pattern: type 11 when it carries a reason code, type
      // 1 otherwise. It also drops the session so no shift tag or line is produced.
      doc.type = r.reasonCode ? 11 : 1;
      doc.date = r.date;
      doc.fiscalSign = static_cast<uint32_t>(r.fiscalSign);
      doc.session = 0;
    }
  return doc;
}

const char* documentTitle(int type) {
  switch (type) {
    // Any type not listed gets the generic title.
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

const char* operationText(int type) {
  switch (type) {
    // Types not listed give an empty text, so a receipt with operation type 0 gets a blank line
    // under its title.
    case 1: return "ПРИХОД";
    case 2: return "ВОЗВРАТ ПРИХОДА";
    case 3: return "РАСХОД";
    case 4: return "ВОЗВРАТ РАСХОДА";
    default: return "";
  }
}

// The document as the FN prints it; with tag numbers in front of each line when asked.
std::string documentText(Device& d, const FnDocumentInfo& doc, bool tagNumbers) {
  // Every line, including the last, ends with a newline; FNPrintDocument strips the final one
  // before printing.
  std::string out = std::string(documentTitle(doc.type)) + "\n";
  auto line = [&](int tag, const std::string& name, const std::string& value) {
    if (tagNumbers) out += "(" + std::to_string(tag) + ") ";
    out += name + ": " + value + "\n";
  };
  if (isReceipt(doc.type)) out += std::string(operationText(doc.operationType)) + "\n";
  line(1040, "ФД", std::to_string(doc.number));
  line(1012, "ДАТА, ВРЕМЯ", dateText(doc.date));
  line(1041, "ФН", d.state<FnStatus>().serialNumber);
  if (doc.session) line(1038, "СМЕНА", std::to_string(doc.session));
  if (isReceipt(doc.type)) line(1020, "ИТОГ", amountText(doc.sum));
  line(1077, "ФП", std::to_string(doc.fiscalSign));
  return out;
}

// ---- TLV reading of one document ----

struct TlvReading {
  // open means data holds a loaded document, number says which one, and pos is the offset of the
  // next tag to hand out.
  bool open = false;
  int number = 0;
  std::string data;
  size_t pos = 0;
};

// Loads the document of DocumentNumber and restarts at its first tag. Callers return its code when
// it is nonzero.
int openTlv(CallContext& c, TlvReading& r, FnDocumentInfo& doc) {
  if (!fnDocument(*c.device(), c.getInt("DocumentNumber"), doc)) return kEndOfData;
  r = TlvReading{true, doc.number, doc.tlv, 0};
  return kOk;
}

// ---- Tags as TLV ----

// The value bytes of a single tag from the text of its value property.
std::string tagValueBytes(int type, const std::string& text) {
  // Parses decimal text and stops at the first non-digit, so text that does not start with a
  // number gives 0.
  auto number = [&] { return static_cast<uint64_t>(std::strtoull(text.c_str(), nullptr, 10)); };
  switch (type) {
    // Types 0, 1 and 2 have fixed widths of 1, 2 and 4 bytes. Type 3 is as short as its value
    // allows. Any other type not listed, such as strings, uses the text bytes unchanged.
    case 0: return le(number(), 1);
    case 1: return le(number(), 2);
    case 2: return le(number(), 4);
    case 3: return vln(number());
    case 11: {
      // FVLN: the count of decimals, then the digits as a little-endian number.
      const double v = std::strtod(text.c_str(), nullptr);
      int decimals = 0;
      double scaled = v;
      // "12.345000" scales to 123.45, 1234.5 and then about 12345, stopping with 3 decimals, so
      // the result is 03 39 30. The sign is lost to fabs, and at most six decimals are kept.
      while (decimals < 6 && std::fabs(scaled - std::round(scaled)) > 1e-9) {
        scaled *= 10;
        ++decimals;
      }
      return std::string(1, static_cast<char>(decimals)) + vln(static_cast<uint64_t>(std::llround(std::fabs(scaled))));
    }
    default: return text;
  }
}

std::string compactHex(const std::string& bytes) {
  // Removes every space from hexText's output, giving one unbroken hex string.
  std::string h = hexText(bytes);
  h.erase(std::remove(h.begin(), h.end(), ' '), h.end());
  return h;
}

// ---- Marking codes ----

struct Recognition {
  // The defaults describe a code none of recognise's patterns match: no types, local result -1 and
  // local error 1.
  int markingType = 0;
  int markingTypeEx = 0;
  int markingType2 = 0;
  int localResult = -1;
  int localError = 1;
};

// An empty string is not all digits.
bool allDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char ch) { return std::isdigit(ch); });
}

// The crypto tail of a DataMatrix code: the text after the AI (91, 92 or 93) that begins a
// group, up to the next group separator.
std::string aiGroup(const std::string& code, const char* ai) {
  size_t start = 0;
  for (;;) {
    const size_t gs = code.find('\x1D', start);
    // A match counts only at the start of a group that follows a separator, never at the very
    // start of the code. The last group runs to the end of the code. For example, "…\x1D92ABCD"
    // gives "ABCD".
    if (start > 0 && code.compare(start, 2, ai) == 0) return code.substr(start + 2, gs == std::string::npos ? gs : gs - start - 2);
    if (gs == std::string::npos) return {};
    start = gs + 1;
  }
}

Recognition recognise(const std::string& code, bool osu) {
  Recognition r;
  // Purely numeric codes of 8, 13 or 14 digits pick one type per length, with a different value
  // when osu is set.
  if (allDigits(code) && (code.size() == 8 || code.size() == 13 || code.size() == 14)) {
    r.markingType = code.size() == 8 ? (osu ? 20232 : 17672) : code.size() == 13 ? (osu ? 20237 : 17677)
                                                                                 : (osu ? 20238 : 18702);
    r.markingType2 = 255;
    return r;
  }
  // Requires "01", fourteen digits, then "21" at offset 16. The length of the 92 group (88 or 44),
  // or a 4-character 93 group, chooses the extended type and local result.
  if (code.size() >= 18 && code.compare(0, 2, "01") == 0 && allDigits(code.substr(2, 14)) &&
      code.compare(16, 2, "21") == 0) {
    r.markingType = 17485;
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
  // Exactly 20 characters with dashes at offsets 2 and 9.
  if (code.size() == 20 && code[2] == '-' && code[9] == '-') {
    r.markingType = 21062;
    r.markingType2 = 255;
    return r;
  }
  // Codes of length 68 or 150 get a type by length. Anything else keeps the unrecognised defaults.
  if (code.size() == 68 || code.size() == 150) {
    r.markingType = code.size() == 68 ? 50452 : 50462;
    r.markingType2 = 255;
  }
  return r;
}

// The code the client wrote last: BarCode as text or BarcodeHex as hex text.
bool writtenCode(CallContext& c, std::string& code) {
  // Uses whichever of the two properties was written more recently. The hex path fails when the
  // text does not parse; the text path fails when it is empty.
  if (c.writtenAfter("BarcodeHex", "BarCode")) return parseHexText(c.getStr("BarcodeHex"), code);
  code = c.getStr("BarCode");
  return !code.empty();
}

void putRecognition(CallContext& c, const Recognition& r) {
  c.setInt("MarkingType", r.markingType);
  c.setInt("MarkingTypeEx", r.markingTypeEx);
  c.setInt("MarkingType2", r.markingType2);
  c.setInt("CheckItemLocalResult", r.localResult);
  c.setInt("CheckItemLocalError", r.localError);
}

// ---- Notifications ----

const SaleNotification* readingNotification(NotificationQueue& q) {
  // Returns nullptr once index has passed the last item, which FNReadNotificationBlock reports as
  // end of data.
  return q.index < q.items.size() ? &q.items[q.index] : nullptr;
}

}  // namespace

bool fnDocument(Device& d, int number, FnDocumentInfo& out) {
  // Valid numbers run from 1 to the FN's last document number. A stored document takes precedence
  // over the pattern one.
  const int last = d.state<FnStatus>().documentNumber;
  if (number < 1 || number > last) return false;
  FnDocumentStore& store = d.state<FnDocumentStore>();
  auto it = store.documents.find(number);
  out = it != store.documents.end() ? it->second : patternDocument(d, number);
  // The OFD has confirmed every document but the last few.
  out.ofdTicket = out.ofdTicket || number <= last - store.unconfirmed;
  // Tags are built only when none are kept, so a stored document with tags keeps exactly those.
  if (out.tlv.empty()) out.tlv = documentTlv(d, out);
  return true;
}

int fnFindDocument(CallContext& c) {
  FnDocumentInfo doc;
  if (!fnDocument(*c.device(), c.getInt("DocumentNumber"), doc)) return static_cast<int>(kEndOfData);
  c.setInt("DocumentType", doc.type);
  c.setBool("OFDTicketReceived", doc.ofdTicket);
  putDateTime(c, doc.date);
  c.setInt("DocumentNumber", doc.number);
  // Signs above 2147483647 read as negative through the int cast; FiscalSignAsString keeps the
  // unsigned decimal.
  c.setInt("FiscalSign", static_cast<int>(doc.fiscalSign));
  c.setStr("FiscalSignAsString", std::to_string(doc.fiscalSign));
  c.setInt("SessionNumber", doc.session);
  c.setInt("OperationType", doc.operationType);
  c.set<PropType::Currency>("Summ1", doc.sum);
  return static_cast<int>(kOk);
}

MarkingServerAnswer markingServerAnswer(MarkingAnswer a) {
  // Status bits: 0 checked, 1 check code right, 2 the status was asked, 3 the planned status is right.
  switch (a) {
    // 0x0F sets all four bits, 0x07 bits 0 to 2 and 0x03 bits 0 and 1. Tag 2106 carries the same
    // byte.
    case MarkingAnswer::Accepted: return {0, 0x0F, fnTlv(2106, std::string(1, '\x0F'))};
    case MarkingAnswer::Declined: return {0, 0x07, fnTlv(2106, std::string(1, '\x07'))};
    case MarkingAnswer::Unknown: return {0, 0x03, fnTlv(2106, std::string(1, '\x03'))};
    // The two failure answers carry no requisites, so FNCheckItemBarcode returns an empty
    // TLVDataHex for them.
    case MarkingAnswer::NoLink: return {255, 0x10, {}};
    case MarkingAnswer::BadAnswer: return {32, 5, {}};
  }
  return {};
}

SaleNotification makeSaleNotification(int number, size_t size) {
  SaleNotification n;
  n.number = number;
  // Sizes below 4 are raised to 4 so the header and CRC bytes always exist.
  size = std::max<size_t>(size, 4);
  n.data.resize(size);
  n.data[0] = '\x01';
  n.data[1] = '\x00';
  // For example, notification 1 gets byte 35 at offset 4 and 36 at offset 5; the value wraps every
  // 256.
  for (size_t i = 4; i < size; ++i) n.data[i] = static_cast<char>((number * 31 + static_cast<int>(i)) & 0xFF);
  // The CRC covers bytes 0-1 and everything from byte 4 on, skipping its own slot.
  // FNConfirmNotificationRead recomputes it over the same span.
  const uint16_t crc = CRCCITT16(n.data.substr(0, 2) + n.data.substr(4));
  n.data[2] = static_cast<char>(crc & 0xFF);
  n.data[3] = static_cast<char>(crc >> 8);
  return n;
}

NotificationQueue::NotificationQueue() {
  // With the default block size of 64, these read in 3, 1 and 5 blocks (150 = 64+64+22, 300 =
  // 4×64+44).
  const size_t sizes[] = {150, 40, 300};
  for (int n = 1; n <= 3; ++n) items.push_back(makeSaleNotification(n, sizes[n - 1]));
}

void registerFNDocumentBehaviours(World& w) {
  w.addDescription(kNotificationCrc, "Неверная контрольная сумма уведомления");
  w.addDescription(kWriteError, "Ошибка записи файла");

  // ---- Documents ----
  w.addBehaviour("FNFindDocument", fnFindDocument);
  w.addBehaviour("FNGetDocumentAsString", [](CallContext& c) {
    FnDocumentInfo doc;
    if (!fnDocument(*c.device(), c.getInt("DocumentNumber"), doc)) return static_cast<int>(kEndOfData);
    // Only fills StringForPrinting; nothing is printed.
    c.setStr("StringForPrinting", documentText(*c.device(), doc, c.getBool("ShowTagNumber")));
    return static_cast<int>(kOk);
  });
  w.addBehaviour("FNPrintDocument", [](CallContext& c) {
    FnDocumentInfo doc;
    if (!fnDocument(*c.device(), c.getInt("DocumentNumber"), doc)) return static_cast<int>(kEndOfData);
    const std::string text = documentText(*c.device(), doc, c.getBool("ShowTagNumber"));
    c.setStr("StringForPrinting", text);
    // Prints the text without its trailing newline.
    printText(*c.device(), text.substr(0, text.size() - 1));
    return static_cast<int>(kOk);
  });
  w.addBehaviour("FNRequestFiscalDocumentTLV", [](CallContext& c) {
    // The reading state belongs to the device, so a following FNReadFiscalDocumentTLV with the
    // same number continues from the first tag.
    TlvReading& r = c.device()->state<TlvReading>();
    FnDocumentInfo doc;
    if (int rc = openTlv(c, r, doc)) return rc;
    c.setInt("DocumentType", doc.type);
    // DataLength is the byte size of all tags together, headers included.
    c.setInt("DataLength", static_cast<int>(doc.tlv.size()));
    return static_cast<int>(kOk);
  });
  // One tag of the document a call; 8 after the last. A new document number starts over.
  w.addBehaviour("FNReadFiscalDocumentTLV", [](CallContext& c) {
    TlvReading& r = c.device()->state<TlvReading>();
    // Reopens when the previous reading ended or the client changed DocumentNumber, starting again
    // at the first tag.
    if (!r.open || r.number != c.getInt("DocumentNumber")) {
      FnDocumentInfo doc;
      if (int rc = openTlv(c, r, doc)) return rc;
    }
    // Fewer than four bytes left cannot hold a header, so reading ends and is closed; the next
    // call starts over.
    if (r.pos + 4 > r.data.size()) {
      r.open = false;
      return static_cast<int>(kEndOfData);
    }
    // The length sits in bytes 2-3, little-endian. TLVData includes the four header bytes, so a
    // tag with a 4-byte value returns 8 bytes and pos moves 8.
    const size_t len = static_cast<uint8_t>(r.data[r.pos + 2]) | static_cast<uint8_t>(r.data[r.pos + 3]) << 8;
    c.set<PropType::Bytes>("TLVData", r.data.substr(r.pos, 4 + len));
    r.pos += 4 + len;
    return static_cast<int>(kOk);
  });
  auto sendTlv = [](CallContext& c, bool operation) {
    const std::string data = c.get<PropType::Bytes>("TLVData");
    if (data.size() < 4) return static_cast<int>(kInvalidValue);
    TagRecord t;
    // The tag number comes from bytes 0-1. The length field is ignored, and the value is
    // everything after byte 3.
    t.number = static_cast<uint8_t>(data[0]) | static_cast<uint8_t>(data[1]) << 8;
    t.type = 9;
    t.bytes = data.substr(4);
    t.value = hexText(t.bytes);
    FiscalTags& ft = c.device()->state<FiscalTags>();
    (operation ? ft.operation : ft.document).push_back(std::move(t));
    return static_cast<int>(kOk);
  };
  w.addBehaviour("FNSendTLV", [sendTlv](CallContext& c) { return sendTlv(c, false); });
  w.addBehaviour("FNSendTLVOperation", [sendTlv](CallContext& c) { return sendTlv(c, true); });

  // ---- Archive ----
  w.addBehaviour("FNBeginReadArchive", [](CallContext& c) {
    // Each begin discards the items read before it.
    c.device()->state<FnArchiveReading>() = FnArchiveReading{true, {}};
    return static_cast<int>(kOk);
  });
  w.addBehaviour("FNReadArchiveItem", [](CallContext& c) {
    FnArchiveReading& a = c.device()->state<FnArchiveReading>();
    if (!a.begun) return static_cast<int>(kBadParam);
    FnDocumentInfo doc;
    if (!fnDocument(*c.device(), c.getInt("DocumentNumber"), doc)) return static_cast<int>(kEndOfData);
    // Numbers are kept in call order, and a repeated number is listed again.
    a.items.push_back(doc.number);
    return static_cast<int>(kOk);
  });
  // The file's format is the driver's: here one line a document read.
  w.addBehaviour("FNSaveArchive", [](CallContext& c) {
    FnArchiveReading& a = c.device()->state<FnArchiveReading>();
    if (!a.begun) return static_cast<int>(kBadParam);
    const bool markingOnly = c.getBool("MarkingOnly");
    std::ofstream f(c.getStr("FileName"), std::ios::binary | std::ios::trunc);
    if (!f) return static_cast<int>(kWriteError);
    // The header line comes first: a type-1 archive is marked TXT and any other type CRPT,
    // followed by the FN serial.
    f << (c.getInt("FNArchiveType") == 1 ? "TXT" : "CRPT") << ";" << c.device()->state<FnStatus>().serialNumber << "\r\n";
    for (int n : a.items) {
      FnDocumentInfo doc;
      // Numbers that no longer resolve, for example after the last document number dropped, are
      // skipped.
      if (!fnDocument(*c.device(), n, doc)) continue;
      // With MarkingOnly, only receipts whose tags contain that byte pair are written.
      if (markingOnly && (!isReceipt(doc.type) || doc.tlv.find(std::string("\x8A\x04", 2)) == std::string::npos)) continue;
      f << doc.number << ";" << doc.type << ";" << dateText(doc.date) << ";" << amountText(doc.sum) << ";" << doc.fiscalSign
        << "\r\n";
    }
    f.close();
    // The stream is checked again after closing. begun stays set on failure, so the save can be
    // retried with the same items.
    if (!f) return static_cast<int>(kWriteError);
    a.begun = false;
    return static_cast<int>(kOk);
  });

  // ---- OFD exchange ----
  auto unconfirmed = [](CallContext& c) {
    const int last = c.device()->state<FnStatus>().documentNumber;
    // Keeps the count within 0..last, so the default of 1 gives 0 on an FN with no documents.
    return std::clamp(c.device()->state<FnDocumentStore>().unconfirmed, 0, std::max(last, 0));
  };
  w.addBehaviour("FNGetInfoExchangeStatus", [unconfirmed](CallContext& c) {
    const int count = unconfirmed(c);
    // The oldest document still waiting: with last 100 and count 1 it is 100.
    const int first = c.device()->state<FnStatus>().documentNumber - count + 1;
    // Connected to the OFD; a message waits while documents lack their ticket.
    c.setInt("InfoExchangeStatus", count > 0 ? 0x03 : 0x01);
    c.setInt("MessageState", 0);
    c.setInt("MessageCount", count);
    FnDocumentInfo doc;
    // With nothing waiting, DocumentNumber and the date are reported as 0.
    if (count > 0 && fnDocument(*c.device(), first, doc)) {
      c.setInt("DocumentNumber", first);
      putDateTime(c, doc.date);
    } else {
      c.setInt("DocumentNumber", 0);
      putDateTime(c, TDateTime{0});
    }
    return static_cast<int>(kOk);
  });
  w.addBehaviour("FNGetUnconfirmedDocCount", [unconfirmed](CallContext& c) {
    c.setInt("DocumentCount", unconfirmed(c));
    return static_cast<int>(kOk);
  });
  w.addBehaviour("FNGetOFDTicketByDocNumber", [](CallContext& c) {
    FnDocumentInfo doc;
    if (!fnDocument(*c.device(), c.getInt("DocumentNumber"), doc) || !doc.ofdTicket) return static_cast<int>(kEndOfData);
    // The ticket is dated one minute after its document.
    putDateTime(c, TDateTime{doc.date.value + 1.0 / 1440});
    std::string sign = "\x31\x04";
    // Two fixed bytes are followed by 16 bytes; byte i takes the sign's byte (i mod 4) plus i,
    // truncated to 8 bits, making 18 bytes that latin1Text carries as text.
    for (int i = 0; i < 16; ++i) sign += static_cast<char>((doc.fiscalSign >> (i % 4 * 8)) + i);
    c.setStr("FiscalSignOFD", latin1Text(sign));
    c.setInt("DocumentNumber", doc.number);
    return static_cast<int>(kOk);
  });
  w.addBehaviour("FNPrintOperatorConfirm", [](CallContext& c) {
    FnDocumentInfo doc;
    // Fails for a document with no ticket, just like FNGetOFDTicketByDocNumber.
    if (!fnDocument(*c.device(), c.getInt("DocumentNumber"), doc) || !doc.ofdTicket) return static_cast<int>(kEndOfData);
    printText(*c.device(), "ПОДТВЕРЖДЕНИЕ ОПЕРАТОРА\nФД: " + std::to_string(doc.number));
    return static_cast<int>(kOk);
  });

  // ---- Marking codes ----
  w.addBehaviour("FNSendItemCodeData", [](CallContext& c) {
    const int type = c.getInt("MarkingType");
    std::string code;
    // Type 17485 builds its code from GTIN and SerialNumber. Every other type needs a written
    // code, and that check runs before the type is validated.
    if (type == 17485) code = c.getStr("GTIN") + "/" + c.getStr("SerialNumber");
    else if (!writtenCode(c, code)) return static_cast<int>(kInvalidValue);
    // Type 0 is accepted along with each type recognise can report.
    static const int known[] = {0, 17672, 17677, 18702, 17485, 21062, 50452, 50462};
    if (std::find(std::begin(known), std::end(known), type) == std::end(known)) return static_cast<int>(kInvalidValue);
    c.device()->state<MarkingState>().itemCodes.push_back(std::to_string(type) + ":" + code);
    return static_cast<int>(kOk);
  });
  w.addBehaviour("FNSendItemBarcode", [](CallContext& c) {
    std::string code;
    if (!writtenCode(c, code)) return static_cast<int>(kInvalidValue);
    // Only recognises the code; nothing is stored, and no check becomes pending.
    putRecognition(c, recognise(code, c.getBool("MCOSUSign")));
    c.setInt("KMServerErrorCode", -1);
    return static_cast<int>(kOk);
  });
  w.addBehaviour("FNCheckItemBarcode", [](CallContext& c) {
    std::string code, requisites;
    const int status = c.getInt("ItemStatus");
    // ItemStatus must be 0..6 and a code must have been written.
    if (status < 0 || status > 6 || !writtenCode(c, code)) return static_cast<int>(kInvalidValue);
    const std::string hex = c.getStr("TLVDataHex");
    // Requisites are only validated as hex. The property is then replaced by the server's answer.
    if (!hex.empty() && !parseHexText(hex, requisites)) return static_cast<int>(kInvalidValue);
    const Recognition r = recognise(code, c.getBool("MCCheckWithOSU"));
    putRecognition(c, r);
    MarkingState& m = c.device()->state<MarkingState>();
    c.setInt("KMServerErrorCode", m.server.errorCode);
    c.setInt("KMServerCheckingStatus", m.server.checkingStatus);
    c.setStr("TLVDataHex", compactHex(m.server.requisites));
    m.pending = true;
    // When the server answered, its status is used; otherwise the positive local result, or 0. For
    // example, NoLink with an 88-character 92 group gives 3.
    m.pendingStatus = m.server.errorCode == 0 ? m.server.checkingStatus : (r.localResult > 0 ? r.localResult : 0);
    // Each check counts toward the saved results until FNMarkingClearBuffer.
    ++m.savedResults;
    return static_cast<int>(kOk);
  });
  auto decide = [](CallContext& c, bool accept) {
    MarkingState& m = c.device()->state<MarkingState>();
    // Requires a check from FNCheckItemBarcode that has not yet been accepted or declined; a
    // second decision fails.
    if (!m.pending) return static_cast<int>(kBadParam);
    c.setInt("KMServerCheckingStatus", m.pendingStatus);
    m.pending = false;
    // Only accepting counts a realization, which also turns MCNotificationStatus to 1.
    if (accept) ++m.realizationCount;
    return static_cast<int>(kOk);
  };
  w.addBehaviour("FNAcceptMakringCode", [decide](CallContext& c) { return decide(c, true); });
  w.addBehaviour("FNDeclineMarkingCode", [decide](CallContext& c) { return decide(c, false); });
  w.addBehaviour("FNGetMarkingCodeWorkStatus", [](CallContext& c) {
    const MarkingState& m = c.device()->state<MarkingState>();
    const NotificationQueue& q = c.device()->state<NotificationQueue>();
    c.setInt("MCCheckStatus", m.pending ? 4 : 1);
    c.setInt("MCNotificationStatus", m.realizationCount > 0 ? 1 : 0);
    c.setInt("MCCommandFlags", m.commandFlags);
    c.setInt("MCCheckResultSavedCount", m.savedResults);
    c.setInt("MCRealizationCount", m.realizationCount);
    // Free memory is reported in four bands, cut at 50, 80 and 90 percent; the default of 3 gives
    // 0.
    c.setInt("MCStorageSize", q.freeMemoryPercent < 50 ? 0 : q.freeMemoryPercent < 80 ? 1 : q.freeMemoryPercent < 90 ? 2 : 3);
    c.setInt("MessageCount", static_cast<int>(q.items.size()));
    return static_cast<int>(kOk);
  });
  w.addBehaviour("FNMarkingClearBuffer", [](CallContext& c) {
    MarkingState& m = c.device()->state<MarkingState>();
    // Realizations and received item codes are kept.
    m.savedResults = 0;
    m.pending = false;
    return static_cast<int>(kOk);
  });
  // The value of one tag, or of the structured tag begun with FNBeginSTLVTag, as hex TLV.
  w.addBehaviour("GetTagAsTLV", [](CallContext& c) {
    const int number = c.getInt("TagNumber"), type = c.getInt("TagType");
    if (number < 1 || number > 0xFFFF) return static_cast<int>(kInvalidValue);
    std::string bytes;
    if (type == 8) {
      FiscalTags& ft = c.device()->state<FiscalTags>();
      // Type 8 closes the innermost open structured tag, which must carry TagNumber, and removes
      // it from the open list.
      if (ft.open.empty() || ft.open.back().number != number) return static_cast<int>(kInvalidValue);
      bytes = tagTlv(ft.open.back());
      ft.open.pop_back();
    } else {
      std::string text;
      switch (type) {
        // The value is read as unsigned 32 bits and then cut to width, so -1 with type 0 gives the
        // single byte FF.
        case 0: case 1: case 2: text = std::to_string(static_cast<uint32_t>(c.getInt("TagValueInt"))); break;
        case 3: text = c.getStr("TagValueVLN"); break;
        case 7: text = c.getStr("TagValueStr"); break;
        case 11: {
          char buf[64];
          // Six decimals let tagValueBytes find up to six significant decimal places.
          std::snprintf(buf, sizeof buf, "%.6f", c.get<PropType::Double>("TagValueFVLND"));
          text = buf;
          break;
        }
        default: return static_cast<int>(kInvalidValue);
      }
      bytes = tlv(number, tagValueBytes(type, text));
    }
    c.setStr("TLVDataHex", compactHex(bytes));
    return static_cast<int>(kOk);
  });

  // ---- Sale notifications ----
  w.addBehaviour("FNBeginReadNotifications", [](CallContext& c) {
    NotificationQueue& q = c.device()->state<NotificationQueue>();
    // Reading restarts at the first notification's first byte.
    q.index = q.offset = 0;
    q.messageState = q.items.empty() ? 0 : 1;
    c.setInt("NotificationCount", static_cast<int>(q.items.size()));
    c.setInt("NotificationNumber", q.items.empty() ? 0 : q.items.front().number);
    c.setInt("NotificationSize", q.items.empty() ? 0 : static_cast<int>(q.items.front().data.size()));
    return static_cast<int>(kOk);
  });
  w.addBehaviour("FNReadNotificationBlock", [](CallContext& c) {
    NotificationQueue& q = c.device()->state<NotificationQueue>();
    const SaleNotification* n = readingNotification(q);
    if (!n) return static_cast<int>(kEndOfData);
    // A block size below 1 is treated as 1.
    const size_t size = static_cast<size_t>(std::max(q.blockSize, 1));
    c.setInt("NotificationNumber", n->number);
    // DataOffset is where this block starts, reported before the offset advances.
    c.setInt("DataOffset", static_cast<int>(q.offset));
    c.setInt("NotificationSize", static_cast<int>(n->data.size()));
    c.set<PropType::Bytes>("DataBlock", n->data.substr(q.offset, size));
    q.offset += size;
    // Moves to the next notification once the current one is read through.
    if (q.offset >= n->data.size()) ++q.index, q.offset = 0;
    return static_cast<int>(kOk);
  });
  w.addBehaviour("FNConfirmNotificationRead", [](CallContext& c) {
    NotificationQueue& q = c.device()->state<NotificationQueue>();
    const int number = c.getInt("NotificationNumber");
    auto it = std::find_if(q.items.begin(), q.items.end(), [number](const SaleNotification& n) { return n.number == number; });
    if (it == q.items.end()) return static_cast<int>(kBadParam);
    const uint16_t crc = CRCCITT16(it->data.substr(0, 2) + it->data.substr(std::min<size_t>(4, it->data.size())));
    // The range check rejects values that only match after truncation to 16 bits, such as 0x1ABCD.
    if (static_cast<uint16_t>(c.getInt("CheckSum")) != crc || c.getInt("CheckSum") < 0 || c.getInt("CheckSum") > 0xFFFF)
      return kNotificationCrc;
    const size_t pos = static_cast<size_t>(it - q.items.begin());
    q.items.erase(it);
    // Keeps the reading position valid: removing an earlier item shifts index down, and removing
    // the current one restarts at offset 0 of whatever now takes its place.
    if (pos < q.index) --q.index;
    else if (pos == q.index) q.offset = 0;
    if (q.items.empty()) q.messageState = 0;
    return static_cast<int>(kOk);
  });
  w.addBehaviour("FNGetKMServerExchangeStatus", [](CallContext& c) {
    const NotificationQueue& q = c.device()->state<NotificationQueue>();
    // messageState changes only through FNBeginReadNotifications and confirmations.
    c.setInt("MessageState", q.messageState);
    c.setInt("MessageCount", static_cast<int>(q.items.size()));
    c.setInt("MessageNumber", q.items.empty() ? 0 : q.items.front().number);
    // With no notifications the date reads as 0.
    putDateTime(c, q.items.empty() ? TDateTime{0} : q.firstDate);
    c.setInt("FreeMemorySize", q.freeMemoryPercent);
    return static_cast<int>(kOk);
  });
}

}  // namespace zentor
