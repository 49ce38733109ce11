#pragma once
// The registers that announce themselves on the local network, one entry per serial
// number, and the reading of their announcement datagrams. Qt-free, so the parser is
// tested and fuzzed on its own; TTCPDeviceSearch feeds it from the UDP socket.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TTCPSearchItems;

class TTCPSearchItem {
 public:
  TTCPSearchItem(TTCPSearchItems* AOwner, std::string ASerial, std::string AIP, int APort)
      : FOwner(AOwner), FSerial(std::move(ASerial)), FPort(APort), FIP(std::move(AIP)) {}

  TTCPSearchItems* Owner() const { return FOwner; }
  const std::string& Serial() const { return FSerial; }
  int Port() const { return FPort; }
  const std::string& IP() const { return FIP; }

 private:
  TTCPSearchItems* FOwner;
  std::string FSerial;
  int FPort;
  std::string FIP;
};

// What one announcement says.
struct TTCPAnnouncement {
  std::string Serial;  // UTF-8; each byte of the datagram is one character
  std::string IP;      // an IPv4 address in dotted form
  int Port = 0;        // 1..65535
};

// Longest serial number taken from an announcement, in bytes.
inline constexpr size_t kMaxAnnouncedSerial = 64;
// Most registers kept; later announcements of new serial numbers are ignored.
inline constexpr int kMaxSearchItems = 256;

// Reads a datagram with the markers "SN", "IP" and "port" (each followed by one
// separator character); none when a marker is missing, the address is not IPv4, the
// port is not a number in 1..65535 or the serial number is too long.
std::optional<TTCPAnnouncement> ParseAnnouncement(std::string_view Datagram);

class TTCPSearchItems {
 public:
  TTCPSearchItems() = default;
  ~TTCPSearchItems() { Clear(); }
  TTCPSearchItems(const TTCPSearchItems&) = delete;
  TTCPSearchItems& operator=(const TTCPSearchItems&) = delete;

  TTCPSearchItem* Add(std::string ASerial, std::string AIP, int APort);
  // The first item with exactly this serial number, else none.
  TTCPSearchItem* FindBySerial(std::string_view ASerial) const;
  void Clear();
  int GetCount() const { return static_cast<int>(FList.size()); }
  TTCPSearchItem* GetItem(int Index) const { return FList.at(Index).get(); }

  // The item a datagram announces for the first time, else none: unreadable
  // datagrams, known serial numbers and a full list add nothing.
  TTCPSearchItem* AddAnnouncement(std::string_view Datagram);

 private:
  std::vector<std::unique_ptr<TTCPSearchItem>> FList;
};
