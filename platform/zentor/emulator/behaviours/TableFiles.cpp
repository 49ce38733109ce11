// Tables as a whole: InitTable (back to the defaults), ExportTables and ImportTables (every
// field of every table to and from a CSV file: "Table,Row,Field,Value", strings quoted).
#include "TableFiles.h"

#include <charconv>
#include <cstdint>
#include <optional>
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

// A record of a CSV text and the line of the file it starts on, from 1.
struct CsvRecord {
  size_t line = 1;
  std::vector<std::string> fields;
};

// Records of a CSV text: fields split by commas, quoted fields may hold commas, doubled
// quotes and line breaks; empty lines hold none. False for an unterminated quote, with the
// line it opens on in quoteLine.
bool parseCsv(const std::string& text, std::vector<CsvRecord>& records, size_t& quoteLine) {
  CsvRecord record;
  std::string field;
  bool inQuotes = false, any = false;
  size_t line = 1;
  // A line break of the text: CR LF, LF or CR alone.
  const auto breakAt = [&text](size_t i) {
    return text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (inQuotes) {
      if (breakAt(i)) ++line;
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
      quoteLine = line;
    } else if (ch == ',') {
      record.fields.push_back(std::move(field));
      field.clear();
      any = true;
    } else if (ch == '\n' || ch == '\r') {
      if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (any || !field.empty()) {
        record.fields.push_back(std::move(field));
        records.push_back(std::move(record));
      }
      record = CsvRecord{++line, {}};
      field.clear();
      any = false;
    } else {
      field += ch;
      any = true;
    }
  }
  if (inQuotes) return false;
  if (any || !field.empty()) {
    record.fields.push_back(std::move(field));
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

// A refused import: its code, and where in the file and why, for the answer's description.
struct ImportRefusal {
  int code;
  std::string detail;
};

std::string lineText(size_t line) { return "строка " + std::to_string(line); }

// Every record checked against the tables before any is stored, so a bad file changes nothing.
std::optional<ImportRefusal> importTables(Tables& ts, const std::string& text) {
  std::vector<CsvRecord> records;
  size_t quoteLine = 0;
  if (!parseCsv(text, records, quoteLine)) return ImportRefusal{kInvalidValue, lineText(quoteLine) + ": кавычка не закрыта"};
  std::vector<Assignment> assignments;
  for (size_t i = 0; i < records.size(); ++i) {
    const auto& r = records[i].fields;
    const std::string line = lineText(records[i].line);
    if (i == 0 && r.size() == 4 && r[0] == "Table") continue;
    if (r.size() != 4)
      return ImportRefusal{kInvalidValue, line + ": значений " + std::to_string(r.size()) + ", а нужно 4"};
    int64_t number[3];
    static const char* const names[] = {"номер таблицы", "номер ряда", "номер поля"};
    for (size_t k = 0; k < 3; ++k)
      if (!toInt(r[k], number[k]))
        return ImportRefusal{kInvalidValue, line + ": " + names[k] + " \"" + r[k] + "\" не число"};
    const auto [tn, rn, fn] = number;
    Table* t = tn >= INT32_MIN && tn <= INT32_MAX ? ts.find(static_cast<int>(tn)) : nullptr;
    if (!t) return ImportRefusal{kBadParam, line + ": нет таблицы " + r[0]};
    if (rn < 1 || rn > t->rows) return ImportRefusal{kBadParam, line + ": в таблице " + r[0] + " нет ряда " + r[1]};
    if (fn < 1 || fn > static_cast<int64_t>(t->fields.size()))
      return ImportRefusal{kBadParam, line + ": в таблице " + r[0] + " нет поля " + r[2]};
    const TableField& f = t->fields[fn - 1];
    const std::string where = line + ", таблица " + r[0] + ", ряд " + r[1] + ", поле " + r[2] + " «" + f.name + "»: ";
    FieldValue v;
    if (f.isString) {
      if (utf8Length(r[3]) > static_cast<size_t>(f.size))
        return ImportRefusal{kBadParam, where + "длиннее " + std::to_string(f.size) + " символов"};
      v = r[3];
    } else {
      int64_t n;
      if (!toInt(r[3], n)) return ImportRefusal{kInvalidValue, where + "\"" + r[3] + "\" не число"};
      if (n < f.min || n > f.max)
        return ImportRefusal{kBadParam, where + r[3] + " вне " + std::to_string(f.min) + ".." + std::to_string(f.max)};
      v = n;
    }
    assignments.push_back({&t->at(static_cast<int>(rn), static_cast<int>(fn)), std::move(v)});
  }
  for (auto& a : assignments) *a.cell = std::move(a.value);
  return std::nullopt;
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
    const auto refusal = importTables(deviceTables(*c.device()), text);
    if (!refusal) return kOk;
    c.detail = refusal->detail;
    return refusal->code;
  });
}

}  // namespace zentor
