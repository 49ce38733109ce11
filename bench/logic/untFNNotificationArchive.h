#pragma once
// The FN marking-notification archive file: a 375-byte header naming the program, the
// register and the FN, one TLV record per notification, and a CRC-32 over the file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Notifications.h"

class TFNNotificationArchive {
 public:
  static constexpr std::size_t HeaderSize = 375;
  static constexpr std::size_t CRCOffset = 371;

  // AProgName is UTF-8 text (stored in the OEM code page); ARNM and AFNSerial are written as stored.
  TFNNotificationArchive(std::string AProgName, std::string ARNM, std::string AFNSerial,
                         std::int32_t AFFDVersion);

  // Keeps the notification even when its check value is wrong, and then raises
  // "Notification N: Invalid CRC".
  void Add(std::int32_t ANumber, std::string AData);
  // The whole file as bytes; raises on an empty archive or a notification too long to record.
  std::string GetFileData() const;
  // Writes a temporary file beside AFileName and renames it, so a failure leaves no partial file;
  // returns once the file and its folder entry are on the disk.
  void SaveToFile(const std::string& AFileName) const;

  const TNotifications& Notifications() const { return FNotifications; }

 private:
  std::string FProgName;
  std::string FRNM;
  std::string FFNSerial;
  std::int32_t FFFDVersion;
  TNotifications FNotifications;
};

// What a checked archive file holds.
struct TNotificationArchiveFile {
  std::string ProgName;  // 256 OEM bytes as stored
  std::string RNM;       // 20 bytes as stored
  std::string FNSerial;  // 16 bytes as stored
  std::uint8_t FFDVersion = 0;
  std::int32_t FirstNumber = 0;
  std::int32_t LastNumber = 0;
  std::uint32_t CRC = 0;
  std::vector<std::string> Notifications;  // the data of each record, in file order
};

// Checks the header, every record with its CRC-16 and the CRC-32; raises with the reason.
TNotificationArchiveFile ReadNotificationArchive(std::string_view fileData);
TNotificationArchiveFile LoadNotificationArchive(const std::string& fileName);

// Size bytes of Value, least significant first, for Size 1..8; otherwise raises "to large data".
std::string Int2ValueTLV(std::int64_t Value, int Size);
// S cut to Len bytes or padded on the right with blanks to Len bytes.
std::string AddFinalSpaces(std::string_view S, std::size_t Len);
// UTF-8 text to code page 866, one byte per character; "?" for what 866 lacks.
std::string AnsiToOem(std::string_view S);
// CRC-32/ISO-HDLC, as in zlib; crc carries a running value between calls.
std::uint32_t CRC32(std::string_view data, std::uint32_t crc = 0);
