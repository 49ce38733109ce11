// Random bytes as the forms the emulated register's store holds: each kept state's form, an
// FN document's record and the driver's settings are read whole or refused, never past
// their end; what is read is written back as a form that reads back the same. A value
// under a checksum that holds is the one that checksum was made for.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Emulator.h"
#include "PersistedStates.h"
#include "Store.h"
#include "behaviours/FiscalStorage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zentor;
  if (size == 0) return 0;
  static World& world = [] () -> World& {
    World& w = World::instance();
    w.reset();
    return w;
  }();
  static const std::vector<std::string> keys = world.persistedKeys();
  const std::string_view form(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (std::string value; Store::withoutChecksum(form, value) && value != form && Store::withChecksum(value) != form)
    __builtin_trap();
  const size_t which = data[0] % (keys.size() + 2);
  if (which < keys.size()) {
    Device& d = world.device();
    const std::string& key = keys[which];
    if (world.loadStateForm(d, key, form)) {
      const auto written = world.stateForm(d, key);
      if (!written || !world.loadStateForm(d, key, *written) || world.stateForm(d, key) != written) __builtin_trap();
    }
  } else if (which == keys.size()) {
    FnDocumentInfo doc;
    if (readFnDocument(form, doc)) {
      const std::string written = fnDocumentForm(doc);
      FnDocumentInfo back;
      if (!readFnDocument(written, back) || fnDocumentForm(back) != written) __builtin_trap();
    }
  } else {
    SettingValues settings = defaultDriverSettings();
    if (loadSettingsForm(form, settings)) {
      SettingValues back = defaultDriverSettings();
      if (!loadSettingsForm(settingsForm(settings), back) || back != settings) __builtin_trap();
    }
  }
  return 0;
}
