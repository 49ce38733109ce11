/*
 * Turns values into the byte forms of FN tags: fixed-size integers by tag type, variable-length
 * integers, FVLN (a point byte followed by digit bytes), Unix time as four bytes of seconds, and
 * exact CP866 text. These are framed as TLV with a two-byte number and two-byte length, and STLV
 * nests encoded children inside one TLV. Every encoder returns false without touching `out` when
 * the value is out of range or does not fit, so callers must check the result before using `out`.
 * `vlnText` reads decimal text, treating a fraction of up to two digits as kopecks.
 */
#include "TagCodec.h"

#include <cmath>
#include <limits>

#include "BinUtils.h"
#include "CodePage.h"
#include "ZentorFacts.h"

namespace zentor {

namespace {

// The fewest bytes, from 1 to 8, that hold v: 0 and 255 need 1, 256 needs 2.
int codecFewest(uint64_t v) {
  int n = 1;
  while (n < 8 && (v >> (8 * n)) != 0) ++n;
  return n;
}

// n of 8 or more always fits, which also avoids a 64-bit shift, which is undefined.
bool codecFits(uint64_t v, int n) { return n >= 8 || v < (uint64_t{1} << (8 * n)); }

}  // namespace

bool encodeFixed(int type, uint64_t value, std::string& out) {
  // Only the byte, UInt16 and UInt32 types have a fixed width; any other type fails. For example,
  // 300 fails as `kTagByte`.
  const int n = type == kTagByte ? 1 : type == kTagUInt16 ? 2 : type == kTagUInt32 ? 4 : 0;
  if (n == 0 || !codecFits(value, n)) return false;
  out = IntToBin(static_cast<int64_t>(value), n);
  return true;
}

bool encodeVariable(uint64_t value, int length, std::string& out) {
  // A length of 0 means "as few bytes as the value needs".
  if (length == 0) length = codecFewest(value);
  if (length < 1 || length > 8 || !codecFits(value, length)) return false;
  out = IntToBin(static_cast<int64_t>(value), length);
  return true;
}

bool encodeFvln(double value, int length, std::string& out) {
  // A given length must be 2 to 8 bytes: one point byte plus at least one byte of digits.
  if (!std::isfinite(value) || value < 0 || (length != 0 && (length < 2 || length > 8))) return false;
  const qx::FvlnDigits fvln = qx::fvlnDigits(value);
  // Seven bytes of digits at most.
  if (fvln.digits >= 72057594037927936.0L) return false;
  const uint64_t digits = static_cast<uint64_t>(fvln.digits);
  // n counts only the digit bytes: a length of 8 leaves 7.
  const int n = length == 0 ? codecFewest(digits) : length - 1;
  if (n > 7 || !codecFits(digits, n)) return false;
  out = static_cast<char>(fvln.point) + IntToBin(static_cast<int64_t>(digits), n);
  return true;
}

bool encodeUnixTime(TDateTime value, std::string& out) {
  // Days since the epoch are turned into seconds rounded to the nearest whole one. Dates before
  // the epoch and values past 2^32−1 seconds fail, and NaN fails too, since every comparison with
  // it is false.
  const double seconds = std::round((value.value - qx::kUnixEpochDays) * 86400.0);
  if (!(seconds >= 0 && seconds <= 4294967295.0)) return false;
  out = IntToBin(static_cast<int64_t>(seconds), 4);
  return true;
}

TDateTime decodeUnixTime(std::string_view bytes) {
  return TDateTime{qx::kUnixEpochDays + static_cast<double>(BinToInt(bytes, 1, 4)) / 86400.0};
}

bool encodeCp866(std::string_view utf8, int maxLength, std::string& out) {
  std::string bytes;
  // The conversion must be exact: any character CP866 lacks fails the whole text. `maxLength`
  // bounds the encoded bytes.
  if (!utf8ToCodePageExact(CodePage::Cp866, utf8, bytes)) return false;
  if (static_cast<int64_t>(bytes.size()) > maxLength) return false;
  out = std::move(bytes);
  return true;
}

// Examples: "12" gives 12; "12.5" and "12,50" give 1250; "12." gives 1200; "12.345", ".5" and "1a"
// fail.
bool vlnText(std::string_view text, uint64_t& out) {
  uint64_t whole = 0;
  size_t i = 0;
  if (text.empty()) return false;
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const unsigned digit = static_cast<unsigned>(text[i] - '0');
    // Stops before `whole * 10 + digit` could pass `uint64_t`'s maximum.
    if (whole > (kMax - digit) / 10) return false;
    whole = whole * 10 + digit;
  }
  if (i == 0) return false;
  if (i == text.size()) {
    out = whole;
    return true;
  }
  // An amount: whole roubles and up to two decimals become kopecks.
  if (text[i] != '.' && text[i] != ',') return false;
  std::string_view fraction = text.substr(i + 1);
  if (fraction.size() > 2) return false;
  uint64_t kopecks = 0;
  for (size_t k = 0; k < 2; ++k) {
    const char ch = k < fraction.size() ? fraction[k] : '0';
    if (ch < '0' || ch > '9') return false;
    kopecks = kopecks * 10 + static_cast<unsigned>(ch - '0');
  }
  if (whole > (kMax - kopecks) / 100) return false;
  out = whole * 100 + kopecks;
  return true;
}

bool encodeTlv(int number, std::string_view value, std::string& out) {
  // Both the tag number and the value length must fit two bytes.
  if (number < 1 || number > 0xFFFF || value.size() > 0xFFFF) return false;
  out = IntToBin(number, 2) + IntToBin(static_cast<int64_t>(value.size()), 2) + std::string(value);
  return true;
}

// Tags other than STLV are framed from their bytes as they stand. An STLV concatenates its
// children, each encoded recursively; any failing child, or a total past 0xFFFF bytes, fails the
// whole tag. The size is checked after each child, so encoding stops early.
bool encodeTagTlv(const TagRecord& tag, std::string& out) {
  if (tag.type != kTagSTLV) return encodeTlv(tag.number, tag.bytes, out);
  std::string items, item;
  for (const TagRecord& t : tag.items) {
    if (!encodeTagTlv(t, item)) return false;
    items += item;
    if (items.size() > 0xFFFF) return false;
  }
  return encodeTlv(tag.number, items, out);
}

}  // namespace zentor
