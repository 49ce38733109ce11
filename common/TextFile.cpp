#include "TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "CodePage.h"
#include "SystemError.h"
#include "Translation.h"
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

TUserFile::TUserFile(const std::string& Path) : FPath(Path) {
  // Without waiting: opening a named pipe to read blocks until a writer comes.
  do FHandle = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  while (FHandle < 0 && errno == EINTR);
  if (FHandle < 0) throw std::runtime_error(FileErrorText(TFileAction::Open, Path, errno));
  struct stat st {};
  std::string refusal;
  if (::fstat(FHandle, &st) != 0)
    refusal = SystemErrorText(errno);
  else if (S_ISDIR(st.st_mode))
    refusal = SystemErrorText(EISDIR);
  else if (!S_ISREG(st.st_mode))
    refusal = Translate("не является обычным файлом");  // a pipe, a socket, a device
  // O_NONBLOCK is left on: only a regular file gets past here, and its reads ignore it.
  if (!refusal.empty()) {
    ::close(FHandle);
    throw std::runtime_error(FileErrorText(TFileAction::Open, Path, refusal));
  }
}

TUserFile::~TUserFile() { ::close(FHandle); }

std::string TUserFile::ReadAll() const {
  std::string data;
  if (struct stat st {}; ::fstat(FHandle, &st) == 0 && st.st_size > 0) data.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(FHandle, buf, sizeof buf, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw std::runtime_error(FileErrorText(TFileAction::Read, FPath, errno));
    if (n == 0) return data;
    data.append(buf, static_cast<size_t>(n));
    at += n;
  }
}

std::string ReadWholeFile(const std::string& Path) { return TUserFile(Path).ReadAll(); }
