/*
 * Converts between raw bytes and spaced hex text, with vector forms that go through the string
 * forms. It also reads and writes little-endian integers at 1-based positions in byte strings, and
 * sets and tests single bits.
 */
#include "BinUtils.h"

#include <charconv>

#include "SysUtils.h"

std::string StrToHex(std::string_view data) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  // Two digits per byte plus a blank between bytes needs at most three chars a byte.
  out.reserve(data.size() * 3);
  for (size_t i = 0; i < data.size(); ++i) {
    if (i > 0) out += ' ';
    const auto b = static_cast<unsigned char>(data[i]);
    out += digits[b >> 4];
    out += digits[b & 0x0F];
  }
  return out;
}

namespace {
bool hexByte(const std::string& token, uint8_t& out) {
  unsigned v = 0;
  auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v, 16);
  // The whole token must parse: "G1" fails, while a lone "1" gives 0x01.
  if (ec != std::errc() || end != token.data() + token.size() || v > 0xFF) return false;
  out = static_cast<uint8_t>(v);
  return true;
}
}  // namespace

std::string HexToStr(std::string_view text) {
  std::string result;
  std::string token;
  uint8_t b = 0;
  for (char c : text) {
    // Trim drops a separator at once, so blanks between tokens never form one: "0A FF" yields "0A"
    // on its second char, then nothing for ' ', then "FF".
    token = Trim(token + c);
    // Whatever Trim drops (blank, TAB, line ends) also ends a one-digit token.
    if (!token.empty() && (token.size() == 2 || static_cast<unsigned char>(c) <= ' ')) {
      if (!hexByte(token, b)) return result;
      result += static_cast<char>(b);
      token.clear();
    }
  }
  // A last one-digit token with no separator after it still counts; a bad one is dropped.
  if (!token.empty() && hexByte(token, b)) result += static_cast<char>(b);
  return result;
}

std::string BytesToString(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> StringToBytes(std::string_view data) {
  return std::vector<uint8_t>(data.begin(), data.end());
}

std::string BytesToHex(const std::vector<uint8_t>& bytes) { return StrToHex(BytesToString(bytes)); }

std::vector<uint8_t> HexToBytes(std::string_view text) { return StringToBytes(HexToStr(text)); }

uint64_t BinToInt(std::string_view data, int pos, int size) {
  if (pos <= 0 || size <= 0 || data.size() < static_cast<size_t>(pos)) return 0;
  // Counts the bytes from pos through the end: 10 bytes from pos 3 leaves 8.
  const size_t available = data.size() - static_cast<size_t>(pos) + 1;
  if (available < static_cast<size_t>(size)) return 0;
  const int count = size > 8 ? 8 : size;
  uint64_t v = 0;
  // Taking the highest index first shifts earlier bytes down, so bytes 01 02 give 0x0201.
  for (int i = count - 1; i >= 0; --i)
    v = (v << 8) | static_cast<unsigned char>(data[static_cast<size_t>(pos - 1 + i)]);
  return v;
}

std::string IntToBin(int64_t value, int size) {
  if (size < 1 || size > 8) return {};
  std::string out(static_cast<size_t>(size), '\0');
  // Negative values keep their two's-complement bytes: -1 with size 2 gives FF FF.
  auto u = static_cast<uint64_t>(value);
  for (int i = 0; i < size; ++i, u >>= 8) out[static_cast<size_t>(i)] = static_cast<char>(u & 0xFF);
  return out;
}

std::string Int64ToStr(int64_t value) { return std::to_string(value); }

void SetBit(uint8_t& value, int bit) {
  if (bit < 0 || bit > 7) return;
  value = static_cast<uint8_t>(value | (1u << bit));
}

bool TestBit(uint64_t value, int bit) {
  if (bit < 0 || bit > 63) return false;
  return (value >> bit) & 1u;
}
