// Extended service commands through ExchangeBytes, and FNGetOSUSupportStatus.
#include "ExtendedService.h"

#include "../Behaviours.h"
#include "../Emulator.h"
#include "RawCommands.h"
#include "SDCard.h"

namespace zentor {

namespace {

// Commands of six bytes: 0xFE, the command byte and four parameter bytes.
RawCommand sixBytes(std::function<int(ExtendedService&, std::string_view params, std::string& data)> f) {
  return [f](CallContext& c, std::string_view request, std::string& data) {
    if (request.size() != 6) return static_cast<int>(kBadParam);
    return f(c.device()->state<ExtendedService>(), request.substr(2), data);
  };
}

}  // namespace

void registerExtendedServiceBehaviours(World& w) {
  addRawCommand(w, "\xFE\x0E", sixBytes([](ExtendedService& s, std::string_view p, std::string&) {
    if (p[0] != 0x01 || (p[1] != 0 && p[1] != 1)) return static_cast<int>(kBadParam);
    s.ethernet100 = p[1] == 1;
    return static_cast<int>(kOk);
  }));
  // Formatting the SD card drops every file on it.
  addRawCommand(w, "\xFE\x04", [](CallContext& c, std::string_view request, std::string&) {
    if (request.size() != 6) return static_cast<int>(kBadParam);
    c.device()->state<SDCard>() = SDCard{};
    ++c.device()->state<SDCard>().formats;
    return static_cast<int>(kOk);
  });
  addRawCommand(w, "\xFE\xED", sixBytes([](ExtendedService& s, std::string_view, std::string&) {
    s.dfuMode = true;
    return static_cast<int>(kOk);
  }));
  // The answer pads the version with a blank and a zero byte, as the board does.
  addRawCommand(w, "\xFE\xEB", sixBytes([](ExtendedService& s, std::string_view, std::string& data) {
    data = " " + s.boardFirmware + std::string(1, '\0');
    return static_cast<int>(kOk);
  }));
  addRawCommand(w, "\xFE\xE2", sixBytes([](ExtendedService& s, std::string_view p, std::string&) {
    if (p != kServicePassword) return static_cast<int>(kBadParam);
    ++s.lastFDDateSets;
    return static_cast<int>(kOk);
  }));
  w.addBehaviour("FNGetOSUSupportStatus", [](CallContext& c) {
    c.setInt("FNOSUSupportStatus", c.device()->state<ExtendedService>().osuSupport);
    return kOk;
  });
}

}  // namespace zentor
