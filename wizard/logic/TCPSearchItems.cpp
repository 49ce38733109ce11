/*
 * Reads announcement datagrams into serial, IPv4 address and port, using Delphi-style position
 * helpers on a string_view. TTCPSearchItems owns its items through unique_ptr, so the pointers
 * that Add and FindBySerial return stay valid until Clear or destruction. AddAnnouncement joins
 * the parser to the list: each serial number is kept once, and the list stops growing at
 * kMaxSearchItems.
 */
#include "TCPSearchItems.h"

#include <algorithm>

#include "Utf8.h"

namespace {

// Delphi's string positions over the datagram's characters, kept inside the text:
// Pos answers 1-based positions (0 when absent), Copy and Delete clamp to the text.
size_t Pos(std::string_view Sub, std::string_view S) {
  const size_t p = S.find(Sub);
  return p == std::string_view::npos ? 0 : p + 1;
}
std::string_view Copy(std::string_view S, size_t Index) {
  return Index == 0 || Index > S.size() ? std::string_view() : S.substr(Index - 1);
}
std::string_view Delete(std::string_view S, size_t Count) { return S.substr(std::min(Count, S.size())); }
std::string_view CutAtSemicolon(std::string_view S) {
  const size_t p = S.find(';');
  return p == std::string_view::npos ? S : S.substr(0, p);
}
std::string_view TrimControls(std::string_view S) {
  while (!S.empty() && static_cast<unsigned char>(S.front()) <= ' ') S.remove_prefix(1);
  while (!S.empty() && static_cast<unsigned char>(S.back()) <= ' ') S.remove_suffix(1);
  return S;
}

// Decimal digits only, at most Max; -1 otherwise.
long Decimal(std::string_view S, long Max) {
  // More than ten characters is rejected before accumulating. The Max bound is applied only after
  // all digits are read.
  if (S.empty() || S.size() > 10) return -1;
  long v = 0;
  for (char c : S) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v <= Max ? v : -1;
}

bool IsIPv4(std::string_view S) {
  int parts = 0;
  while (true) {
    const size_t dot = S.find('.');
    const std::string_view part = S.substr(0, dot);
    // Each dotted part must be one to three digits no greater than 255. An empty part, as in
    // "1..2.3", fails, and exactly four parts are required.
    if (part.size() > 3 || Decimal(part, 255) < 0) return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    S.remove_prefix(dot + 1);
  }
  return parts == 4;
}

}  // namespace

std::optional<TTCPAnnouncement> ParseAnnouncement(std::string_view Datagram) {
  std::string_view text = Datagram;
  // All three markers must be present before any field is cut.
  if (!Pos("SN", text) || !Pos("IP", text) || !Pos("port", text)) return std::nullopt;
  // The serial starts three characters past the "S" (two marker letters and one separator) and
  // ends at the next ';'. "SN=123;IP=…" gives "123".
  const std::string_view serial = CutAtSemicolon(Copy(text, Pos("SN", text) + 3));
  // Drops everything up to and including the first ';'. "SN=123;" is seven characters, so the
  // address search starts at "IP".
  text = Delete(text, Pos(";", text));
  const std::string_view ip = CutAtSemicolon(Copy(text, Pos("IP", text) + 3));
  text = Delete(text, Pos(";", text) + 1);
  const std::string_view port = TrimControls(Copy(text, Pos("port", text) + 5));
  const long number = Decimal(port, 65535);
  // number < 1 rejects both a non-number (-1) and port 0. The serial's length is counted in
  // datagram bytes, before conversion.
  if (number < 1 || !IsIPv4(ip) || serial.size() > kMaxAnnouncedSerial) return std::nullopt;
  return TTCPAnnouncement{latin1ToUtf8(serial), std::string(ip), static_cast<int>(number)};
}

TTCPSearchItem* TTCPSearchItems::Add(std::string ASerial, std::string AIP, int APort) {
  // The item keeps a back-pointer to this list. The unique_ptr keeps the item's address fixed
  // while the vector reallocates.
  FList.push_back(std::make_unique<TTCPSearchItem>(this, std::move(ASerial), std::move(AIP), APort));
  return FList.back().get();
}

TTCPSearchItem* TTCPSearchItems::FindBySerial(std::string_view ASerial) const {
  for (const auto& item : FList)
    if (item->Serial() == ASerial) return item.get();
  return nullptr;
}

void TTCPSearchItems::Clear() { FList.clear(); }

TTCPSearchItem* TTCPSearchItems::AddAnnouncement(std::string_view Datagram) {
  auto a = ParseAnnouncement(Datagram);
  // Serial numbers are compared after conversion, in the same UTF-8 form stored by Add. A repeated
  // announcement leaves the known item's address and port unchanged.
  if (!a || FindBySerial(a->Serial) || GetCount() >= kMaxSearchItems) return nullptr;
  return Add(std::move(a->Serial), std::move(a->IP), a->Port);
}
