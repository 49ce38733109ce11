#pragma once
// Fiscal data tag types as the pages send them: the driver's type codes, the byte
// lengths each type takes, the bounds of its values and the bytes of a value as the FN
// keeps it (little-endian integers, VLN, FVLN, Unix time, texts, byte arrays,
// structures of TLVs). Every page that sends tags takes its type codes and its bound
// checks from here. Qt-free.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fntag {

// The driver's TagType codes.
enum TTagType : int {
  ttByte = 0,
  ttUInt16 = 1,
  ttUInt32 = 2,
  ttVLN = 3,
  ttBitField = 5,
  ttUnixTime = 6,
  ttString = 7,
  ttSTLV = 8,
  ttByteArray = 9,
  ttFVLN = 11,
};

// True for the codes above; 4, 10 and the codes above 11 name no type.
bool IsTagType(int Code);

// Byte lengths a value of the type may take.
struct TTagLength {
  int Min;
  int Max;
};
TTagLength TagLength(TTagType Type);

// The largest number of a TLV's 16-bit fields: tag numbers and value lengths.
inline constexpr int kMaxTLVField = 0xFFFF;

// A value the type cannot hold.
class ETagValueError : public std::range_error {
 public:
  using std::range_error::range_error;
};

// The largest unsigned number that Length bytes hold (Length 1..8).
uint64_t MaxUnsigned(int Length);
// Value when it fits Length bytes (Length 1..8) and is not negative; ETagValueError otherwise.
uint64_t CheckUnsigned(int64_t Value, int Length);

// Byte, UInt16, UInt32 (Length is the type's own) and VLN, bit field (Length 1..8):
// the value little-endian in Length bytes.
std::string EncodeUnsigned(TTagType Type, uint64_t Value, int Length = 0);
// FVLN in Length bytes (2..8): the number of decimals (0..8) in the first byte, then the
// digits as an unsigned number. Fails for negative, not finite or too many digits.
std::string EncodeFVLN(double Value, int Length);
// Unix time: the seconds since 1970-01-01 00:00:00 in four bytes.
std::string EncodeUnixTime(int64_t Seconds);
// Seconds since 1970 of a driver date-time (days since 1899-12-30), rounded to the second.
int64_t DateTimeToUnix(double DateTime);
// Texts and byte arrays: the bytes themselves, at most MaxLength of them.
std::string EncodeBytes(std::string_view Value, int MaxLength = kMaxTLVField);
// A TLV: number and length little-endian, two bytes each, then the value.
std::string EncodeTLV(int Tag, std::string_view Value);
// A structured tag: the TLV whose value is the TLVs of its items.
std::string EncodeSTLV(int Tag, const std::vector<std::string>& ItemTLVs);

// An amount typed in roubles ("12,345" or "12.345": either separator, no blanks) as whole
// kopecks, halves to the even kopeck: 12,345 gives 1234 and 12,355 gives 1236. Text that
// is not such a number raises EConvertError (InvalidFloatText).
int64_t DecimalToKopecks(std::string_view Text);

// The items of a list field (several telephone numbers in one edit): commas, blanks and
// control characters separate items, an item in double quotes is kept whole ("" inside
// stands for one quote); each item trimmed. Empty items are dropped, so "a,,b" and a
// trailing comma give no empty tag.
std::vector<std::string> SplitTagList(std::string_view Text);

}  // namespace fntag
