/*
 * Builds and reads the archive file of marking notifications. The file has a fixed header of cp866
 * and space-padded text, the FFD version, the first and last notification numbers, the record
 * count and a CRC-32, then one tagged record per notification. Writing and reading both check each
 * notification's CRC-16 against its stored bytes 3-4. The file CRC covers every byte except its
 * own four.
 */
#include "untFNNotificationArchive.h"

#include <array>
#include <cerrno>
#include <iterator>
#include <stdexcept>

#include "BinUtils.h"
#include "CodePage.h"
#include "DurableFile.h"
#include "SystemError.h"
#include "TextFile.h"
#include "Translation.h"

namespace {

constexpr std::string_view kTitle = "Отчет о реализации маркированного товара";
constexpr std::size_t kTitleSize = 66;
constexpr std::size_t kProgNameSize = 256;
constexpr std::size_t kRNMSize = 20;
constexpr std::size_t kFNSerialSize = 16;
constexpr std::size_t kRecordHead = 4;
constexpr unsigned char kTagLow = 0xC9, kTagHigh = 0x00;

// The reflected CRC-32 table for polynomial 0xEDB88320, built at compile time.
constexpr std::array<std::uint32_t, 256> makeCrc32Table() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
    t[i] = c;
  }
  return t;
}
constexpr auto kCrc32Table = makeCrc32Table();

// The check value a notification carries in its bytes 3 and 4; 0 when it has fewer than 4.
std::uint16_t storedCRC(std::string_view data) { return std::uint16_t(BinToInt(data, 3, 2)); }

// A header field: 0-based offset, little-endian.
std::uint32_t headerInt(std::string_view file, std::size_t offset, int size) {
  return std::uint32_t(BinToInt(file, int(offset) + 1, size));
}

std::uint32_t fileCRC(std::string_view file) {
  using Arch = TFNNotificationArchive;
  // The CRC field is skipped by chaining. The CRC of the bytes before it is the start value for
  // the bytes after it, which gives the same result as one pass over the file without those four
  // bytes.
  return CRC32(file.substr(Arch::CRCOffset + 4), CRC32(file.substr(0, Arch::CRCOffset)));
}

std::string oemTitle() { return AddFinalSpaces(AnsiToOem(kTitle), kTitleSize); }

[[noreturn]] void fail(const std::string& why) { throw std::runtime_error(why); }

}  // namespace

std::string Int2ValueTLV(std::int64_t Value, int Size) {
  if (Size < 1 || Size > 8) throw std::runtime_error("to large data");
  return IntToBin(Value, Size);
}

// Cuts or pads to exactly Len bytes: "1234" with Len 6 becomes "1234  ", and with Len 2 it becomes
// "12".
std::string AddFinalSpaces(std::string_view S, std::size_t Len) {
  if (S.size() >= Len) return std::string(S.substr(0, Len));
  return std::string(S) + std::string(Len - S.size(), ' ');
}

std::string AnsiToOem(std::string_view S) { return utf8ToCodePage(CodePage::Cp866, S); }

std::uint32_t CRC32(std::string_view data, std::uint32_t crc) {
  // Inverting on entry and exit lets a result be passed back as crc to continue over more data.
  crc = ~crc;
  for (unsigned char b : data) crc = kCrc32Table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

TFNNotificationArchive::TFNNotificationArchive(std::string AProgName, std::string ARNM,
                                               std::string AFNSerial, std::int32_t AFFDVersion)
    : FProgName(std::move(AProgName)),
      FRNM(std::move(ARNM)),
      FFNSerial(std::move(AFNSerial)),
      FFFDVersion(AFFDVersion) {}

void TFNNotificationArchive::Add(std::int32_t ANumber, std::string AData) {
  auto* item = new TNotification(&FNotifications);
  item->FNumber = ANumber;
  item->FData = std::move(AData);
  // GetCRC skips bytes 3-4 of the data and storedCRC reads exactly those, so the check needs no
  // separate stored field.
  if (item->GetCRC() != storedCRC(item->FData))
    throw std::runtime_error("Notification " + std::to_string(ANumber) + ": Invalid CRC");
}

std::string TFNNotificationArchive::GetFileData() const {
  const int count = FNotifications.GetCount();
  if (count == 0) throw std::runtime_error(Translate("Нет ни одного уведомления"));
  // The record's length field has 16 bits; a longer notification would corrupt the file.
  for (int i = 0; i < count; ++i) {
    const TNotification* n = FNotifications.GetItem(i);
    if (n->FData.size() > 0xFFFF)
      throw std::runtime_error("Notification " + std::to_string(n->FNumber) + ": data too long (" +
                               std::to_string(n->FData.size()) + " bytes)");
  }
  // The reader takes the header fields at these fixed widths and in this order: 66, 256, 20, 16
  // and 1 bytes, then four fields of 4 bytes.
  std::string file = oemTitle();
  file += AddFinalSpaces(AnsiToOem(FProgName), kProgNameSize);
  // The RNM and serial are padded but not recoded, unlike the title and program name.
  file += AddFinalSpaces(FRNM, kRNMSize);
  file += AddFinalSpaces(FFNSerial, kFNSerialSize);
  file += Int2ValueTLV(FFFDVersion & 0xFF, 1);
  // The first and last numbers come from the first and last items added, without sorting.
  file += Int2ValueTLV(FNotifications.GetItem(0)->FNumber, 4);
  file += Int2ValueTLV(FNotifications.GetItem(count - 1)->FNumber, 4);
  file += Int2ValueTLV(count, 4);
  // Four zero bytes hold the place that replace fills with the file CRC once every record is in.
  file += Int2ValueTLV(0, 4);
  for (int i = 0; i < count; ++i) file += FNotifications.GetItem(i)->GetData();
  file.replace(CRCOffset, 4, Int2ValueTLV(fileCRC(file), 4));
  return file;
}

void TFNNotificationArchive::SaveToFile(const std::string& AFileName) const {
  // Whole or not at all, and with its folder on the disk: without that a power cut after
  // the rename can bring back the folder without the new file, while the FN already
  // dropped what it held. The message names the file, the system's reason after it.
  WriteFileDurably(AFileName, GetFileData());
}

TNotificationArchiveFile ReadNotificationArchive(std::string_view f) {
  using Arch = TFNNotificationArchive;
  if (f.size() < Arch::HeaderSize) fail("Not a notification archive: the file is too short");
  if (f.substr(0, kTitleSize) != oemTitle()) fail("Not a notification archive: wrong title");
  TNotificationArchiveFile r;
  std::size_t pos = kTitleSize;
  r.ProgName = std::string(f.substr(pos, kProgNameSize));
  pos += kProgNameSize;
  r.RNM = std::string(f.substr(pos, kRNMSize));
  pos += kRNMSize;
  r.FNSerial = std::string(f.substr(pos, kFNSerialSize));
  pos += kFNSerialSize;
  r.FFDVersion = static_cast<unsigned char>(f[pos++]);
  r.FirstNumber = std::int32_t(headerInt(f, pos, 4));
  r.LastNumber = std::int32_t(headerInt(f, pos + 4, 4));
  const auto count = std::int32_t(headerInt(f, pos + 8, 4));
  r.CRC = headerInt(f, Arch::CRCOffset, 4);
  if (count < 1) fail("Invalid archive: record count " + std::to_string(count));
  if (count == 1 && r.FirstNumber != r.LastNumber)
    fail("Invalid archive: one record but different first and last numbers");

  pos = Arch::HeaderSize;
  // Each record is C9 00, a little-endian 16-bit length and the data: C9 00 10 01 announces 0x0110
  // = 272 data bytes.
  while (pos < f.size()) {
    const std::string at = " at offset " + std::to_string(pos);
    if (f.size() - pos < kRecordHead) fail("Invalid archive: truncated record" + at);
    if (static_cast<unsigned char>(f[pos]) != kTagLow ||
        static_cast<unsigned char>(f[pos + 1]) != kTagHigh)
      fail("Invalid archive: wrong record tag" + at);
    const std::size_t len = static_cast<unsigned char>(f[pos + 2]) |
                            std::size_t(static_cast<unsigned char>(f[pos + 3])) << 8;
    // Written as a subtraction from the remaining size, which the check above keeps at 4 or more,
    // so no sum can overflow.
    if (f.size() - pos - kRecordHead < len) fail("Invalid archive: truncated record" + at);
    // An ownerless TNotification only lends its GetCRC to the record's data, which is then moved
    // out.
    TNotification n(nullptr);
    n.FData = std::string(f.substr(pos + kRecordHead, len));
    if (n.GetCRC() != storedCRC(n.FData)) fail("Invalid archive: wrong notification CRC" + at);
    r.Notifications.push_back(std::move(n.FData));
    pos += kRecordHead + len;
  }
  // The header count must match the records found; beyond the one-record case, the first and last
  // numbers are not compared with the records.
  if (r.Notifications.size() != std::size_t(count))
    fail("Invalid archive: " + std::to_string(r.Notifications.size()) + " records, header says " +
         std::to_string(count));
  // The file CRC is checked last, so a malformed file gets its more specific message first.
  if (fileCRC(f) != r.CRC) fail("Invalid archive: wrong file CRC");
  return r;
}

TNotificationArchiveFile LoadNotificationArchive(const std::string& fileName) {
  return ReadNotificationArchive(ReadWholeFile(fileName));
}
