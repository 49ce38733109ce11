// Settings tables: ReadTable, WriteTable, GetTableStruct, GetFieldStruct.
#include "Tables.h"

#include <charconv>
#include <stdexcept>

#include "../Behaviours.h"
#include "../Emulator.h"
#include "CodePage.h"
#include "Network.h"
#include "Status.h"
#include "Utf8.h"

namespace zentor {

// Appends one field descriptor, then gives every row the default value. `values.resize(rows)`
// first makes sure each row exists, so the new cell always lands at index `fields.size() - 1`. The
// answer is the new field's number from 1: a table with three fields gets 4.
int Table::addIntField(std::string fieldName, int size, int64_t min, int64_t max, int64_t value) {
  fields.push_back({std::move(fieldName), false, size, min, max});
  values.resize(rows);
  for (auto& row : values) row.emplace_back(value);
  return static_cast<int>(fields.size());
}

// The same for a string field. Its min and max stay 0 because only number fields use them.
int Table::addStrField(std::string fieldName, int size, std::string value) {
  fields.push_back({std::move(fieldName), true, size, 0, 0});
  values.resize(rows);
  for (auto& row : values) row.emplace_back(value);
  return static_cast<int>(fields.size());
}

// Row and field count from 1, so `at(1, 1)` is `values[0][0]`. The explicit check puts the table's
// name in the exception that out-of-range arguments raise.
FieldValue& Table::at(int row, int field) {
  if (row < 1 || row > rows || field < 1 || field > static_cast<int>(fields.size()))
    throw std::out_of_range("No row " + std::to_string(row) + ", field " + std::to_string(field) + " in " + name);
  return values.at(row - 1).at(field - 1);
}

// `operator[]` creates the slot or reuses an existing one. Assigning `Table{}` drops any fields an
// earlier `add` of the same number left there. The rows are then sized so that `addIntField` and
// `addStrField` can append one cell to each.
Table& Tables::add(int number, std::string name, int rows) {
  Table& t = tables[number];
  t = Table{};
  t.name = std::move(name);
  t.rows = rows;
  t.values.resize(rows);
  return t;
}

// Looks the number up without filling anything, so before `deviceTables` has run this finds
// nothing.
Table* Tables::find(int number) {
  auto it = tables.find(number);
  return it == tables.end() ? nullptr : &it->second;
}

const Table* Tables::find(int number) const {
  auto it = tables.find(number);
  return it == tables.end() ? nullptr : &it->second;
}

namespace {

// The order of the add calls is what numbers the fields, so inserting a field shifts every later
// number. The "Резерв" loops pad the gaps: in table 1 the six named fields and the loop over 7 to
// 15 put "Форма печати чека" at 16, and the loop over 17 to 28 puts "Межстрочный интервал" at 29.
void fillDefaults(Tables& ts) {
  {
    Table& t = ts.add(1, "Тип и режим кассы", 1);
    t.addIntField("Автоматическое обнуление денежной наличности", 1, 0, 1, 1);
    t.addIntField("Печать рекламного текста", 1, 0, 1, 1);
    t.addIntField("Печать необнуляемой суммы", 1, 0, 1, 0);
    t.addIntField("Отрезка чека", 1, 0, 2, 1);
    t.addIntField("Номер кассы в магазине", 1, 1, 99, 1);
    t.addIntField("Звуковой сигнал", 1, 0, 1, 1);
    // Print-form presets of the extended service page.
    for (int f = 7; f <= 15; ++f) t.addIntField("Резерв", 1, 0, kU8, 0);
    t.addIntField("Форма печати чека", 1, 0, 3, 1);
    for (int f = 17; f <= 28; ++f) t.addIntField("Резерв", 1, 0, kU8, 0);
    t.addIntField("Межстрочный интервал", 1, 0, 9, 4);
  }
  {
    // Row n is operator n: cashiers 1 to 28, administrator 29, system administrator 30.
    Table& t = ts.add(2, "Кассиры и администраторы", 30);
    // Both fields start at their defaults and are then overwritten per row. Row n gets password n;
    // rows 29 and 30 get the administrator names and the others get "КАССИР n".
    t.addIntField("Пароль", 4, 0, 99999999);
    t.addStrField("Имя", 64);
    for (int row = 1; row <= 30; ++row) {
      t.at(row, 1) = int64_t{row};
      t.at(row, 2) = row == 30   ? std::string("СИС. АДМИНИСТРАТОР")
                     : row == 29 ? std::string("АДМИНИСТРАТОР")
                                 : "КАССИР " + std::to_string(row);
    }
  }
  {
    Table& t = ts.add(3, "Параметры печати", 1);
    t.addIntField("Яркость печати", 1, 1, 15, 8);
    t.addIntField("Скорость печати", 1, 0, 3, 2);
  }
  {
    Table& t = ts.add(4, "Текст в чеке", 6);
    t.addStrField("Строка", 48);
    // Six rows; rows 4 and 6 hold empty lines.
    const char* lines[] = {"ООО \"ЭМУЛЯТОР\"", "г. Москва, ул. Тестовая, д. 1", "ДОБРО ПОЖАЛОВАТЬ!", "",
                           "СПАСИБО ЗА ПОКУПКУ!", ""};
    for (int row = 1; row <= 6; ++row) t.at(row, 1) = std::string(lines[row - 1]);
  }
  {
    Table& t = ts.add(5, "Наименования типов оплаты", 16);
    t.addStrField("Наименование", 64);
    const char* names[] = {"НАЛИЧНЫМИ", "ЭЛЕКТРОННЫМИ", "ПРЕДВАРИТЕЛЬНАЯ ОПЛАТА (АВАНС)",
                           "ПОСЛЕДУЮЩАЯ ОПЛАТА (КРЕДИТ)", "ИНАЯ ФОРМА ОПЛАТЫ"};
    // Only the first five rows have listed names; rows 6 to 16 get generated ones, such as "ТИП
    // ОПЛАТЫ 6".
    for (int row = 1; row <= 16; ++row)
      t.at(row, 1) = row <= 5 ? std::string(names[row - 1]) : "ТИП ОПЛАТЫ " + std::to_string(row);
  }
  {
    Table& t = ts.add(6, "Налоговые ставки", 6);
    // The rate goes with its name in hundredths of a percent: 2000 is "НДС 20%" and 1000 is "НДС
    // 10%".
    t.addIntField("Ставка", 2, 0, 9999);
    t.addStrField("Наименование", 64);
    const int64_t rates[] = {2000, 1000, 0, 0, 2000, 1000};
    const char* names[] = {"НДС 20%", "НДС 10%", "НДС 0%", "БЕЗ НДС", "НДС 20/120", "НДС 10/110"};
    for (int row = 1; row <= 6; ++row) {
      t.at(row, 1) = rates[row - 1];
      t.at(row, 2) = std::string(names[row - 1]);
    }
  }
  {
    Table& t = ts.add(7, "Наименования отделов", 16);
    t.addStrField("Наименование", 64);
    for (int row = 1; row <= 16; ++row) t.at(row, 1) = "ОТДЕЛ " + std::to_string(row);
  }
  {
    Table& t = ts.add(8, "Настройка шрифтов", 1);
    for (int f = 1; f <= 24; ++f) t.addIntField("Шрифт элемента " + std::to_string(f), 1, 1, 7, 1);
  }
  ts.add(9, "Параметры отчетов", 1).addIntField("Печать операционных регистров", 1, 0, 1, 0);
  {
    // Field numbers follow from the padding: mode 1, reserved 2–6, narrow tape 7, reserved 8–9, FN
    // timeout 10, sensor 11, reserved 12–13, FN error bypass 14, logging 15.
    Table& t = ts.add(10, "Служебные параметры", 1);
    t.addIntField("Режим работы", 1, 0, kU8, 0);
    for (int f = 2; f <= 6; ++f) t.addIntField("Резерв", 1, 0, kU8, 0);
    t.addIntField("Узкая лента", 1, 0, 1, 0);
    for (int f = 8; f <= 9; ++f) t.addIntField("Резерв", 1, 0, kU8, 0);
    t.addIntField("Таймаут ФН, с", 1, 1, 60, 30);
    t.addIntField("Чувствительность датчика чековой ленты", 1, 0, kU8, 130);
    for (int f = 12; f <= 13; ++f) t.addIntField("Резерв", 1, 0, kU8, 0);
    t.addIntField("Обход ошибки ФН", 1, 0, 1, 0);
    t.addIntField("Логирование", 1, 0, 3, 0);
  }
  {
    // The serial, INN and RNM come from the factory constants that also seed `EcrStatus`, and the
    // FN serial is the `FnStatus` default, so the tables and the status answers start out the
    // same. The reserved fields 17–20 put the extended mode at field 21 and the change codes at
    // field 22.
    Table& t = ts.add(kFSTable, "Фискальный накопитель", 1);
    t.addStrField("Заводской номер ККТ", 20, kFactorySerial);
    t.addStrField("ИНН пользователя", 12, kFactoryInn);
    t.addStrField("РНМ", 20, kFactoryRnm);
    t.addStrField("Заводской номер ФН", 16, "9999078900001234");
    t.addIntField("Система налогообложения", 1, 0, 63, 1);
    t.addIntField("Режим работы", 1, 0, kU8, 0);
    t.addStrField("Пользователь", 256, "ООО \"ЭМУЛЯТОР\"");
    t.addStrField("Кассир", 64, "СИС. АДМИНИСТРАТОР");
    t.addStrField("Адрес расчетов", 256, "г. Москва, ул. Тестовая, д. 1");
    t.addStrField("Наименование ОФД", 256);
    t.addStrField("Адрес сайта ОФД", 64);
    t.addStrField("ИНН ОФД", 12);
    t.addStrField("Адрес сайта ФНС", 64, "www.nalog.gov.ru");
    t.addStrField("Место расчетов", 256, "Торговый зал");
    t.addStrField("Адрес электронной почты отправителя", 64);
    t.addIntField("Признак агента", 1, 0, 127, 0);
    for (int f = 17; f <= 20; ++f) t.addIntField("Резерв", 1, 0, kU8, 0);
    t.addIntField("Расширенный режим работы", 1, 0, kU8, 0);
    // A four-byte field reaching `kU32`. `putFieldStruct` and `putValue` send such values as the
    // int bit pattern, so 4294967295 travels as -1.
    t.addIntField("Коды причин изменения сведений", 4, 0, kU32, 0);
  }
  {
    Table& t = ts.add(kOFDTable, "Параметры ОФД", 1);
    t.addStrField("Сервер", 64, "ofd.example.org");
    t.addIntField("Порт", 2, 0, kU16, 7777);
    t.addIntField("Таймаут чтения ответа, мс", 2, 0, kU16, 1000);
    t.addIntField("Резерв", 1, 0, kU8, 0);
    t.addStrField("Сервер ОИСМ", 64);
    t.addIntField("Порт ОИСМ", 2, 0, kU16, 0);
  }
  ts.add(13, "Параметры кассового ядра", 1).addIntField("Резерв", 1, 0, kU8, 0);
  ts.add(14, "SD-карта", 1).addIntField("Состояние", 1, 0, kU8, 0);
  ts.add(15, "Параметры модема", 1).addIntField("Режим", 1, 0, 1, 0);
  {
    // The padding loops fix the numbers: the print-details mask is 12, the FFD version 17, the
    // position format 18, the minimisation mask 28, the totals format 56 and the time zone 66.
    Table& t = ts.add(17, "Региональные параметры", 1);
    t.addIntField("Язык", 1, 0, 1, 0);
    t.addIntField("Формат даты", 1, 0, 3, 0);
    t.addIntField("Формат печати документов", 1, 0, 2, 2);
    for (int f = 4; f <= 11; ++f) t.addIntField("Резерв", 1, 0, kU8, 0);
    t.addIntField("Маска печати реквизитов", 4, 0, kU32, 0);
    for (int f = 13; f <= 16; ++f) t.addIntField("Резерв", 1, 0, kU8, 0);
    t.addIntField("Версия ФФД", 1, 0, 4, 4);
    t.addIntField("Формат печати позиции", 1, 0, 6, 0);
    for (int f = 19; f <= 27; ++f) t.addIntField("Резерв", 1, 0, kU8, 0);
    t.addIntField("Маска минимизации ЭФ", 4, 0, kU32, 0);
    for (int f = 29; f <= 55; ++f) t.addIntField("Резерв", 1, 0, kU8, 0);
    t.addIntField("Формат печати итогов", 1, 0, 6, 0);
    for (int f = 57; f <= 65; ++f) t.addIntField("Резерв", 1, 0, kU8, 0);
    t.addIntField("Часовая зона", 1, 1, 11, 2);  // zones 1 to 11; Moscow's until another is written
  }
  ts.add(18, "Параметры Bluetooth", 1).addIntField("Включен", 1, 0, 1, 0);
  ts.add(19, "Параметры сканера", 1).addIntField("Режим", 1, 0, 2, 0);
  {
    // The OFD exchange log: the last answer's error flag and code, then ten lines of text.
    Table& t = ts.add(20, "Статус обмена с ОФД", 1);
    // Fields 1–5 are reserved, 6 is the error flag, 7 the OFD code and 8–17 the log lines. Only
    // the first two log lines are filled.
    for (int f = 1; f <= 5; ++f) t.addIntField("Резерв", 1, 0, kU8, 0);
    t.addIntField("Признак ошибки", 1, 0, 1, 0);
    t.addIntField("Код ошибки ОФД", 1, 0, kU8, 0);
    t.addStrField("Лог обмена", 64, "Соединение с ОФД установлено");
    t.addStrField("Лог обмена", 64, "Передан документ, получена квитанция");
    for (int f = 10; f <= 17; ++f) t.addStrField("Лог обмена", 64);
  }
  ts.add(23, "Экран покупателя", 1).addIntField("Включен", 1, 0, 1, 0);
  // The automat table is the last default. Tables 16, 21 and 22 come from `addNetworkTables` in
  // `deviceTables`.
  ts.add(kAutomatTable, "Параметры автомата", 1).addStrField("Номер автомата", 20);
}

// The addressed table, or the end code when it does not exist.
int findTable(CallContext& c, Table*& t) {
  // `deviceTables` fills the defaults on the first call. An absent number answers `kEndOfTables`
  // rather than a parameter error, which is what ends a walk through the tables.
  t = deviceTables(*c.device()).find(c.getInt("TableNumber"));
  return t ? kOk : kEndOfTables;
}

// The same for a structure query, which only reads: that costs the store nothing (Device::peek).
int findTableStructure(CallContext& c, const Table*& t) {
  Device& d = *c.device();
  const Tables* ts = d.peek<Tables>();
  const int number = c.getInt("TableNumber");
  // When the tables are not yet filled, this falls back to `deviceTables`, which fills them, so
  // the first structure query still sees the defaults.
  t = ts && ts->filled ? ts->find(number) : deviceTables(d).find(number);
  return t ? kOk : kEndOfTables;
}

// Fields count from 1. Unlike an absent table, an absent field answers `kBadParam`, and `f` is
// left untouched.
int findField(CallContext& c, const Table& t, const TableField*& f) {
  const int n = c.getInt("FieldNumber");
  if (n < 1 || n > static_cast<int>(t.fields.size())) return kBadParam;
  f = &t.fields[n - 1];
  return kOk;
}

// `FieldType` is true for strings. String fields report 0 for both limits.
void putFieldStruct(CallContext& c, const TableField& f) {
  c.setStr("FieldName", f.name);
  c.setBool("FieldType", f.isString);
  c.setInt("FieldSize", f.size);
  // Four-byte limits travel as their bit pattern; pages show them unsigned.
  c.setInt("MINValueOfField", f.isString ? 0 : static_cast<int>(static_cast<uint32_t>(f.min)));
  // For example, `kU32` (0xFFFFFFFF) passes through `uint32_t` and reaches the driver as -1.
  c.setInt("MAXValueOfField", f.isString ? 0 : static_cast<int>(static_cast<uint32_t>(f.max)));
}

void putValue(CallContext& c, const FieldValue& v) {
  // A number goes out twice, as the int bit pattern and as decimal text. A string goes out with
  // integer 0.
  if (const auto* i = std::get_if<int64_t>(&v)) {
    c.setInt("ValueOfFieldInteger", static_cast<int>(static_cast<uint32_t>(*i)));
    c.setStr("ValueOfFieldString", std::to_string(*i));
  } else {
    c.setInt("ValueOfFieldInteger", 0);
    c.setStr("ValueOfFieldString", std::get<std::string>(v));
  }
}

// The addressed table, row and field; on success f and cell are set.
int locate(CallContext& c, Table*& t, const TableField*& f, FieldValue*& cell) {
  // The checks run in a fixed order: table (end code), then field (`kBadParam`), then row. An
  // absent field is therefore reported even when the row is also wrong. `cell` points into
  // `values` and stays valid only until that table's fields or rows change.
  if (int rc = findTable(c, t)) return rc;
  if (int rc = findField(c, *t, f)) return rc;
  const int row = c.getInt("RowNumber");
  if (row < 1 || row > t->rows) return kBadParam;
  cell = &t->at(row, c.getInt("FieldNumber"));
  return kOk;
}

// Spaces on both sides are trimmed; empty or all-space text is refused. `from_chars` takes a
// leading '-' but not '+', and any character left inside fails: " 42 " gives 42, but "4 2" fails.
bool parseInt(std::string text, int64_t& out) {
  const auto b = text.find_first_not_of(' ');
  const auto e = text.find_last_not_of(' ');
  if (b == std::string::npos) return false;
  const char* first = text.data() + b;
  const char* last = text.data() + e + 1;
  auto [p, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && p == last;
}

// The value WriteTable stores: from whichever of ValueOfFieldInteger and
// ValueOfFieldString the client wrote last, converted to the field's kind.
int newValue(CallContext& c, const TableField& f, FieldValue& v) {
  const bool fromInt = c.writtenAfter("ValueOfFieldInteger", "ValueOfFieldString");
  if (f.isString) {
    // An integer written to a string field becomes its decimal text. Its length is checked in
    // UTF-8 characters against the field's size before it is converted.
    std::string s = fromInt ? std::to_string(c.getInt("ValueOfFieldInteger")) : c.getStr("ValueOfFieldString");
    if (utf8Length(s) > static_cast<size_t>(f.size)) return kBadParam;
    // The register keeps its texts in its code page: a character CP866 lacks is a "?" there,
    // as it is in the FN's documents, and reads back so.
    v = utf8AsKeptIn(CodePage::Cp866, s);
    return kOk;
  }
  int64_t n;
  if (fromInt) {
    // In fields of four bytes or more the int is read as unsigned, so -1 becomes 4294967295 and
    // fits `kU32`. In smaller fields it keeps its sign, so -1 then fails a minimum of 0.
    const int i = c.getInt("ValueOfFieldInteger");
    n = f.size >= 4 ? static_cast<int64_t>(static_cast<uint32_t>(i)) : i;
  } else if (!parseInt(c.getStr("ValueOfFieldString"), n)) {
    return kInvalidValue;
  }
  // The range check covers both sources. Because the caller stores only on `kOk`, a refused value
  // leaves the cell as it was.
  if (n < f.min || n > f.max) return kBadParam;
  v = n;
  return kOk;
}

}  // namespace

// Fills the defaults once per device. `resetDeviceTables` clears the map and drops `filled`, so
// the next call here fills them afresh.
Tables& deviceTables(Device& d) {
  Tables& ts = d.state<Tables>();
  if (!ts.filled) {
    fillDefaults(ts);
    addNetworkTables(ts, d);  // 16, 21 and 22
    ts.filled = true;
  }
  return ts;
}

void registerTableBehaviours(World& w) {
  // The answer overwrites `RowNumber` and `FieldNumber` in the context with the table's row and
  // field counts.
  w.addBehaviour("GetTableStruct", [](CallContext& c) {
    const Table* t;
    if (int rc = findTableStructure(c, t)) return rc;
    c.setStr("TableName", t->name);
    c.setInt("RowNumber", t->rows);
    c.setInt("FieldNumber", static_cast<int>(t->fields.size()));
    return static_cast<int>(kOk);
  });
  w.addBehaviour("GetFieldStruct", [](CallContext& c) {
    const Table* t;
    const TableField* f;
    if (int rc = findTableStructure(c, t)) return rc;
    if (int rc = findField(c, *t, f)) return rc;
    putFieldStruct(c, *f);
    return static_cast<int>(kOk);
  });
  w.addBehaviour("ReadTable", [](CallContext& c) {
    // `refreshNetworkTables` runs before the lookup, so whatever it changes in the tables is what
    // this read answers.
    refreshNetworkTables(*c.device());
    Table* t;
    const TableField* f;
    FieldValue* cell;
    if (int rc = locate(c, t, f, cell)) return rc;
    putFieldStruct(c, *f);
    putValue(c, *cell);
    return static_cast<int>(kOk);
  });
  // Nothing is stored until `locate` and `newValue` both succeed. The answer echoes the value as
  // stored, so a string comes back as its CP866 form, with "?" for any character CP866 lacks.
  w.addBehaviour("WriteTable", [](CallContext& c) {
    Table* t;
    const TableField* f;
    FieldValue* cell;
    if (int rc = locate(c, t, f, cell)) return rc;
    FieldValue v;
    if (int rc = newValue(c, *f, v)) return rc;
    *cell = std::move(v);
    putFieldStruct(c, *f);
    putValue(c, *cell);
    return static_cast<int>(kOk);
  });
}

}  // namespace zentor
