/*
 * Converts text to integers in Delphi's manner, builds the user-facing conversion error texts,
 * formats printf-style with %x upper-cased, trims blanks, and finds the user's state folder. All
 * four integer conversions go through parseInteger with their own range. The raising ones throw
 * EConvertError through invalidInteger; the Def ones answer their default instead.
 */
#include "SysUtils.h"

#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <limits>

#include "Translation.h"

namespace {

[[noreturn]] void invalidInteger(std::string_view text) { throw EConvertError(InvalidIntegerText(text)); }

// Parses into a 64-bit value within [lo, hi]; false on any syntax or range fault.
bool parseInteger(std::string_view text, int64_t lo, int64_t hi, int64_t& out) {
  std::string_view s = text;
  bool negative = false;
  // The sign comes before any hex prefix, so "-$FF" is -255, while "$-FF" fails because from_chars
  // takes no sign for an unsigned target.
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  // '$' is Delphi's hex mark; "0x" is tested only when two characters exist, so a lone "0" stays
  // decimal.
  if (!s.empty() && s.front() == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  // A sign or prefix with no digits after it, such as "-" or "$", is rejected here.
  if (s.empty()) return false;
  uint64_t magnitude = 0;
  // The digits go into an unsigned 64-bit magnitude, so -9223372036854775808 fits before the sign
  // is applied. Any trailing character, a blank included, leaves end short of the text's end and
  // fails.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  if (negative) {
    // A negative magnitude may be one more than INT64_MAX; 0 - magnitude wraps in unsigned
    // arithmetic, so 2^63 becomes INT64_MIN.
    if (magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1) return false;
    out = magnitude == 0 ? 0 : static_cast<int64_t>(0 - magnitude);
  } else {
    if (magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    out = static_cast<int64_t>(magnitude);
  }
  // The caller's range is checked last: "2147483648" parses, but it fails StrToInt's int range
  // while passing StrToInt64's.
  return out >= lo && out <= hi;
}

}  // namespace

// The user reads these in a message box, in the language of the rest of the texts.
std::string InvalidIntegerText(std::string_view text) {
  return "'" + std::string(text) + "' " + Translate("не является допустимым целым числом");
}

std::string InvalidFloatText(std::string_view text) {
  return "'" + std::string(text) + "' " + Translate("не является допустимым вещественным числом");
}

int StrToInt(std::string_view text) {
  int64_t v = 0;
  if (!parseInteger(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v))
    invalidInteger(text);
  return static_cast<int>(v);
}

int64_t StrToInt64(std::string_view text) {
  int64_t v = 0;
  if (!parseInteger(text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), v))
    invalidInteger(text);
  return v;
}

int StrToIntDef(std::string_view text, int defaultValue) {
  int64_t v = 0;
  if (!parseInteger(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v))
    return defaultValue;
  return static_cast<int>(v);
}

int64_t StrToInt64Def(std::string_view text, int64_t defaultValue) {
  int64_t v = 0;
  if (!parseInteger(text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), v))
    return defaultValue;
  return v;
}

std::string FormatV(const char* fmt, va_list args) {
  if (!fmt) return {};
  // Rewrite each %x conversion as %X; flags, width, precision and length stay.
  std::string pattern(fmt);
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') continue;
    size_t j = i + 1;
    // "%%" is skipped whole, so its second '%' is not taken as the start of a conversion.
    if (j < pattern.size() && pattern[j] == '%') {
      i = j;
      continue;
    }
    while (j < pattern.size() && std::string_view("-+ #0123456789.*hljztL'").find(pattern[j]) != std::string_view::npos)
      ++j;
    // The conversion letter is reached only after the flag, width, precision and length
    // characters; "%08lx" becomes "%08lX", and "%s" is left alone.
    if (j < pattern.size() && pattern[j] == 'x') pattern[j] = 'X';
    i = j;
  }
  va_list copy;
  va_copy(copy, args);
  // A first pass with a null buffer measures the output. It consumes a copy of the list, because
  // args is needed again for the real write.
  const int n = std::vsnprintf(nullptr, 0, pattern.c_str(), copy);
  va_end(copy);
  // An empty result and a formatting error (negative n) both give an empty string.
  if (n <= 0) return {};
  // The extra byte holds vsnprintf's terminating null, which the resize trims off.
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), pattern.c_str(), args);
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string s = FormatV(fmt, args);
  va_end(args);
  return s;
}

// Every byte at or below 0x20 counts as blank, control characters included; bytes of UTF-8
// sequences are above it and stay.
std::string Trim(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return std::string(text.substr(b, e - b));
}

std::string UserStateFolder() {
  // XDG_STATE_HOME counts only when it starts with '/'; an unset, empty or relative value falls
  // through to HOME.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/') return state;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/state";
  return {};
}
