#pragma once
// A named logger over the process-wide log writer: its name and a blank stand before
// every message.

#include <exception>
#include <string>
#include <string_view>

#include "LogFile.h"

class TLogger {
 public:
  explicit TLogger(std::string name) : FName(std::move(name)) {}

  const std::string& Name() const { return FName; }

  void Info(const std::string& message);
  void Debug(const std::string& message);
  void Error(const std::string& message);
  // Message followed by " (<error's message>)".
  void Error(const std::string& message, const std::exception& err);

  void WriteMethodName(const std::string& name);
  // Debug "<name>: <value's text>".
  void WriteMethodValue(const std::string& name, const LogValue& value);
  // Info of 60 minus signs.
  void WriteSeparator();
  void WriteTxData(std::string_view data);  // prefix "-> "
  void WriteRxData(std::string_view data);  // prefix "<- "
  // One debug line per 20 bytes: prefix and the bytes as hex text; empty data gives the
  // prefix alone.
  void WriteData(const std::string& prefix, std::string_view data);

 private:
  std::string FName;
};
