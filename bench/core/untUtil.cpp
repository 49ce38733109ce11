#include "untUtil.h"

#include <iconv.h>

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "Translation.h"

namespace {

constexpr double kMaxAmount = 10995116277.0;
// The lowest amount whose value x 10000 still fits the currency's 64-bit raw value.
constexpr double kMinAmount = -922337203685477.0;

[[noreturn]] void invalidAmount(const std::string& fieldName) {
  throw std::runtime_error(Translate("Некорректное значение в поле") + "\n\"" + fieldName + "\"");
}

// Reads a decimal number with "." as the separator, independent of any locale.
bool parseDecimal(const std::string& s, double& out) {
  std::string_view v = s;
  if (v.size() > 1 && v.front() == '+' && v[1] != '-') v.remove_prefix(1);
  if (v.empty()) return false;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out, std::chars_format::general);
  return ec == std::errc() && end == v.data() + v.size() && std::isfinite(out);
}

size_t utf8Length(std::string_view s) {
  size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

std::array<uint8_t, 256> make866To1251() {
  std::array<uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = i < 128 ? static_cast<uint8_t>(i) : '?';
  iconv_t cd = iconv_open("CP1251", "CP866");
  if (cd == reinterpret_cast<iconv_t>(-1)) return table;
  for (int i = 0; i < 256; ++i) {
    char in = static_cast<char>(i);
    char out[8];
    char* pin = &in;
    char* pout = out;
    size_t inLeft = 1, outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &pin, &inLeft, &pout, &outLeft) != static_cast<size_t>(-1) && pout - out == 1)
      table[i] = static_cast<uint8_t>(out[0]);
    else
      table[i] = '?';  // the character has no place in 1251
  }
  iconv_close(cd);
  return table;
}

}  // namespace

zentor::Currency GetSumm(const std::string& text, const std::string& fieldName) {
  std::string s;
  s.reserve(text.size());
  for (char c : text) {
    if (c == ' ') continue;
    s += c == ',' ? '.' : c;
  }
  double value = 0;
  if (!parseDecimal(s, value) || value > kMaxAmount || value < kMinAmount) invalidAmount(fieldName);
  return zentor::Currency::fromDouble(ExRound(value, 0.01));
}

double ExRound(double value, double step) {
  if (value >= 0) {
    const double c = std::trunc((value + 0.00001) / step);
    const double d = std::fabs(value / step - c) > 0.49999 ? 1 : 0;
    return (c + d) * step;
  }
  const double c = std::trunc((value - 0.00001) / step);
  const double d = std::fabs(value / step - c) > 0.49999 ? 1 : 0;
  return (c - d) * step;
}

void CheckIntStr(const std::string& text, const std::string& fieldName) {
  if (utf8Length(text) > 1024)
    throw std::runtime_error(Translate("Некорректное значение в поле") + " \"" + fieldName + "\"");
}

std::string GetINN(const std::string& text) { return text.empty() ? Translate("не задан") : text; }

std::string GetRNM(const std::string& text) { return text.empty() ? Translate("не задан") : text; }

std::string GetSerialNumber(const std::string& text) { return text.empty() ? Translate("не введен") : text; }

std::string StrToHex(std::string_view data, bool spaces) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(data.size() * 3);
  for (char ch : data) {
    const auto b = static_cast<unsigned char>(ch);
    out += digits[b >> 4];
    out += digits[b & 0x0F];
    if (spaces) out += ' ';
  }
  return out;
}

uint8_t Char866To1251(uint8_t c) {
  static const std::array<uint8_t, 256> table = make866To1251();
  return table[c];
}

std::string Str866To1251(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(Char866To1251(static_cast<uint8_t>(c)));
  return out;
}

uint16_t DecodeTCPPort(uint8_t code) {
  return static_cast<uint16_t>(((code & 0xF0) << 8) | 0x30 | (code & 0x0F));
}

uint8_t EncodeTCPPort(uint16_t port) {
  return static_cast<uint8_t>((((port & 0xF000) >> 12) << 4) | (port & 0x0F));
}

// ---- Control persistence (LoadControlParams / SaveControlParams) ----
