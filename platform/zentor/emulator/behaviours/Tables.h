#pragma once
// The register's settings tables: numbered tables of numbered rows of numbered
// fields, each field a number or a string. Tables run from 1 without gaps, so the
// first missing number (end code 93) ends a walk through them. Tests and behaviours
// reach them through deviceTables(), which fills the defaults on first use.

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace zentor {

struct Device;

// Where the emulated models keep the fiscal-storage and OFD tables (the logical
// tables 18 and 19, reported by model parameters 72 and 73), and the automat table
// (logical 24, model parameter 75).
constexpr int kFSTable = 11;
constexpr int kOFDTable = 12;
constexpr int kAutomatTable = 24;

struct TableField {
  std::string name;
  bool isString = false;
  int size = 1;              // bytes of a number; characters of a string
  int64_t min = 0, max = 0;  // number fields only
};

using FieldValue = std::variant<int64_t, std::string>;

struct Table {
  std::string name;
  int rows = 1;
  std::vector<TableField> fields;
  std::vector<std::vector<FieldValue>> values;  // [row - 1][field - 1]

  // Append a field holding the same value in every row; answer its number.
  int addIntField(std::string fieldName, int size, int64_t min, int64_t max, int64_t value = 0);
  int addStrField(std::string fieldName, int size, std::string value = {});
  // Row and field from 1; std::out_of_range when absent.
  FieldValue& at(int row, int field);
  int64_t intAt(int row, int field) { return std::get<int64_t>(at(row, field)); }
  std::string strAt(int row, int field) { return std::get<std::string>(at(row, field)); }
};

// Upper bounds of unsigned fields of 1, 2 and 4 bytes.
inline constexpr int64_t kU8 = 0xFF, kU16 = 0xFFFF, kU32 = 0xFFFFFFFF;

struct Tables {
  // Too big to copy at every method: the store undoes it, as it keeps it (Device::undoMethod).
  static constexpr bool kUndoneByCopy = false;
  std::map<int, Table> tables;
  bool filled = false;

  Table& add(int number, std::string name, int rows);
  Table* find(int number);
  const Table* find(int number) const;
};

// The device's tables, filled with the defaults on first use.
Tables& deviceTables(Device& d);

}  // namespace zentor
