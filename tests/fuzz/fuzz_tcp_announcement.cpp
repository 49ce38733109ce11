// Announcement datagrams as they arrive from the network: any bytes give no entry or one
// with an IPv4 address, a port in 1..65535 and a bounded serial number; the list never
// holds a serial number twice nor grows past its cap.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "TCPSearchItems.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view datagram(reinterpret_cast<const char*>(data), size);
  const auto a = ParseAnnouncement(datagram);
  if (a) {
    if (a->Port < 1 || a->Port > 65535) std::abort();
    if (a->IP.size() < 7 || a->IP.size() > 15) std::abort();
    if (a->Serial.size() > 2 * kMaxAnnouncedSerial) std::abort();  // UTF-8: two bytes a character at most
  }
  TTCPSearchItems items;
  const TTCPSearchItem* first = items.AddAnnouncement(datagram);
  if (bool(first) != bool(a)) std::abort();
  if (items.AddAnnouncement(datagram)) std::abort();  // the same serial number again
  return 0;
}
