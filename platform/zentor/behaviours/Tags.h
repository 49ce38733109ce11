#pragma once
// Fiscal data tags the register has received, for the whole document or for the
// current operation, with structured tags (STLV) holding their items.

#include <string>
#include <vector>

namespace zentor {

struct TagRecord {
  int number = 0;
  int type = 0;       // TagType; 8 for a structured tag
  std::string value;  // text form: decimal, text, hex bytes or date-time
  std::vector<TagRecord> items;
};

struct FiscalTags {
  std::vector<TagRecord> document;   // FNSendTag, FNSendSTLVTag
  std::vector<TagRecord> operation;  // FNSendTagOperation, FNSendSTLVTagOperation
  std::vector<TagRecord> open;       // structured tags begun and not yet sent, innermost last
};

}  // namespace zentor
