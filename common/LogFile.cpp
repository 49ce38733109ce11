// Large-file offsets in the 32-bit builds too.
#define _FILE_OFFSET_BITS 64

#include "LogFile.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "SysUtils.h"

namespace {

// The calling thread's identifier as the header shows it ("[%.8d] "), asked of the system
// once per thread instead of once per line. A forked child's one thread gets a fresh one.
struct ThreadIdText {
  char text[24];
  int size = -1;
};
thread_local ThreadIdText tThreadId;

void forgetThreadId() { tThreadId.size = -1; }

const ThreadIdText& threadIdText() {
  if (tThreadId.size < 0) {
    static const bool atFork = (pthread_atfork(nullptr, nullptr, &forgetThreadId), true);
    (void)atFork;
    const int n = std::snprintf(tThreadId.text, sizeof tThreadId.text, "[%.8d] ", static_cast<int>(::gettid()));
    tThreadId.size = n > 0 ? n : 0;
  }
  return tThreadId;
}

// Appends the header "[dd.mm.yyyy hh:nn:ss.zzz] [<thread id>] " to the line.
void appendHeader(std::string& line) {
  using namespace std::chrono;
  // The date and time to the second are kept per thread; only the milliseconds change
  // between most lines.
  thread_local std::time_t lastSecond = -1;
  thread_local char secondText[64];
  thread_local int secondSize = 0;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  if (t != lastSecond) {
    std::tm tm{};
    localtime_r(&t, &tm);
    const int n = std::snprintf(secondText, sizeof secondText, "[%.2d.%.2d.%.4d %.2d:%.2d:%.2d.", tm.tm_mday,
                                tm.tm_mon + 1, tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    secondSize = n > 0 ? n : 0;
    lastSecond = t;
  }
  line.append(secondText, static_cast<size_t>(secondSize));
  const char msText[] = {char('0' + ms / 100), char('0' + ms / 10 % 10), char('0' + ms % 10), ']', ' '};
  line.append(msText, sizeof msText);
  const ThreadIdText& id = threadIdText();
  line.append(id.text, static_cast<size_t>(id.size));
}

bool fileExists(const std::string& name) {
  struct stat st{};
  return ::stat(name.c_str(), &st) == 0;
}

std::string doubleText(double v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

}  // namespace

std::string LogValueText(const LogValue& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(bool v) const { return v ? "True" : "False"; }
    std::string operator()(int64_t v) const { return std::to_string(v); }
    std::string operator()(uint64_t v) const { return std::to_string(v); }
    std::string operator()(double v) const { return doubleText(v); }
    std::string operator()(const std::string& v) const { return v; }
  };
  return std::visit(Visitor{}, value.data());
}

TLogFile::TLogFile() = default;

TLogFile::~TLogFile() { CloseFile(); }

bool TLogFile::Enabled() const {
  std::lock_guard lock(FLock);
  return FEnabled;
}

void TLogFile::setEnabled(bool value) {
  std::lock_guard lock(FLock);
  if (value == FEnabled) return;
  FEnabled = value;
  CloseFile();
}

std::string TLogFile::FileName() const {
  std::lock_guard lock(FLock);
  return FFileName;
}

void TLogFile::setFileName(const std::string& value) {
  std::lock_guard lock(FLock);
  if (value == FFileName) return;
  CloseFile();
  FFileName = value;
}

int TLogFile::MaxFileSize() const {
  std::lock_guard lock(FLock);
  return FMaxFileSize;
}

void TLogFile::setMaxFileSize(int value) {
  std::lock_guard lock(FLock);
  FMaxFileSize = value;
}

int TLogFile::MaxFileCount() const {
  std::lock_guard lock(FLock);
  return FMaxFileCount;
}

void TLogFile::setMaxFileCount(int value) {
  std::lock_guard lock(FLock);
  FMaxFileCount = value;
}

void TLogFile::Trace(const std::string& text) { Write("[TRACE] ", text); }
void TLogFile::Info(const std::string& text) { Write("[ INFO] ", text); }
void TLogFile::Error(const std::string& text) { Write("[ERROR] ", text); }
void TLogFile::Debug(const std::string& text) { Write("[DEBUG] ", text); }

void TLogFile::Error(const std::string& text, const std::exception& e) { Error(text + " " + e.what()); }

std::string TLogFile::ListText(const std::string& text, std::initializer_list<LogValue> values) const {
  std::string s = text + "(";
  bool first = true;
  for (const auto& v : values) {
    if (!first) s += ", ";
    s += VariantToStr(v);
    first = false;
  }
  return s + ")";
}

void TLogFile::Trace(const std::string& text, std::initializer_list<LogValue> values) { Trace(ListText(text, values)); }
void TLogFile::Info(const std::string& text, std::initializer_list<LogValue> values) { Info(ListText(text, values)); }
void TLogFile::Error(const std::string& text, std::initializer_list<LogValue> values) { Error(ListText(text, values)); }
void TLogFile::Debug(const std::string& text, std::initializer_list<LogValue> values) { Debug(ListText(text, values)); }

void TLogFile::Debug(const std::string& text, std::initializer_list<LogValue> values, const LogValue& result) {
  Debug(ListText(text, values) + "=" + VariantToStr(result));
}

void TLogFile::Debug(const std::string& text, const LogValue& value) { Debug(text + "=" + VariantToStr(value)); }

std::string TLogFile::VariantToStr(const LogValue& value) {
  if (value.isNull()) return "NULL";
  if (value.isString()) return StrToText(std::get<std::string>(value.data()));
  return LogValueText(value);
}

std::string TLogFile::StrToText(const std::string& text) {
  if (text.empty()) return "''";
  std::string out;
  bool quoted = false;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32) {
      if (quoted) out += '\'';
      quoted = false;
      out += Format("#$%.2x", c);
    } else {
      if (!quoted) out += '\'';
      quoted = true;
      out += ch;
    }
  }
  if (quoted) out += '\'';
  return out;
}

bool TLogFile::GetOpened() const {
  std::lock_guard lock(FLock);
  return FHandle >= 0;
}

int64_t TLogFile::GetFileSize() const {
  std::lock_guard lock(FLock);
  if (FHandle < 0) return 0;
  struct stat st{};
  if (::fstat(FHandle, &st) != 0) return 0;
  return static_cast<int64_t>(st.st_size);
}

bool TLogFile::RenameFile(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool TLogFile::DeleteFile(const std::string& name) { return ::unlink(name.c_str()) == 0; }

void TLogFile::Write(const std::string& level, const std::string& text) {
  // Nothing to build while the log is off; AddLine decides again under the lock.
  if (!FEnabled.load(std::memory_order_relaxed)) return;
  // The header is built outside the lock, so its time may be a moment before the write.
  std::string line;
  line.reserve(48 + level.size() + text.size());
  appendHeader(line);
  line += level;
  line += text;
  line += "\r\n";
  AddLine(line);
}

void TLogFile::AddLine(const std::string& line) {
  std::lock_guard lock(FLock);
  if (!FEnabled) return;
  // The locale's code page here is UTF-8, so the text's bytes are written as they are.
  if (FHandle < 0) OpenFile();
  if (FHandle < 0) return;  // a file that cannot be opened loses the line silently
  const char* p = line.data();
  size_t left = line.size();
  while (left > 0) {
    const ssize_t n = ::write(FHandle, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (FMaxFileSize > 0 && GetFileSize() > static_cast<int64_t>(FMaxFileSize) * 1048576) RollOver();
}

void TLogFile::OpenFile() {
  std::lock_guard lock(FLock);
  if (FHandle >= 0 || FFileName.empty()) return;
  // Creates the file's folder when it is missing (one level).
  if (const auto slash = FFileName.find_last_of('/'); slash != std::string::npos && slash > 0) {
    const std::string dir = FFileName.substr(0, slash);
    if (!fileExists(dir)) ::mkdir(dir.c_str(), 0777);
  }
  // Readable by its owner only, and a symbolic link in the file's place is refused rather
  // than followed, so nobody can redirect the log or read what it records.
  FHandle = ::open(FFileName.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (FHandle >= 0) {
    ::lseek(FHandle, 0, SEEK_END);
    FRollOverFailed = false;
  }
}

void TLogFile::CloseFile() {
  std::lock_guard lock(FLock);
  if (FHandle < 0) return;
  ::close(FHandle);
  FHandle = -1;
}

void TLogFile::RollOver() {
  std::lock_guard lock(FLock);
  const int n = FMaxFileCount;
  if (n <= 0 || FRollOverFailed) return;
  const auto copy = [&](int i) { return FFileName + "." + std::to_string(i) + ".log"; };
  DeleteFile(FFileName + "." + std::to_string(n));
  DeleteFile(copy(n));
  for (int i = n - 1; i >= 1; --i) {
    if (fileExists(copy(i))) RenameFile(copy(i), copy(i + 1));
  }
  CloseFile();
  if (!RenameFile(FFileName, copy(1))) {
    // Keep writing to the same file; rotating again would only shift and delete the copies.
    OpenFile();
    FRollOverFailed = true;
    return;
  }
  OpenFile();
}

namespace {
std::mutex gLoggerLock;
TLogFile* gLogger = nullptr;

// Frees the writer at process end, as the unit's finalization did.
struct LoggerFinalizer {
  ~LoggerFinalizer() { FreeLogFile(); }
} gFinalizer;
}  // namespace

TLogFile& GlobalLogger() {
  std::lock_guard lock(gLoggerLock);
  if (!gLogger) gLogger = new TLogFile();
  return *gLogger;
}

void FreeLogFile() {
  std::lock_guard lock(gLoggerLock);
  delete gLogger;
  gLogger = nullptr;
}
