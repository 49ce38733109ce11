// Logical devices: named link settings the driver itself keeps, one of them active.
#include <algorithm>
#include <string>
#include <vector>

#include "../Behaviours.h"
#include "../Emulator.h"

namespace zentor {

namespace {

// The codes each lookup answers on failure: kLDNotFound when no device has the number asked for,
// kLDIndexOutOfRange when EnumLD's position lies outside the list.
enum : int { kLDNotFound = -61, kLDIndexOutOfRange = -62 };

// One entry of the list: number is the key every lookup by LDNumber matches, and the other fields
// travel to and from the LD* properties through show and take.
struct LogicalDevice {
  int number;
  std::string name;
  int comNumber;
  int baudRate;
  int timeout;
  std::string computerName;
};

// A fresh driver knows one logical device with its default link settings.
struct LDState {
  // The default entry has number 1 and COM 1; the rest of its settings are the values as listed.
  std::vector<LogicalDevice> list{{1, "ЛУ 1", 1, 6, 100, ""}};
  // Holds a device number, not a position. DeleteLD sets it to 0 when the active device goes, and
  // since numbers start at 1, GetActiveLD then answers kLDNotFound.
  int active = 1;

  // A linear search by number. The pointer points into the vector, so a later push_back or erase
  // invalidates it. Null when no device has the number.
  LogicalDevice* find(int number) {
    auto it = std::find_if(list.begin(), list.end(), [&](const LogicalDevice& d) { return d.number == number; });
    return it == list.end() ? nullptr : &*it;
  }
};

// Every call refreshes LDCount, so methods that change the list call it again afterwards to report
// the new count.
LDState& lds(CallContext& c) {
  LDState& s = c.world.state<LDState>();
  c.setInt("LDCount", static_cast<int>(s.list.size()));
  return s;
}

// Writes all six properties, including the device's number.
void show(CallContext& c, const LogicalDevice& d) {
  c.setInt("LDNumber", d.number);
  c.setStr("LDName", d.name);
  c.setInt("LDComNumber", d.comNumber);
  c.setInt("LDBaudrate", d.baudRate);
  c.setInt("LDTimeout", d.timeout);
  c.setStr("LDComputerName", d.computerName);
}

// Reads five settings but never the number, so only AddLD ever assigns a number.
void take(CallContext& c, LogicalDevice& d) {
  d.name = c.getStr("LDName");
  d.comNumber = c.getInt("LDComNumber");
  d.baudRate = c.getInt("LDBaudrate");
  d.timeout = c.getInt("LDTimeout");
  d.computerName = c.getStr("LDComputerName");
}

// Runs f on the logical device numbered LDNumber, or answers "not found".
template <class F> int withNumbered(CallContext& c, F f) {
  LDState& s = lds(c);
  LogicalDevice* d = s.find(c.getInt("LDNumber"));
  if (!d) return kLDNotFound;
  f(s, *d);
  return kOk;
}

}  // namespace

void registerLogicalDeviceBehaviours(World& w) {
  for (const char* m : {"AddLD", "DeleteLD", "GetCountLD", "EnumLD", "SetParamLD", "GetParamLD", "SetActiveLD",
                        "GetActiveLD"})
    w.markLocal(m);
  w.addDescription(kLDNotFound, "Логическое устройство не найдено");
  w.addDescription(kLDIndexOutOfRange, "Индекс логического устройства вне диапазона");

  // The new number is one past the highest present, at least 1. With numbers {1, 3} it is 4, so
  // gaps below the highest are not filled. The new device is not made active.
  w.addBehaviour("AddLD", [](CallContext& c) {
    LDState& s = c.world.state<LDState>();
    int number = 1;
    for (const auto& d : s.list) number = std::max(number, d.number + 1);
    LogicalDevice d{number, {}, 0, 0, 0, {}};
    take(c, d);
    s.list.push_back(d);
    // Called after push_back so that LDCount includes the new device.
    lds(c);
    show(c, d);
    return static_cast<int>(kOk);
  });
  w.addBehaviour("DeleteLD", [](CallContext& c) {
    LDState& s = lds(c);
    const int number = c.getInt("LDNumber");
    if (!s.find(number)) return static_cast<int>(kLDNotFound);
    std::erase_if(s.list, [&](const LogicalDevice& d) { return d.number == number; });
    if (s.active == number) s.active = 0;
    lds(c);
    return static_cast<int>(kOk);
  });
  w.addBehaviour("GetCountLD", [](CallContext& c) {
    lds(c);
    return static_cast<int>(kOk);
  });
  w.addBehaviour("EnumLD", [](CallContext& c) {
    LDState& s = lds(c);
    const int index = c.getInt("LDIndex");
    // LDIndex is a position in the list, from 0, not a device number.
    if (index < 0 || index >= static_cast<int>(s.list.size())) return static_cast<int>(kLDIndexOutOfRange);
    show(c, s.list[index]);
    return static_cast<int>(kOk);
  });
  w.addBehaviour("SetParamLD", [](CallContext& c) {
    return withNumbered(c, [&](LDState&, LogicalDevice& d) { take(c, d); });
  });
  w.addBehaviour("GetParamLD", [](CallContext& c) {
    return withNumbered(c, [&](LDState&, LogicalDevice& d) { show(c, d); });
  });
  w.addBehaviour("SetActiveLD", [](CallContext& c) {
    // Changing the settings after disconnect means the next link the driver opens uses the active
    // device's COM port, baud rate, timeout and computer name.
    return withNumbered(c, [&](LDState& s, LogicalDevice& d) {
      s.active = d.number;
      show(c, d);
      // The driver now talks through the active device's settings.
      c.disconnect();
      c.setInt("ComNumber", d.comNumber);
      c.setInt("BaudRate", d.baudRate);
      c.setInt("Timeout", d.timeout);
      c.setStr("ComputerName", d.computerName);
    });
  });
  w.addBehaviour("GetActiveLD", [](CallContext& c) {
    LDState& s = lds(c);
    LogicalDevice* d = s.find(s.active);
    if (!d) return static_cast<int>(kLDNotFound);
    show(c, *d);
    return static_cast<int>(kOk);
  });
}

}  // namespace zentor
