// The archive reader on any bytes: it accepts or raises, and what it accepts is consistent.
// With bit 0 of the first byte set, the rest gets a valid title and CRC-32 first, so the
// records behind them are reached too.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "untFNNotificationArchive.h"

namespace {

const std::string& title() {
  static const std::string t =
      AddFinalSpaces(AnsiToOem("Отчет о реализации маркированного товара"), 66);
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t crcAt = TFNNotificationArchive::CRCOffset;
  if ((data[0] & 1) && file.size() >= TFNNotificationArchive::HeaderSize) {
    file.replace(0, title().size(), title());
    const std::uint32_t crc = CRC32(file.substr(crcAt + 4), CRC32(file.substr(0, crcAt)));
    for (int i = 0; i < 4; ++i) file[crcAt + std::size_t(i)] = char(crc >> (8 * i));
  }
  TNotificationArchiveFile r;
  try {
    r = ReadNotificationArchive(file);
  } catch (const std::runtime_error&) {
    return 0;
  }
  std::size_t total = TFNNotificationArchive::HeaderSize;
  for (const std::string& n : r.Notifications) total += 4 + n.size();
  if (r.Notifications.empty() || total != file.size()) std::abort();
  if (r.ProgName.size() != 256 || r.RNM.size() != 20 || r.FNSerial.size() != 16) std::abort();
  return 0;
}
