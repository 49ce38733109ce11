// Service commands: SetDate, ConfirmDate, SetTime, ResetSettings, ResetSummary, InitEEPROM,
// SetSerialNumber, SetPointPosition, SetSCPassword, WriteAuthKey, RewriteAuthKey,
// ResetAuthKey; and Ping, which the driver runs itself.
#include "ServiceCommands.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "../Behaviours.h"
#include "../Emulator.h"
#include "Status.h"
#include "TableFiles.h"
#include "Wizard.h"

namespace zentor {

namespace {

constexpr int kMaxSerialDigits = 16;
constexpr int kMaxSCPassword = 99999999;  // eight digits

double dayOf(TDateTime dt) { return std::trunc(dt.value); }
double timeOf(TDateTime dt) { return std::fabs(dt.value - std::trunc(dt.value)); }


ServiceState& service(CallContext& c) { return c.device()->state<ServiceState>(); }

bool digitsOnly(const std::string& s) {
  if (s.empty() || s.size() > kMaxSerialDigits) return false;
  for (char ch : s)
    if (ch < '0' || ch > '9') return false;
  return true;
}

// The key written by WriteAuthKey / RewriteAuthKey: hex text of exactly 16 bytes.
int parseKey(CallContext& c, std::string& key) {
  if (!parseHexText(c.getStr("AuthKey"), key) || key.size() != kAuthKeySize) return kInvalidValue;
  return kOk;
}

// The host of a URL: without scheme, user, port and path.
std::string hostOf(std::string url) {
  if (auto p = url.find("://"); p != std::string::npos) url.erase(0, p + 3);
  if (auto p = url.find_first_of("/?#"); p != std::string::npos) url.erase(p);
  if (auto p = url.rfind('@'); p != std::string::npos) url.erase(0, p + 1);
  if (auto p = url.rfind(':'); p != std::string::npos) url.erase(p);
  return url;
}

// Loopback and the registers of the world answer a ping; nothing else does.
bool answersPing(World& w, const std::string& host) {
  if (host == "localhost" || host.rfind("127.", 0) == 0) return true;
  for (size_t i = 0; i < w.deviceCount(); ++i)
    if (w.device(i).ipAddress == host) return true;
  return false;
}

}  // namespace

void registerServiceBehaviours(World& w) {
  w.addBehaviour("SetDate", [](CallContext& c) -> int {
    service(c).pendingDate = TDateTime{dayOf(c.get<PropType::DateTime>("Date"))};
    return kOk;
  });
  // Confirms the date of the last SetDate; any other date, or none set, is refused.
  w.addBehaviour("ConfirmDate", [](CallContext& c) -> int {
    ServiceState& s = service(c);
    const double day = dayOf(c.get<PropType::DateTime>("Date"));
    if (!s.pendingDate || s.pendingDate->value != day) return kBadParam;
    s.pendingDate.reset();
    setRegisterClock(*c.device(), TDateTime{day + timeOf(registerNow(*c.device()))});
    return kOk;
  });
  w.addBehaviour("SetTime", [](CallContext& c) -> int {
    Device& d = *c.device();
    setRegisterClock(d, TDateTime{dayOf(registerNow(d)) + timeOf(c.get<PropType::DateTime>("Time"))});
    return kOk;
  });

  w.addBehaviour("ResetSettings", [](CallContext& c) -> int {
    resetDeviceTables(*c.device());
    ++service(c).settingsResets;
    return kOk;
  });
  w.addBehaviour("ResetSummary", [](CallContext& c) -> int {
    ++service(c).summaryResets;
    return kOk;
  });
  // Only Belarusian registers have the command.
  w.addBehaviour("InitEEPROM", [](CallContext&) -> int { return kNotSupported; });

  w.addBehaviour("SetSerialNumber", [](CallContext& c) -> int {
    const std::string serial = c.getStr("SerialNumber");
    if (!digitsOnly(serial)) return kInvalidValue;
    // The factory number is written once.
    FactoryNumberLock& lock = c.device()->state<FactoryNumberLock>();
    if (lock.written) return kBadParam;
    setFactoryNumber(*c.device(), serial);
    lock.written = true;
    return kOk;
  });
  w.addBehaviour("SetPointPosition", [](CallContext& c) -> int {
    int& flags = c.device()->state<EcrStatus>().ecrFlags;
    flags = c.getBool("PointPosition") ? flags | (1 << kPointPosition) : flags & ~(1 << kPointPosition);
    return kOk;
  });
  w.addBehaviour("SetSCPassword", [](CallContext& c) -> int {
    ServiceState& s = service(c);
    const int newPassword = c.getInt("NewSCPassword");
    if (c.getInt("SCPassword") != s.scPassword || newPassword < 0 || newPassword > kMaxSCPassword) return kBadParam;
    s.scPassword = newPassword;
    return kOk;
  });

  // A key is written once; changing it takes RewriteAuthKey.
  w.addBehaviour("WriteAuthKey", [](CallContext& c) -> int {
    std::string key;
    if (int rc = parseKey(c, key)) return rc;
    ServiceState& s = service(c);
    if (!s.authKey.empty()) return kBadParam;
    s.authKey = key;
    return kOk;
  });
  w.addBehaviour("RewriteAuthKey", [](CallContext& c) -> int {
    std::string key;
    if (int rc = parseKey(c, key)) return rc;
    ServiceState& s = service(c);
    if (s.authKey.empty()) return kBadParam;
    s.authKey = key;
    return kOk;
  });
  w.addBehaviour("ResetAuthKey", [](CallContext& c) -> int {
    service(c).authKey.clear();
    return kOk;
  });

  // PingResult 0 with the round trip in PingTime, or -1 when the host does not answer.
  w.markLocal("Ping");
  w.addBehaviour("Ping", [](CallContext& c) -> int {
    const std::string host = hostOf(c.getStr("URL"));
    if (host.empty()) return kInvalidValue;
    const bool answered = answersPing(c.world, host);
    c.setInt("PingResult", answered ? 0 : -1);
    c.setInt("PingTime", answered ? 1 : 0);
    return kOk;
  });
}

}  // namespace zentor
