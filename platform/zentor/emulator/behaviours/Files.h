#pragma once
// The files the driver reads and writes by name (firmware images, fonts, tables, archives).

#include <string>
#include <string_view>

namespace zentor {

constexpr int kFileError = -34;  // FileName missing, unreadable or empty

// The whole of a file the driver is given by name; false when it is missing, unreadable
// or empty (then kFileError).
bool readNonEmptyFile(const std::string& name, std::string& data);
// The register's files are written whole or not at all, through the tools' one writer: a
// failed write leaves the old file as it was. False when the file could not be written.
bool writeWholeFile(const std::string& name, std::string_view data);

}  // namespace zentor
