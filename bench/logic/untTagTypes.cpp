/*
 * Encodes tag values into the byte forms described per type. It checks each length and value bound
 * first and raises ETagValueError with a message and the offending number when one fails. The
 * integer encoders share MaxUnsigned and LittleEndian. EncodeTLV wraps any value in a two-byte
 * number and a two-byte length, and EncodeSTLV nests TLVs by concatenation. DecimalToKopecks and
 * SplitTagList parse the pages' typed text before it is encoded.
 */
#include "untTagTypes.h"

#include <algorithm>
#include <cmath>

#include "SysUtils.h"
#include "ZentorFacts.h"

namespace fntag {

namespace {

// Writes the low Length bytes of Value, lowest first; higher bytes are dropped, so callers check
// the range beforehand.
std::string LittleEndian(uint64_t Value, int Length) {
  std::string out;
  for (int i = 0; i < Length; ++i) out += static_cast<char>((Value >> (8 * i)) & 0xFF);
  return out;
}

// Bound failures report through here as the message, ": " and the number; a length of 9 gives the
// length text followed by ": 9".
[[noreturn]] void Fail(const char* What, long long Value) {
  throw ETagValueError(Format("%s: %lld", What, Value));
}

void CheckLength(TTagType Type, int Length) {
  const TTagLength range = TagLength(Type);
  if (Length < range.Min || Length > range.Max) Fail("Недопустимая длина значения тега", Length);
}

}  // namespace

bool IsTagType(int Code) {
  switch (Code) {
    case ttByte:
    case ttUInt16:
    case ttUInt32:
    case ttVLN:
    case ttBitField:
    case ttUnixTime:
    case ttString:
    case ttSTLV:
    case ttByteArray:
    case ttFVLN:
      return true;
    default:
      return false;
  }
}

TTagLength TagLength(TTagType Type) {
  switch (Type) {
    case ttByte: return {1, 1};
    case ttUInt16: return {2, 2};
    case ttUInt32:
    case ttUnixTime: return {4, 4};
    case ttVLN:
    case ttBitField: return {1, 8};
    case ttFVLN: return {2, 8};
    default: return {0, kMaxTLVField};
  }
}

uint64_t MaxUnsigned(int Length) {
  if (Length < 1 || Length > 8) Fail("Недопустимая длина значения тега", Length);
  // Shifting a uint64_t by 64 is undefined, so 8 bytes returns the maximum directly; Length 2
  // gives 65535.
  return Length == 8 ? UINT64_MAX : (uint64_t{1} << (8 * Length)) - 1;
}

uint64_t CheckUnsigned(int64_t Value, int Length) {
  // The sign test comes first: cast to uint64_t, -1 would become the largest value and pass for
  // Length 8.
  if (Value < 0 || static_cast<uint64_t>(Value) > MaxUnsigned(Length)) Fail("Значение тега вне диапазона", Value);
  return static_cast<uint64_t>(Value);
}

std::string EncodeUnsigned(TTagType Type, uint64_t Value, int Length) {
  switch (Type) {
    case ttByte:
    case ttUInt16:
    // Fixed-width types take their own length and ignore the Length argument, so the default 0
    // works for them; VLN and bit fields must pass 1..8.
    case ttUInt32: Length = TagLength(Type).Min; break;
    case ttVLN:
    case ttBitField: CheckLength(Type, Length); break;
    // The message carries the type code, for example 7 for a string.
    default: Fail("Тип тега не целый", Type);
  }
  if (Value > MaxUnsigned(Length)) throw ETagValueError(Format("Значение тега вне диапазона: %llu",
                                                               static_cast<unsigned long long>(Value)));
  return LittleEndian(Value, Length);
}

std::string EncodeFVLN(double Value, int Length) {
  CheckLength(ttFVLN, Length);
  if (!std::isfinite(Value) || Value < 0) throw ETagValueError("Значение тега вне диапазона");
  // The first byte holds the position of the decimal point, so the digits get Length - 1 bytes:
  // Length 3 allows digits up to 65535.
  const uint64_t max = MaxUnsigned(Length - 1);
  const qx::FvlnDigits fvln = qx::fvlnDigits(Value);
  if (fvln.digits > static_cast<long double>(max)) throw ETagValueError("Значение тега вне диапазона");
  return static_cast<char>(fvln.point) + LittleEndian(static_cast<uint64_t>(fvln.digits), Length - 1);
}

std::string EncodeUnixTime(int64_t Seconds) {
  // Four bytes hold 0..4294967295; anything outside raises with the seconds in the message.
  if (Seconds < 0 || Seconds > 0xFFFFFFFFLL) Fail("Значение тега вне диапазона", Seconds);
  return LittleEndian(static_cast<uint64_t>(Seconds), 4);
}

int64_t DateTimeToUnix(double DateTime) {
  // qx::kUnixEpochDays is subtracted to count from 1970, then days become seconds; llround rounds
  // half away from zero, so 0.5 s becomes 1 s.
  return static_cast<int64_t>(std::llround((DateTime - qx::kUnixEpochDays) * 86400.0));
}

std::string EncodeBytes(std::string_view Value, int MaxLength) {
  // A larger MaxLength cannot lift the limit past what a TLV's two-byte length holds.
  if (MaxLength > kMaxTLVField) MaxLength = kMaxTLVField;
  if (static_cast<int64_t>(Value.size()) > MaxLength)
    Fail("Недопустимая длина значения тега", static_cast<long long>(Value.size()));
  return std::string(Value);
}

std::string EncodeTLV(int Tag, std::string_view Value) {
  if (Tag < 1 || Tag > kMaxTLVField) Fail("Недопустимый номер тега", Tag);
  const std::string value = EncodeBytes(Value);
  // Example: tag 1008 with the value "ab" gives F0 03 02 00 followed by "ab". EncodeBytes has
  // already bounded the length to 65535, so two bytes hold it.
  return LittleEndian(static_cast<uint64_t>(Tag), 2) + LittleEndian(value.size(), 2) + value;
}

std::string EncodeSTLV(int Tag, const std::vector<std::string>& ItemTLVs) {
  std::string value;
  for (const std::string& item : ItemTLVs) value += item;
  // The item TLVs are joined as given and are not checked; the total must still fit in 65535
  // bytes, or EncodeTLV raises.
  return EncodeTLV(Tag, value);
}

int64_t DecimalToKopecks(std::string_view Text) {
  const auto fail = [&]() -> int64_t {
    throw EConvertError(InvalidFloatText(Text));
  };
  size_t i = 0;
  // A leading sign is consumed only when present: i moves past it, and negative is true only for
  // '-'.
  const bool negative = !Text.empty() && (Text[0] == '-' || Text[0] == '+') && Text[i++] == '-';
  std::string whole, fraction;
  while (i < Text.size() && Text[i] >= '0' && Text[i] <= '9') whole += Text[i++];
  if (i < Text.size() && (Text[i] == '.' || Text[i] == ',')) {
    ++i;
    while (i < Text.size() && Text[i] >= '0' && Text[i] <= '9') fraction += Text[i++];
  }
  // Parsing stops at the first byte that is neither a digit nor the one separator. Anything left
  // over fails, and so does text with no digits at all ("." or "-"); "5." and ",5" pass.
  if (i != Text.size() || (whole.empty() && fraction.empty())) return fail();
  // Leading zeros do not count toward the 15-digit cap.
  whole.erase(0, whole.find_first_not_of('0'));
  if (whole.size() > 15) return fail();  // far beyond any amount a tag holds
  // Pads the fraction to at least two digits: "12,3" gives 1230 kopecks.
  fraction.resize(std::max<size_t>(fraction.size(), 2), '0');
  int64_t kopecks = (whole.empty() ? 0 : std::stoll(whole)) * 100 + std::stoll(fraction.substr(0, 2));
  // The digits after the kopecks: above a half rounds up, a half to the even kopeck.
  const std::string rest = fraction.substr(2);
  const bool half = !rest.empty() && rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string::npos;
  // Rounding works on the magnitude before the sign is applied, so -12,345 gives -1234. "12,3451"
  // has the rest "51", which is not exactly a half, so 1234 becomes 1235.
  if ((!rest.empty() && rest[0] > '5') || (!rest.empty() && rest[0] == '5' && !half) || (half && kopecks % 2 == 1))
    ++kopecks;
  return negative ? -kopecks : kopecks;
}

std::vector<std::string> SplitTagList(std::string_view Text) {
  std::vector<std::string> items;
  // Every byte up to the blank is a separator; the unsigned cast keeps UTF-8 bytes above 0x7F
  // inside items.
  const auto separator = [](char ch) { return ch == ',' || static_cast<unsigned char>(ch) <= ' '; };
  size_t i = 0;
  while (i < Text.size()) {
    if (separator(Text[i])) {
      ++i;
      continue;
    }
    std::string item;
    // A quote that is never closed takes the rest of the text as the item.
    if (Text[i] == '"') {
      for (++i; i < Text.size(); ++i) {
        if (Text[i] != '"') {
          item += Text[i];
        } else if (i + 1 < Text.size() && Text[i + 1] == '"') {
          item += '"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
    }
    // Unquoted text, or what follows a closing quote up to the next separator.
    while (i < Text.size() && !separator(Text[i])) item += Text[i++];
    // An item made only of "" trims to empty and is dropped here.
    item = Trim(item);
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

}  // namespace fntag
