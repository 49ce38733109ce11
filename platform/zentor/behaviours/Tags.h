#pragma once
// Fiscal data tags the register has received, for the whole document or for the
// current operation, with structured tags (STLV) holding their items.

#include <cstdint>
#include <string>
#include <vector>

namespace zentor {

struct TagRecord {
  int number = 0;
  int type = 0;       // TagType; 8 for a structured tag
  std::string value;  // text form: decimal, text, hex bytes or date-time
  std::string bytes;  // the value as the FN keeps it (empty for a structured tag)
  std::vector<TagRecord> items;
};

// The n low bytes of v, least significant first: the FN's integers.
std::string littleEndianBytes(uint64_t v, int n);

// FVLN: the number of decimals (up to 8) in the first byte, then the digits in Length-1
// bytes (Length 2..8; 0 for the fewest). False for a negative or too large value.
bool fvlnBytes(double v, int length, std::string& out);

// The tag as TLV: number and length little-endian, two bytes each, then the value; a
// structured tag holds the TLVs of its items.
std::string tagTlv(const TagRecord& t);

struct FiscalTags {
  std::vector<TagRecord> document;   // FNSendTag, FNSendSTLVTag
  std::vector<TagRecord> operation;  // FNSendTagOperation, FNSendSTLVTagOperation
  std::vector<TagRecord> open;       // structured tags begun and not yet sent, innermost last
};

}  // namespace zentor
