#pragma once
// The process-wide log writer. Off until a deliverable switches it on and names a file.
// Each line: "[dd.mm.yyyy hh:nn:ss.zzz] [<thread id>] [LEVEL] message\r\n".

#include <atomic>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <mutex>
#include <string>
#include <type_traits>
#include <variant>

// One value of a logged value list: null, Boolean, integer, floating point or text.
class LogValue {
 public:
  using Data = std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string>;

  LogValue() = default;
  LogValue(std::nullptr_t) {}
  LogValue(bool v) : FData(v) {}
  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
  LogValue(T v) {
    if constexpr (std::is_signed_v<T>)
      FData = static_cast<int64_t>(v);
    else
      FData = static_cast<uint64_t>(v);
  }
  LogValue(double v) : FData(v) {}
  LogValue(float v) : FData(static_cast<double>(v)) {}
  LogValue(const char* v) : FData(v ? std::string(v) : std::string()) {}
  LogValue(std::string v) : FData(std::move(v)) {}
  LogValue(std::string_view v) : FData(std::string(v)) {}

  const Data& data() const { return FData; }
  bool isNull() const { return std::holds_alternative<std::monostate>(FData); }
  bool isString() const { return std::holds_alternative<std::string>(FData); }

 private:
  Data FData;
};

// The standard text of a value: "" for null, "True"/"False", decimal numbers with a point,
// text as it is.
std::string LogValueText(const LogValue& value);

class TLogFile {
 public:
  TLogFile();
  virtual ~TLogFile();
  TLogFile(const TLogFile&) = delete;
  TLogFile& operator=(const TLogFile&) = delete;

  bool Enabled() const;
  void setEnabled(bool value);  // on a change: closes the file
  std::string FileName() const;
  void setFileName(const std::string& value);  // on a change: closes the file
  int MaxFileSize() const;                      // mebibytes; 0 = no limit
  void setMaxFileSize(int value);
  int MaxFileCount() const;  // older files kept; 0 = none
  void setMaxFileCount(int value);

  void Trace(const std::string& text);
  void Info(const std::string& text);
  void Error(const std::string& text);
  void Debug(const std::string& text);
  void Error(const std::string& text, const std::exception& e);

  // Text followed by the values: "Text(v1, v2)".
  void Trace(const std::string& text, std::initializer_list<LogValue> values);
  void Info(const std::string& text, std::initializer_list<LogValue> values);
  void Error(const std::string& text, std::initializer_list<LogValue> values);
  void Debug(const std::string& text, std::initializer_list<LogValue> values);
  // "Text(v1, v2)=result" and "Text=value".
  void Debug(const std::string& text, std::initializer_list<LogValue> values, const LogValue& result);
  void Debug(const std::string& text, const LogValue& value);

  // "NULL" for null, texts through StrToText, other values in their standard text.
  static std::string VariantToStr(const LogValue& value);
  // "''" for empty text; printable runs in single quotes, control characters as #$XX.
  static std::string StrToText(const std::string& text);

  bool GetOpened() const;
  int64_t GetFileSize() const;

 protected:
  // Rotation's file operations; a test replaces them to make one fail.
  virtual bool RenameFile(const std::string& from, const std::string& to);
  virtual bool DeleteFile(const std::string& name);

 private:
  void Write(const std::string& level, const std::string& text);
  void AddLine(const std::string& line);
  void OpenFile();
  void CloseFile();
  void RollOver();
  std::string ListText(const std::string& text, std::initializer_list<LogValue> values) const;

  int FHandle = -1;
  std::string FFileName;
  // Also read without the lock, to skip building lines while the log is off.
  std::atomic<bool> FEnabled = false;
  int FMaxFileSize = 0;
  int FMaxFileCount = 0;
  // Set when the current file could not be moved aside; keeps every later write from
  // shifting (and so deleting) the kept copies again. Cleared when the file is reopened.
  bool FRollOverFailed = false;
  mutable std::recursive_mutex FLock;
};

// The process's log writer, created on first use.
TLogFile& GlobalLogger();
// Frees it; the next GlobalLogger() creates a fresh one.
void FreeLogFile();
