#pragma once
// Characters of UTF-8 text, for the tools and the driver stand-in alike. A character is a
// lead byte with the continuation bytes after it, so broken input is still cut only
// between bytes and never read past its end.

#include <cstddef>
#include <string>
#include <string_view>

inline bool utf8IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Bytes of the well-formed character that starts at pos (no overlong form, surrogate or
// code point above U+10FFFF, not cut short); 0 when none starts there.
inline std::size_t utf8WellFormedSize(std::string_view s, std::size_t pos) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(pos);
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  if (c < 0x80) n = 1;
  else if (c >= 0xC2 && c <= 0xDF) n = 2;
  else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  }
  if (n == 0 || pos + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const unsigned char t = b(pos + k);
    if (k == 1 ? (t < lo || t > hi) : (t < 0x80 || t > 0xBF)) return 0;
  }
  return n;
}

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

// The code point the n bytes at pos spell (a malformed character gives whatever its bits say).
inline char32_t utf8CodePointAt(std::string_view s, std::size_t pos, std::size_t n) {
  const auto lead = static_cast<unsigned char>(s[pos]);
  char32_t cp = n == 1 ? lead : lead & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[pos + k]) & 0x3F);
  return cp;
}

// The code point of every character.
inline std::u32string utf8CodePoints(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = utf8CharSize(s, i);
    out += utf8CodePointAt(s, i, n);
    i += n;
  }
  return out;
}

// Appends a code point in UTF-8.
inline void utf8Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// UTF-16 in UTF-8: a surrogate pair is one character, an unpaired surrogate U+FFFD.
inline std::string utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    utf8Append(out, cp);
  }
  return out;
}

// Bytes as a text of one character a byte (U+0000..U+00FF), in UTF-8.
inline std::string latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) utf8Append(out, static_cast<unsigned char>(c));
  return out;
}
