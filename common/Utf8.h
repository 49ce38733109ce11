#pragma once
// Characters of UTF-8 text, for the tools and the driver stand-in alike. A character is a
// lead byte with the continuation bytes after it, so broken input is still cut only
// between bytes and never read past its end.

#include <cstddef>
#include <string>
#include <string_view>

inline bool utf8IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Bytes of the character that starts at pos.
inline std::size_t utf8CharSize(std::string_view s, std::size_t pos) {
  std::size_t n = 1;
  while (pos + n < s.size() && utf8IsContinuation(s[pos + n])) ++n;
  return n;
}

inline std::size_t utf8Length(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i += utf8CharSize(s, i)) ++n;
  return n;
}

// The first count characters of s.
inline std::string_view utf8Left(std::string_view s, std::size_t count) {
  std::size_t i = 0;
  for (; i < s.size() && count > 0; --count) i += utf8CharSize(s, i);
  return s.substr(0, i);
}

// Byte length of the first count characters of s (all of it when shorter).
inline std::size_t utf8Prefix(std::string_view s, std::size_t count) { return utf8Left(s, count).size(); }

// The code point of every character (a malformed one gives whatever its bits spell).
inline std::u32string utf8CodePoints(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = utf8CharSize(s, i);
    const auto lead = static_cast<unsigned char>(s[i]);
    char32_t cp = n == 1 ? lead : lead & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += cp;
    i += n;
  }
  return out;
}
