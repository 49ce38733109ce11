// Tables as a whole: InitTable (back to the defaults), ExportTables and ImportTables (every
// field of every table to and from a CSV file: "Table,Row,Field,Value", strings quoted).
#include "TableFiles.h"

#include <charconv>
#include <cstdint>
#include <sstream>
#include <vector>

#include "../Behaviours.h"
#include "../Emulator.h"
#include "Files.h"
#include "Tables.h"
#include "Utf8.h"

namespace zentor {

namespace {

const char kHeader[] = "Table,Row,Field,Value";

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char ch : s) {
    if (ch == '"') out += '"';
    out += ch;
  }
  return out + '"';
}

// Records of a CSV text: fields split by commas, quoted fields may hold commas, doubled
// quotes and line breaks. False for an unterminated quote.
bool parseCsv(const std::string& text, std::vector<std::vector<std::string>>& records) {
  std::vector<std::string> record;
  std::string field;
  bool inQuotes = false, any = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (inQuotes) {
      if (ch != '"') {
        field += ch;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        inQuotes = false;
      }
    } else if (ch == '"') {
      inQuotes = any = true;
    } else if (ch == ',') {
      record.push_back(std::move(field));
      field.clear();
      any = true;
    } else if (ch == '\n' || ch == '\r') {
      if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (any || !field.empty()) {
        record.push_back(std::move(field));
        records.push_back(std::move(record));
      }
      record.clear();
      field.clear();
      any = false;
    } else {
      field += ch;
      any = true;
    }
  }
  if (inQuotes) return false;
  if (any || !field.empty()) {
    record.push_back(std::move(field));
    records.push_back(std::move(record));
  }
  return true;
}

bool toInt(const std::string& s, int64_t& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

struct Assignment {
  FieldValue* cell;
  FieldValue value;
};

// Every record checked against the tables before any is stored, so a bad file changes nothing.
int importTables(Tables& ts, const std::string& text) {
  std::vector<std::vector<std::string>> records;
  if (!parseCsv(text, records)) return kInvalidValue;
  std::vector<Assignment> assignments;
  for (size_t i = 0; i < records.size(); ++i) {
    const auto& r = records[i];
    if (i == 0 && r.size() == 4 && r[0] == "Table") continue;
    int64_t tn, rn, fn;
    if (r.size() != 4 || !toInt(r[0], tn) || !toInt(r[1], rn) || !toInt(r[2], fn)) return kInvalidValue;
    Table* t = tn >= INT32_MIN && tn <= INT32_MAX ? ts.find(static_cast<int>(tn)) : nullptr;
    if (!t || rn < 1 || rn > t->rows || fn < 1 || fn > static_cast<int64_t>(t->fields.size())) return kBadParam;
    const TableField& f = t->fields[fn - 1];
    FieldValue v;
    if (f.isString) {
      if (utf8Length(r[3]) > static_cast<size_t>(f.size)) return kBadParam;
      v = r[3];
    } else {
      int64_t n;
      if (!toInt(r[3], n)) return kInvalidValue;
      if (n < f.min || n > f.max) return kBadParam;
      v = n;
    }
    assignments.push_back({&t->at(static_cast<int>(rn), static_cast<int>(fn)), std::move(v)});
  }
  for (auto& a : assignments) *a.cell = std::move(a.value);
  return kOk;
}

}  // namespace

void resetDeviceTables(Device& d) {
  Tables& ts = d.state<Tables>();
  ts.tables.clear();
  ts.filled = false;
  deviceTables(d);
}

void registerTableFileBehaviours(World& w) {
  w.addBehaviour("InitTable", [](CallContext& c) -> int {
    resetDeviceTables(*c.device());
    return kOk;
  });
  w.addBehaviour("ExportTables", [](CallContext& c) -> int {
    std::ostringstream out;
    out << kHeader << "\r\n";
    for (auto& [number, t] : deviceTables(*c.device()).tables)
      for (int row = 1; row <= t.rows; ++row)
        for (int field = 1; field <= static_cast<int>(t.fields.size()); ++field) {
          out << number << ',' << row << ',' << field << ',';
          const FieldValue& v = t.at(row, field);
          if (const auto* n = std::get_if<int64_t>(&v))
            out << *n;
          else
            out << quoted(std::get<std::string>(v));
          out << "\r\n";
        }
    const std::string name = c.getStr("FileName");
    if (name.empty() || !writeWholeFile(name, out.str())) return kFileError;
    return kOk;
  });
  w.addBehaviour("ImportTables", [](CallContext& c) -> int {
    std::string text;
    if (!readNonEmptyFile(c.getStr("FileName"), text)) return kFileError;
    return importTables(deviceTables(*c.device()), text);
  });
}

}  // namespace zentor
