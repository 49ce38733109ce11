/*
 * Each TLogger method puts its name and a blank before the message and forwards it to
 * GlobalLogger() at the matching level. The Write helpers build on Debug and Info; WriteData
 * splits binary data into hex lines.
 */
#include "untLogger.h"

#include "BinUtils.h"

void TLogger::Info(const std::string& message) { GlobalLogger().Info(FName + " " + message); }

void TLogger::Debug(const std::string& message) { GlobalLogger().Debug(FName + " " + message); }

void TLogger::Error(const std::string& message) { GlobalLogger().Error(FName + " " + message); }

void TLogger::Error(const std::string& message, const std::exception& err) {
  GlobalLogger().Error(FName + " " + message + " (" + err.what() + ")");
}

void TLogger::WriteMethodName(const std::string& name) { Debug(name); }

void TLogger::WriteMethodValue(const std::string& name, const LogValue& value) {
  Debug(name + ": " + LogValueText(value));
}

void TLogger::WriteSeparator() { Info(std::string(60, '-')); }

void TLogger::WriteTxData(std::string_view data) { WriteData("-> ", data); }

void TLogger::WriteRxData(std::string_view data) { WriteData("<- ", data); }

void TLogger::WriteData(const std::string& prefix, std::string_view data) {
  // Example: 45 bytes give three debug lines of 20, 20 and 5 bytes, each line with the prefix.
  constexpr size_t kLineBytes = 20;
  // An empty transfer still leaves one line with the prefix alone.
  if (data.empty()) {
    Debug(prefix);
    return;
  }
  for (size_t pos = 0; pos < data.size(); pos += kLineBytes)
    Debug(prefix + StrToHex(data.substr(pos, kLineBytes)));
}
