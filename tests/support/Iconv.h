#pragma once
// The system's converter (iconv), to check the code pages against.

#include <iconv.h>

#include <string>

// In (a few bytes) converted from one encoding to another: empty when the converter refuses
// a character, "no converter" when it knows no such conversion.
inline std::string IconvOf(const std::string& in, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return "no converter";
  std::string out(16, '\0');
  char* src = const_cast<char*>(in.data());
  char* dst = out.data();
  std::size_t left = in.size(), room = out.size();
  const bool ok = iconv(cd, &src, &left, &dst, &room) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  out.resize(out.size() - room);
  return ok ? out : std::string();
}
