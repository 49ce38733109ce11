// Announcement datagrams of the registers on the network, and the list they fill.
#include <gtest/gtest.h>

#include "TCPSearchItems.h"

namespace {

// Serial, IP and port are compared only for accepted datagrams.
struct Case {
  std::string datagram;
  bool accepted;
  std::string serial, ip;
  int port;
};

// Keys take ':' or '=', and blanks after ';' are skipped. The port is trimmed, CR LF included, and
// must be decimal 1..65535. The IP must be a dotted IPv4 address with no leading blank, while the
// serial keeps its leading blank. A serial of kMaxAnnouncedSerial characters passes and one more
// is refused. The length 27 keeps the embedded NUL, which the char* constructor would cut, and the
// NUL stays in the serial.
TEST(TCPAnnouncement, Parser) {
  const Case cases[] = {
      {"SN:0012345;IP:192.168.0.5;port:7778", true, "0012345", "192.168.0.5", 7778},
      {"SN:0012345; IP:192.168.0.5; port:7778", true, "0012345", "192.168.0.5", 7778},
      {"SN: 0012345;IP:192.168.0.5;port:7778", true, " 0012345", "192.168.0.5", 7778},
      {"SN:0012345;IP:192.168.0.5;port: 7778\r\n", true, "0012345", "192.168.0.5", 7778},
      {"SN=A1;IP=10.0.0.1;port=1", true, "A1", "10.0.0.1", 1},
      {"SN:0012345;IP:192.168.0.5;port:65535", true, "0012345", "192.168.0.5", 65535},
      {"SN:0012345;IP:192.168.0.5", false, "", "", 0},             // no "port"
      {"IP:192.168.0.5;port:7778", false, "", "", 0},              // no "SN"
      {"SN:1;IP:192.168.0.5;port:77ab", false, "", "", 0},         // letters in the port
      {"SN:1;IP:192.168.0.5;port:0", false, "", "", 0},            // no port 0
      {"SN:1;IP:192.168.0.5;port:65536", false, "", "", 0},
      {"SN:1;IP:192.168.0.5;port:-1", false, "", "", 0},
      {"SN:1;IP:192.168.0.5;port:$1F", false, "", "", 0},          // decimal only
      {"SN:1;IP:192.168.0.256;port:7778", false, "", "", 0},       // not an IPv4 address
      {"SN:1;IP:host.local;port:7778", false, "", "", 0},
      {"SN:1;IP: 192.168.0.5;port:7778", false, "", "", 0},
      // Markers gone after the deletions: positions stay inside the text.
      {"portIPSN", false, "", "", 0},
      {"SN", false, "", "", 0},
      {"port;IP;SN", false, "", "", 0},
      {";;;;SN;IP;port", false, "", "", 0},
      {"SN:" + std::string(kMaxAnnouncedSerial + 1, '7') + ";IP:10.0.0.1;port:7778", false, "", "", 0},
      {"SN:" + std::string(kMaxAnnouncedSerial, '7') + ";IP:10.0.0.1;port:7778", true,
       std::string(kMaxAnnouncedSerial, '7'), "10.0.0.1", 7778},
      // Each byte is one character: bytes above 127 become the characters of that code.
      {"SN:\xC0\xFF;IP:10.0.0.1;port:7778", true, "\xC3\x80\xC3\xBF", "10.0.0.1", 7778},
      {std::string("SN:1\0;IP:10.0.0.1;port:7778", 27), true, std::string("1\0", 2), "10.0.0.1", 7778},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.datagram);
    const auto a = ParseAnnouncement(c.datagram);
    // ASSERT stops the test at the first case whose acceptance differs, before its fields are
    // read.
    ASSERT_EQ(a.has_value(), c.accepted);
    if (!a) continue;
    EXPECT_EQ(a->Serial, c.serial);
    EXPECT_EQ(a->IP, c.ip);
    EXPECT_EQ(a->Port, c.port);
  }
}

// 60000 blanks before the port digits are trimmed away rather than cutting the text short. A
// 65507-byte datagram, the largest UDP payload over IPv4, with no markers is refused.
TEST(TCPAnnouncement, LongDatagramsAreReadToTheirEnd) {
  std::string big = "SN:42;IP:10.1.2.3;port:" + std::string(60000, ' ') + "7778";
  const auto a = ParseAnnouncement(big);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Port, 7778);
  EXPECT_FALSE(ParseAnnouncement(std::string(65507, 'S')));
}

TEST(TCPSearchItems, OneEntryPerSerialNumber) {
  TTCPSearchItems items;
  TTCPSearchItem* first = items.AddAnnouncement("SN:0012345;IP:192.168.0.5;port:7778");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Owner(), &items);
  // The same register again, even at a new address, keeps its first entry.
  EXPECT_EQ(items.AddAnnouncement("SN:0012345;IP:192.168.0.5;port:7778"), nullptr);
  EXPECT_EQ(items.AddAnnouncement("SN:0012345;IP:192.168.0.9;port:7000"), nullptr);
  EXPECT_EQ(items.AddAnnouncement("garbage"), nullptr);
  TTCPSearchItem* second = items.AddAnnouncement("SN:0012346;IP:192.168.0.6;port:7778");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(items.GetCount(), 2);
  EXPECT_EQ(items.FindBySerial("0012345"), first);
  // Serials are compared as whole strings, so a trailing blank finds nothing.
  EXPECT_EQ(items.FindBySerial("0012345 "), nullptr);  // exact match
  EXPECT_EQ(first->IP(), "192.168.0.5");
  items.Clear();
  EXPECT_EQ(items.GetCount(), 0);
  EXPECT_EQ(items.FindBySerial("0012345"), nullptr);
}

// Past kMaxSearchItems, new serials are dropped. The entries keep their arrival order, so the last
// one kept is serial kMaxSearchItems - 1.
TEST(TCPSearchItems, AFloodOfSerialNumbersIsCapped) {
  TTCPSearchItems items;
  for (int i = 0; i < kMaxSearchItems + 50; ++i)
    items.AddAnnouncement("SN:" + std::to_string(i) + ";IP:10.0.0.1;port:7778");
  EXPECT_EQ(items.GetCount(), kMaxSearchItems);
  EXPECT_EQ(items.GetItem(kMaxSearchItems - 1)->Serial(), std::to_string(kMaxSearchItems - 1));
}

}  // namespace
