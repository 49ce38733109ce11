#include "TextFile.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "CodePage.h"
#include "SystemError.h"
#include "Utf8.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// UTF-16 bytes as UTF-8; an unpaired surrogate or a last odd byte becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view in, bool bigEndian) {
  std::u16string units(in.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    const auto a = static_cast<unsigned char>(in[2 * i]), b = static_cast<unsigned char>(in[2 * i + 1]);
    units[i] = static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  }
  std::string out = utf16ToUtf8(units);
  if (in.size() % 2) utf8Append(out, kReplacement);
  return out;
}

// UTF-8 as it stands where well-formed (no overlong forms, surrogates or code points above
// U+10FFFF); each byte that starts no such character becomes U+FFFD.
std::string SanitizeUtf8(std::string_view in) {
  std::string out;
  for (std::size_t i = 0; i < in.size();) {
    if (const std::size_t n = utf8WellFormedSize(in, i)) {
      out.append(in.substr(i, n));
      i += n;
    } else {
      utf8Append(out, kReplacement);
      ++i;
    }
  }
  return out;
}

// Bytes that are well-formed UTF-8 and hold at least one character beyond ASCII. Cyrillic
// text in Windows-1251 practically never is: its letters are lone bytes of 0xC0 and above,
// which UTF-8 allows only as the lead of a sequence of continuation bytes.
bool IsNonAsciiUtf8(std::string_view in) {
  bool nonAscii = false;
  for (std::size_t i = 0; i < in.size();) {
    if (static_cast<unsigned char>(in[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t n = utf8WellFormedSize(in, i);
    if (n == 0) return false;
    nonAscii = true;
    i += n;
  }
  return nonAscii;
}

}  // namespace

std::string DecodeTextFile(std::string_view Bytes) {
  if (Bytes.substr(0, 3) == "\xEF\xBB\xBF") return SanitizeUtf8(Bytes.substr(3));
  if (Bytes.substr(0, 2) == "\xFF\xFE") return Utf16ToUtf8(Bytes.substr(2), false);
  if (Bytes.substr(0, 2) == "\xFE\xFF") return Utf16ToUtf8(Bytes.substr(2), true);
  if (IsNonAsciiUtf8(Bytes)) return std::string(Bytes);  // saved as UTF-8 without a mark
  return codePageToUtf8(CodePage::Windows1251, Bytes, kReplacement);
}

std::string ReadWholeFile(const std::string& Path) {
  // stdio, not a stream: a failed open or read leaves its reason in errno.
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(Path.c_str(), "rb"), &std::fclose);
  if (!f) throw std::runtime_error(FileErrorText(TFileAction::Open, Path, errno));
  std::string data;
  char buf[65536];
  for (;;) {
    const size_t n = std::fread(buf, 1, sizeof buf, f.get());
    data.append(buf, n);
    if (n < sizeof buf) break;
  }
  if (std::ferror(f.get())) throw std::runtime_error(FileErrorText(TFileAction::Read, Path, errno ? errno : EIO));
  return data;
}
