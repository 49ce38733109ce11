#pragma once
// Fiscal data tags the register has received, for the whole document or for the
// current operation, with structured tags (STLV) holding their items.

#include <cstdint>
#include <string>
#include <vector>

namespace zentor {

struct TagRecord {
  int number = 0;
  int type = 0;       // TagType (FnTagType); kTagSTLV holds items instead of bytes
  std::string bytes;  // the value as the FN keeps it (empty for a structured tag)
  std::vector<TagRecord> items;
};

// The text of a tag's value, read from the bytes the FN keeps: numbers in decimal, sums as
// roubles and kopecks, Unix time as a date-time, texts from CP866, FVLN as its decimal
// fraction, byte arrays in hex but the fiscal sign (1077) as its number; empty for a
// structured tag.
std::string tagText(const TagRecord& t);

class CallContext;
// The value of a tag of the type from the property its type uses (TagValueInt, TagValueVLN,
// TagValueBin, TagValueDateTime, TagValueStr, TagValueFVLND; TagValueLength for the
// variable ones), as the bytes the FN keeps. Where two properties can carry it (VLN, bit
// field) the one the client wrote last. False for an unknown type or a value the type cannot
// hold.
bool tagValue(CallContext& c, int number, int type, std::string& bytes);
// False for a value the FN refuses: an INN not of 10 or 12 digits, an empty agent or
// supplier text, an agent sign outside its mask.
bool tagValueAccepted(const TagRecord& t);

struct FiscalTags {
  std::vector<TagRecord> document;   // FNSendTag, FNSendSTLVTag
  std::vector<TagRecord> operation;  // FNSendTagOperation, FNSendSTLVTagOperation
  std::vector<TagRecord> open;       // structured tags begun and not yet sent, innermost last
};

}  // namespace zentor
