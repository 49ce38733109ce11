#pragma once
// The FN's encoding of a tag value, one checked encoder per tag type: little-endian
// integers of the type's width, VLN and bit fields of 1 to 8 bytes, FVLN of 2 to 8 bytes,
// Unix time, texts in code page 866, byte arrays. A value that does not fit its type is
// refused (false), never cut. Every tag the emulated FN stores, and GetTagAsTLV, go
// through here. Qt-free: CP866 through common/CodePage.

#include <cstdint>
#include <string>
#include <string_view>

#include "ZentorTypes.h"
#include "Tags.h"

namespace zentor {

// Tag type codes as the driver's TagType carries them.
enum FnTagType : int {
  kTagByte = 0,
  kTagUInt16 = 1,
  kTagUInt32 = 2,
  kTagVLN = 3,
  kTagBitField = 5,
  kTagUnixTime = 6,
  kTagString = 7,
  kTagSTLV = 8,
  kTagByteArray = 9,
  kTagFVLN = 11,
};

// Byte, UInt16, UInt32: the value in the type's own width.
bool encodeFixed(int type, uint64_t value, std::string& out);
// VLN and bit field: in length bytes (1..8), or in the fewest bytes (at least one) when
// length is 0.
bool encodeVariable(uint64_t value, int length, std::string& out);
// FVLN: the number of decimals (0..8) in the first byte, then the digits in length-1
// bytes (length 2..8; 0 for the fewest). Refuses a negative, not finite or too long value.
bool encodeFvln(double value, int length, std::string& out);
// Unix time: the seconds since 1970 in four bytes, rounded to the second.
bool encodeUnixTime(TDateTime value, std::string& out);
// Unix time back from its four bytes; fewer bytes count as 0 seconds (1970-01-01).
TDateTime decodeUnixTime(std::string_view bytes);
// A UTF-8 text in code page 866, at most maxLength bytes; a character CP866 lacks, or
// malformed UTF-8, is refused.
bool encodeCp866(std::string_view utf8, int maxLength, std::string& out);
// A whole number of kopecks from the text of a VLN: digits, or an amount with a point or
// comma and at most two decimals. False for anything else or a value above 2^64-1.
bool vlnText(std::string_view text, uint64_t& out);

// The TLV of one value: number and length little-endian, two bytes each, then the value.
// False for a number outside 1..65535 or a value longer than 65535 bytes.
bool encodeTlv(int number, std::string_view value, std::string& out);
// The TLV of a tag: its bytes, or for a structured tag the TLVs of its items. False, with
// out untouched, when it or one of its items cannot be framed.
bool encodeTagTlv(const TagRecord& tag, std::string& out);

}  // namespace zentor
