#pragma once
// The emulated register's journal as the wizard's tests read it.

#include <algorithm>
#include <string>
#include <vector>

#include "Emulator.h"
#include "behaviours/Tables.h"

using Strings = std::vector<std::string>;

inline void ClearJournal() { zentor::World::instance().journal().clear(); }
// The writes ("Name=value") and calls ("Name()") in order.
inline Strings Actions() { return zentor::World::instance().journal().actions(); }
inline Strings Calls() { return zentor::World::instance().journal().calls(); }
inline bool Has(const Strings& all, const std::string& e) { return std::find(all.begin(), all.end(), e) != all.end(); }
// True when expected stands in all in this order, other entries between them allowed.
inline bool InOrder(const Strings& all, const Strings& expected) {
  auto it = all.begin();
  for (const auto& e : expected) {
    it = std::find(it, all.end(), e);
    if (it == all.end()) return false;
    ++it;
  }
  return true;
}

// The emulated register.
inline zentor::Device& Register() { return zentor::World::instance().device(); }
// The table writes of the journal, in order, as "table.field=value".
inline Strings TableWrites() {
  Strings out;
  std::string table, field, value;
  for (const auto& a : Actions()) {
    auto take = [&](const char* prefix, std::string& to) {
      if (a.rfind(prefix, 0) != 0) return false;
      to = a.substr(std::string(prefix).size());
      return true;
    };
    if (take("TableNumber=", table) || take("FieldNumber=", field) || take("ValueOfFieldInteger=", value) ||
        take("ValueOfFieldString=", value))
      continue;
    if (a == "WriteTable()") out.push_back(table + "." + field + "=" + value);
  }
  return out;
}

// One of the emulated register's tables.
inline zentor::Table& Table(int n) { return *zentor::deviceTables(zentor::World::instance().device()).find(n); }

// What a registration may write: the FFD table 17, the FS, OFD and automat tables, and the
// cashier's row of table 2, every value in them.
using TRegisterTables = std::vector<std::vector<std::vector<zentor::FieldValue>>>;
inline TRegisterTables RegistrationTables() {
  TRegisterTables out;
  for (int t : {17, zentor::kFSTable, zentor::kOFDTable, zentor::kAutomatTable, 2}) out.push_back(Table(t).values);
  return out;
}
