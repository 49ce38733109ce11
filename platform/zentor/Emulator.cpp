/*
 * An in-process emulated register. A singleton World holds devices, settings, scripted and sticky
 * result codes for each method, behaviours, readers, error descriptions and a journal, all under
 * one mutex. Each driver object gets its ObjectState from newObject, a copy of the settings at
 * that moment. runMethod then picks the result code of each call: first a queued scripted code,
 * then a sticky code, then "no link" when the method needs a device and none answers, and
 * otherwise the registered behaviour. It writes the code and its description back to the object
 * and journals the call. tickCountMs and sleepMs go through clock functions that tests can
 * replace.
 */
#include "Emulator.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "Behaviours.h"

namespace zentor {

// Text of a property value by its declared type. If Type and the alternative held by the value
// disagree, std::get throws bad_variant_access.
std::string valueText(PropType type, const PropValue& v) {
  char buf[64];
  switch (type) {
    case PropType::Int: return std::to_string(std::get<int>(v));
    case PropType::Int64: return std::to_string(std::get<int64_t>(v));
    case PropType::Str: return std::get<std::string>(v);
    case PropType::Bool: return std::get<bool>(v) ? "True" : "False";
    case PropType::Currency: {
      const int64_t raw = std::get<Currency>(v).raw;
      // Four decimal places come from raw / 10000 and raw % 10000. Example: raw -12345 gives
      // "-1.2345", and raw 15000 gives "1.5000". The magnitude is taken through an unsigned
      // negate, so the most negative raw value does not overflow.
      const uint64_t a = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
      std::snprintf(buf, sizeof buf, "%s%llu.%04llu", raw < 0 ? "-" : "", static_cast<unsigned long long>(a / 10000),
                    static_cast<unsigned long long>(a % 10000));
      return buf;
    }
    case PropType::DateTime: {
      int y, mo, d, h, mi, s, ms;
      decodeDateTime(std::get<TDateTime>(v), y, mo, d, h, mi, s, ms);
      // Zero-padded date and time fields, with milliseconds as three digits.
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, mo, d, h, mi, s, ms);
      return buf;
    }
    case PropType::Double: {
      // Up to 15 significant digits, so 0.1 prints as "0.1" and not as its full binary expansion.
      std::snprintf(buf, sizeof buf, "%.15g", std::get<double>(v));
      return buf;
    }
    case PropType::Variant: return variantToText(std::get<TVariant>(v));
    case PropType::Bytes: {
      const std::string& b = std::get<std::string>(v);
      std::string out;
      for (size_t i = 0; i < b.size(); ++i) {
        // Uppercase hex, space separated: the bytes 0x0A and 0xFF give "0A FF".
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", static_cast<unsigned char>(b[i]));
        out += buf;
      }
      return out;
    }
  }
  // Reached only for a type value outside the listed cases.
  return {};
}

std::string JournalEntry::text() const {
  switch (kind) {
    // Example: a write of X=5 gives "X=5", a read of X gives "X?", and a call of X gives "X()".
    case Write: return name + "=" + value;
    case Read: return name + "?";
    case Call: return name + "()";
  }
  return name;
}

// Every Journal member takes m_; entries() answers a copy, so callers can iterate it without the
// lock.
void Journal::add(JournalEntry e) {
  std::lock_guard l(m_);
  entries_.push_back(std::move(e));
}
void Journal::clear() {
  std::lock_guard l(m_);
  entries_.clear();
}
std::vector<JournalEntry> Journal::entries() const {
  std::lock_guard l(m_);
  return entries_;
}
// Writes and calls in order, with reads left out.
std::vector<std::string> Journal::actions() const {
  std::lock_guard l(m_);
  std::vector<std::string> out;
  for (const auto& e : entries_)
    if (e.kind != JournalEntry::Read) out.push_back(e.text());
  return out;
}
std::vector<std::string> Journal::calls() const {
  std::lock_guard l(m_);
  std::vector<std::string> out;
  for (const auto& e : entries_)
    if (e.kind == JournalEntry::Call) out.push_back(e.name);
  return out;
}
// Scans newest first, so the answer is the latest write to that name; nullopt when the name was
// never written.
std::optional<std::string> Journal::lastWrite(std::string_view name) const {
  std::lock_guard l(m_);
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (it->kind == JournalEntry::Write && it->name == name) return it->value;
  return std::nullopt;
}
size_t Journal::size() const {
  std::lock_guard l(m_);
  return entries_.size();
}

// ---- CallContext ----

std::shared_ptr<Device> CallContext::addressedDevice() const {
  // A ConnectionType of 6 looks the device up by IP address and port; any other value looks it up
  // by COM number and baud rate, using the object's own settings.
  const int type = getInt("ConnectionType");
  if (type == 6) return world.findTcp(getStr("IPAddress"), getInt("TCPPort"));
  return world.findSerial(getInt("ComNumber"), getInt("BaudRate"));
}

// The connected device is kept as a weak pointer. It is looked up again only when that pointer has
// expired or was never set, for example after removeDevices. A failed lookup caches nothing, so
// each later call retries. A linkDown device stays cached but answers null.
Device* CallContext::device() {
  auto d = state.connected.lock();
  if (!d) {
    d = addressedDevice();
    state.connected = d;
  }
  if (!d || d->linkDown) return nullptr;
  return d.get();
}

// ---- World ----

World& World::instance() {
  // Built on first use; the language makes that first construction thread-safe.
  static World w;
  return w;
}

World::World() {
  // The real clock: milliseconds from steady_clock. resetLocked sets the same two functions again.
  nowMs = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  sleepMs = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  descriptions_[kOk] = "Ошибок нет";
  descriptions_[kNoLink] = "Нет связи";
  // Behaviours are registered before resetLocked, and reset does not clear them, so they last for
  // the world's whole life.
  registerBehaviours(*this);
  // Safe to call without the lock here, because no other caller can reach the world while it is
  // being constructed.
  resetLocked();
}

// The setting names the world treats as connection settings.
const std::vector<std::string>& World::settingNames() {
  static const std::vector<std::string> names = {
      "ConnectionType", "ComNumber", "BaudRate", "Timeout", "IPAddress", "TCPPort", "ComputerName",
      "UseIPAddress", "Password", "SysAdminPassword", "TCPConnectionTimeout", "ProtocolType"};
  return names;
}

void World::reset() {
  std::lock_guard l(mutex_);
  resetLocked();
}

// The caller holds mutex_ (or is the constructor). This clears the state of a run: journal,
// devices, scripts, sticky codes, states, the creation failure and settings. Behaviours, readers,
// local marks, descriptions and the next object id are kept. The clocks are put back, so a test's
// fake clock does not outlive a reset.
void World::resetLocked() {
  journal_.clear();
  devices_.clear();
  // A reset world has exactly one default device.
  devices_.push_back(std::make_shared<Device>());
  scripted_.clear();
  sticky_.clear();
  states_.clear();
  failCreation.reset();
  settings_.clear();
  // Defaults that newObject copies into each new object; changing them later does not reach
  // objects that already exist.
  settings_["ConnectionType"] = 0;
  settings_["ComNumber"] = 1;
  settings_["BaudRate"] = 6;
  settings_["Timeout"] = 100;
  settings_["IPAddress"] = std::string("127.0.0.1");
  settings_["TCPPort"] = 7778;
  settings_["ComputerName"] = std::string();
  settings_["UseIPAddress"] = true;
  settings_["Password"] = 30;
  settings_["SysAdminPassword"] = 30;
  settings_["TCPConnectionTimeout"] = 5000;
  settings_["ProtocolType"] = 0;
  nowMs = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  sleepMs = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
}

Device& World::device(size_t index) {
  std::lock_guard l(mutex_);
  return *devices_.at(index);
}

Device& World::addDevice(Device d) {
  std::lock_guard l(mutex_);
  devices_.push_back(std::make_shared<Device>(std::move(d)));
  return *devices_.back();
}

// Objects' cached links expire with these devices, so their next call looks the address up again.
void World::removeDevices() {
  std::lock_guard l(mutex_);
  devices_.clear();
}

// No lock is taken here: the only caller, CallContext, runs under runMethod's lock. The first
// match wins.
std::shared_ptr<Device> World::findSerial(int comNumber, int baudRate) {
  for (auto& d : devices_)
    if (d->comNumber == comNumber && d->baudRate == baudRate) return d;
  return nullptr;
}

std::shared_ptr<Device> World::findTcp(const std::string& ip, int port) {
  for (auto& d : devices_)
    if (d->ipAddress == ip && d->tcpPort == port) return d;
  return nullptr;
}

// Codes are appended to a FIFO queue for that method. Example: script("M", {1, 2}) makes the next
// two calls of M answer 1 and then 2, after which M runs normally again.
void World::script(std::string method, std::vector<int> codes) {
  std::lock_guard l(mutex_);
  auto& q = scripted_[method];
  q.insert(q.end(), codes.begin(), codes.end());
}
// Every call of the method answers this code until unstick, but only once its scripted queue is
// empty.
void World::stick(std::string method, int code) {
  std::lock_guard l(mutex_);
  sticky_[method] = code;
}
void World::unstick(std::string method) {
  std::lock_guard l(mutex_);
  sticky_.erase(method);
}
void World::addBehaviour(std::string method, Behaviour b) {
  std::lock_guard l(mutex_);
  // Names that isMethod rejects throw, so a misspelled method fails at registration instead of
  // never running.
  if (!isMethod(method)) throw std::logic_error("Behaviour for unknown driver method: " + method);
  behaviours_[std::move(method)] = std::move(b);
}
void World::markLocal(std::string method) {
  std::lock_guard l(mutex_);
  local_[std::move(method)] = true;
}
// No lock; runMethod calls it while already holding mutex_.
bool World::isLocal(std::string_view method) const { return local_.count(method) != 0; }

void World::addDescription(int code, std::string text) {
  std::lock_guard l(mutex_);
  descriptions_[code] = std::move(text);
}
// Codes without a registered text get a generic description.
std::string World::describe(int code) const {
  auto it = descriptions_.find(code);
  return it == descriptions_.end() ? std::string("Неизвестная ошибка") : it->second;
}

// Object ids keep rising across resets because reset leaves nextObjectId_ alone. While
// failCreation is set, every creation throws CreateError.
std::shared_ptr<ObjectState> World::newObject() {
  std::lock_guard l(mutex_);
  if (failCreation) throw CreateError(*failCreation);
  auto s = std::make_shared<ObjectState>();
  s->id = nextObjectId_++;
  // A snapshot of the settings taken at creation.
  for (const auto& [name, value] : settings_) s->values[name] = value;
  s->values["ResultCodeDescription"] = describe(kOk);
  return s;
}

int World::runMethod(ObjectState& s, std::string_view method) {
  std::lock_guard l(mutex_);
  CallContext ctx(*this, s);
  int code;
  auto sc = scripted_.find(method);
  auto st = sticky_.find(method);
  // Order of precedence: scripted, then sticky, then the link check, then the behaviour. So a
  // scripted or sticky code answers even with no device.
  if (sc != scripted_.end() && !sc->second.empty()) {
    code = sc->second.front();
    sc->second.pop_front();
  } else if (st != sticky_.end()) {
    code = st->second;
  } else if (!isLocal(method) && !ctx.device()) {
    code = kNoLink;
  } else {
    auto b = behaviours_.find(method);
    // A method with no behaviour answers kOk.
    code = b == behaviours_.end() ? kOk : b->second(ctx);
  }
  ctx.setInt("ResultCode", code);
  ctx.setStr("ResultCodeDescription", describe(code));
  // The journal's value for a call is its result code as text.
  journal_.add({JournalEntry::Call, s.id, std::string(method), std::to_string(code)});
  return code;
}

void World::addReader(std::string property, Reader r) {
  std::lock_guard l(mutex_);
  if (!isProperty(property)) throw std::logic_error("Reader for unknown driver property: " + property);
  readers_[std::move(property)] = std::move(r);
}

void World::runReader(ObjectState& s, std::string_view property) {
  std::lock_guard l(mutex_);
  auto it = readers_.find(property);
  // A property without a reader keeps the value already stored in the object.
  if (it == readers_.end()) return;
  CallContext ctx(*this, s);
  it->second(ctx);
}

// The function is copied under the lock and called after the lock is released, so a slow clock,
// and in sleepMs a sleep, does not keep other threads out of the world.
int64_t tickCountMs() {
  auto& w = World::instance();
  std::function<int64_t()> f;
  {
    std::lock_guard l(w.mutex());
    f = w.nowMs;
  }
  return f();
}

void sleepMs(int ms) {
  auto& w = World::instance();
  std::function<void(int)> f;
  {
    std::lock_guard l(w.mutex());
    f = w.sleepMs;
  }
  f(ms);
}

}  // namespace zentor
