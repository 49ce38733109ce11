#include "Emulator.h"

#include "BinUtils.h"
#include "Clock.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>

#include "Behaviours.h"
#include "PersistedStates.h"
#include "SystemError.h"
#include "behaviours/Status.h"

namespace zentor {

std::string valueText(PropType type, const PropValue& v) {
  char buf[64];
  switch (type) {
    case PropType::Int: return std::to_string(std::get<int>(v));
    case PropType::Int64: return std::to_string(std::get<int64_t>(v));
    case PropType::Str: return std::get<std::string>(v);
    case PropType::Bool: return std::get<bool>(v) ? "True" : "False";
    case PropType::Currency: {
      const int64_t raw = std::get<Currency>(v).raw;
      const uint64_t a = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
      std::snprintf(buf, sizeof buf, "%s%llu.%04llu", raw < 0 ? "-" : "", static_cast<unsigned long long>(a / 10000),
                    static_cast<unsigned long long>(a % 10000));
      return buf;
    }
    case PropType::DateTime: {
      int y, mo, d, h, mi, s, ms;
      decodeDateTime(std::get<TDateTime>(v), y, mo, d, h, mi, s, ms);
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, mo, d, h, mi, s, ms);
      return buf;
    }
    case PropType::Double: {
      std::snprintf(buf, sizeof buf, "%.15g", std::get<double>(v));
      return buf;
    }
    case PropType::Variant: return variantToText(std::get<TVariant>(v));
    case PropType::Bytes: return hexText(std::get<std::string>(v));
  }
  return {};
}

std::string hexText(std::string_view bytes) { return StrToHex(bytes); }

bool parseHexText(std::string_view text, std::string& out) {
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string bytes;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == '\t') {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\t') ++j;
    if ((j - i) % 2) return false;
    for (; i < j; i += 2) {
      const int hi = digit(text[i]), lo = digit(text[i + 1]);
      if (hi < 0 || lo < 0) return false;
      bytes += static_cast<char>(hi * 16 + lo);
    }
  }
  if (bytes.empty()) return false;
  out = std::move(bytes);
  return true;
}

std::string JournalEntry::text() const {
  switch (kind) {
    case Write: return name + "=" + value;
    case Read: return name + "?";
    case Call: return name + "()";
  }
  return name;
}

bool isSecretProperty(std::string_view name) {
  static constexpr std::string_view kSecrets[] = {"AuthKey",     "EnteredTaxPassword", "NewPasswordTI",
                                                   "NewSCPassword", "Password",        "SCPassword",
                                                   "SysAdminPassword"};
  for (std::string_view s : kSecrets)
    if (name == s) return true;
  return false;
}

void Journal::add(JournalEntry e) {
  std::lock_guard l(m_);
  if (!whole_) {
    if (e.kind != JournalEntry::Call && isSecretProperty(e.name)) e.value = "***";
    if (entries_.size() >= kRecentEntries) entries_.pop_front();
  }
  entries_.push_back(std::move(e));
}
void Journal::keepWhole(bool whole) {
  std::lock_guard l(m_);
  whole_ = whole;
}
void Journal::clear() {
  std::lock_guard l(m_);
  entries_.clear();
}
std::vector<JournalEntry> Journal::entries() const {
  std::lock_guard l(m_);
  return {entries_.begin(), entries_.end()};
}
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
  switch (getInt("ConnectionType")) {
    case 0:  // local serial port
    case 1:  // serial port of a remote computer; the emulated world has one computer
    case 2:
      return world.findSerial(getInt("ComNumber"), getInt("BaudRate"));
    case 6:  // TCP: the address, or the computer name when told not to use it
      return world.findTcp(getStr(getBool("UseIPAddress") ? "IPAddress" : "ComputerName"), getInt("TCPPort"));
    default:
      return nullptr;
  }
}

bool CallContext::linkOpen() const {
  auto d = state.connected.lock();
  return d && !d->linkDown;
}

bool CallContext::writtenAfter(std::string_view a, std::string_view b) const {
  auto ia = state.writeOrder.find(a);
  if (ia == state.writeOrder.end()) return false;
  auto ib = state.writeOrder.find(b);
  return ib == state.writeOrder.end() || ia->second > ib->second;
}

namespace {
// The emulated link's frame: STX, length, the bytes, and an XOR check byte.
std::string frame(std::string_view bytes) {
  std::string f;
  const auto len = static_cast<unsigned char>(bytes.size());
  f += '\x02';
  f += static_cast<char>(len);
  f += bytes;
  unsigned char lrc = len;
  for (char c : bytes) lrc ^= static_cast<unsigned char>(c);
  f += static_cast<char>(lrc);
  return f;
}

// A stable command code for a method that has no command of its own in the emulator;
// FN methods get the two-byte FF prefix of the storage commands.
std::string genericCommand(std::string_view method) {
  uint32_t h = 2166136261u;
  for (char c : method) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  std::string cmd;
  if (method.substr(0, 2) == "FN") cmd += '\xFF';
  cmd += static_cast<char>(h & 0xFF);
  return cmd;
}

// The operator the register names in its answers: the one whose password was used
// (cashiers 1 to 28, administrator 29, system administrator 30), else 0.
int operatorOf(int password) { return password >= 1 && password <= 30 ? password : 0; }
// Names it in the call's answer; a behaviour may name another.
void answerOperator(CallContext& ctx) { ctx.setInt("OperatorNumber", operatorOf(ctx.getInt("Password"))); }
}  // namespace

void CallContext::setExchange(std::string_view command, std::string_view answer) {
  setStr("ECRInput", hexText(frame(command)));
  setStr("ECROutput", hexText(frame(answer)));
  exchangeSet = true;
}

Device* CallContext::device() {
  auto d = state.connected.lock();
  const bool opening = !d;
  if (opening) {
    if (world.registerHeld()) return nullptr;
    d = addressedDevice();
    state.connected = d;
  }
  if (!d || d->linkDown) return nullptr;
  // However the link opens (Connect, Connected, or a method that needs it), the driver
  // asks the register for its status, so what it says (the decimal point among it) is known.
  if (opening) putConnectStatus(*this);
  return d.get();
}

void Device::undoMethod() {
  if (methods_.empty()) return;
  MethodNotes& method = methods_.back();
  for (auto& [type, before] : method.before) {
    if (before) states_[type] = Slot{std::move(before), false};
    else states_.erase(type);
  }
  if (paper.size() > method.paperLines) paper.resize(method.paperLines);
  method = MethodNotes{false, true, paper.size(), {}};
}

void Device::endMethod() {
  if (methods_.empty()) return;
  const bool kept = !methods_.back().undone;
  methods_.pop_back();
  // What a call within a method kept is the register's: that method undoes from here on.
  if (kept && !methods_.empty()) methods_.back() = MethodNotes{true, false, paper.size(), {}};
}

void Device::keepMethods() {
  for (MethodNotes& method : methods_) method = MethodNotes{method.noting, false, paper.size(), {}};
}

// ---- World ----

World& World::instance() {
  static World w;
  return w;
}

// The paper file stays open between calls and starts anew at paperFileLimit, the previous
// one kept as "<name>.1", as log writers do; the lines' numbers (Device::paperLines) run on.
// A file that cannot be written is said once and given up: the paper goes on in memory.
void World::appendPaperFile() {
  if (paperName_ != paperFile) {
    if (paperOut_) std::fclose(paperOut_);
    paperOut_ = nullptr;
    paperName_ = paperFile;
    paperFailed_ = false;
  }
  auto failed = [&](const std::string& what) {
    std::fprintf(stderr, "Zentor: the paper file %s cannot be written (%s); the paper goes on in memory only\n",
                 what.c_str(), SystemErrorText(errno).c_str());
    if (paperOut_) std::fclose(paperOut_);
    paperOut_ = nullptr;
    paperFailed_ = true;
  };
  for (auto& d : devices_) {
    if (d->paperWritten > d->paper.size()) d->paperWritten = 0;  // paper cleared meanwhile
    while (!paperFailed_ && d->paperWritten < d->paper.size()) {
      if (paperOut_ && paperSize_ >= paperFileLimit) {
        std::fclose(paperOut_);
        paperOut_ = nullptr;
        if (std::rename(paperFile.c_str(), (paperFile + ".1").c_str()) != 0) return failed(paperFile + ".1");
      }
      if (!paperOut_) {
        paperOut_ = std::fopen(paperFile.c_str(), "ab");
        if (!paperOut_) return failed(paperFile);
        std::fseek(paperOut_, 0, SEEK_END);
        const long size = std::ftell(paperOut_);
        paperSize_ = size > 0 ? static_cast<size_t>(size) : 0;
      }
      const std::string& line = d->paper[d->paperWritten];
      if (std::fwrite(line.data(), 1, line.size(), paperOut_) != line.size() || std::fputc('\n', paperOut_) == EOF)
        return failed(paperFile);
      paperSize_ += line.size() + 1;
      ++d->paperWritten;
    }
  }
  // Whoever watches the file sees each call's lines when it answers.
  if (paperOut_ && std::fflush(paperOut_) != 0) failed(paperFile);
}

void World::paperBeside(const std::string& path) {
  if (!paperBesideStore_.empty() && paperFile == paperBesideStore_) paperFile.clear();
  paperBesideStore_.clear();
  if (path.empty() || !paperFile.empty()) return;
  paperFile = paperBesideStore_ = (std::filesystem::path(path).parent_path() / "paper.txt").string();
}

// Memory keeps a bounded tail of the paper; the lines dropped are in the paper file
// already (appendPaperFile runs first), or nowhere when there is none, as on paper.
void World::trimPaper() {
  const bool toFile = !paperFile.empty() && !(paperFailed_ && paperName_ == paperFile);
  for (auto& d : devices_) {
    if (d->paper.size() <= 2 * kPaperTail) continue;
    const size_t drop = d->paper.size() - kPaperTail;
    if (toFile && d->paperWritten < drop) continue;  // not in the file yet
    d->paper.erase(d->paper.begin(), d->paper.begin() + static_cast<std::ptrdiff_t>(drop));
    d->paperBase += drop;
    d->paperWritten = d->paperWritten > drop ? d->paperWritten - drop : 0;
  }
}

World::World() {
  if (const char* p = std::getenv("QX_PAPER_FILE")) paperFile = p;
  nowMs = &qx::steadyClockMs;
  sleepMs = &qx::threadSleepMs;
  // The tools' clock follows the world's, so a test that swaps one swaps both.
  qx::setClock([] { return zentor::tickCountMs(); }, [](int ms) { zentor::sleepMs(ms); });
  descriptions_[kOk] = "Ошибок нет";
  descriptions_[kNoLink] = "Нет связи";
  descriptions_[kPortHeld] = "Порт занят другим приложением";
  registerBehaviours(*this);
  registerPersistedStates(*this);
  registered_ = behaviours_;
  registeredDescriptions_ = descriptions_;
  resetLocked();
}

// The world ends with the process, after everything made after it: it writes nothing
// then (a program closes the store itself, closeStore), and the kernel drops the lock.
World::~World() {
  if (paperOut_) std::fclose(paperOut_);
}

namespace {
// The settings the driver saves, each with its value before anything was saved (none: unset).
struct SavedSetting {
  const char* name;
  std::optional<PropValue> initial;
};
const std::vector<SavedSetting>& savedSettings() {
  // Never destroyed: whatever ends last may still ask.
  static const auto* const table = new std::vector<SavedSetting>{
      {"ConnectionType", PropValue(0)},
      {"ComNumber", PropValue(1)},
      {"BaudRate", PropValue(6)},
      {"Timeout", PropValue(100)},
      {"IPAddress", PropValue(std::string("127.0.0.1"))},
      {"TCPPort", PropValue(7778)},
      {"ComputerName", PropValue(std::string())},
      {"UseIPAddress", PropValue(true)},
      {"Password", PropValue(30)},
      {"SysAdminPassword", PropValue(30)},
      {"TCPConnectionTimeout", PropValue(5000)},
      {"ProtocolType", PropValue(0)},
      {"TollexCashRegisterCode", std::nullopt}};
  return *table;
}
}  // namespace

const std::vector<std::string>& World::settingNames() {
  static const auto* const names = [] {
    auto* list = new std::vector<std::string>;
    for (const SavedSetting& s : savedSettings()) list->push_back(s.name);
    return list;
  }();
  return *names;
}

SettingValues defaultDriverSettings() {
  SettingValues values;
  for (const SavedSetting& s : savedSettings())
    if (s.initial) values[s.name] = *s.initial;
  return values;
}

void World::keepSettings(const ObjectState& s) {
  SettingValues values = settings_;
  for (const std::string& name : settingNames()) {
    auto it = s.values.find(name);
    if (it != s.values.end()) values[name] = it->second;
  }
  setSettings(std::move(values));
}

void World::setSettings(SettingValues values) {
  settings_ = std::move(values);
  settingsForm_.reset();
}

const std::string& World::currentSettingsForm() {
  if (!settingsForm_) settingsForm_ = settingsForm(settings_);
  return *settingsForm_;
}

void World::reset() {
  std::lock_guard l(mutex_);
  // A test's world lives in memory only.
  closeStore();
  resetLocked();
  // Only tests reset the world, and they assert every entry, secrets included, and every
  // paper line.
  journal_.keepWhole(true);
  paperWhole_ = true;
}

void World::resetLocked() {
  if (paperOut_) std::fclose(paperOut_);
  paperOut_ = nullptr;
  paperName_.clear();
  paperFailed_ = false;
  paperFileLimit = kPaperFileLimit;
  behaviours_ = registered_;
  descriptions_ = registeredDescriptions_;
  journal_.clear();
  devices_.clear();
  devices_.push_back(std::make_shared<Device>());
  scripted_.clear();
  sticky_.clear();
  states_.clear();
  failCreation.reset();
  setSettings(defaultDriverSettings());
  nowMs = &qx::steadyClockMs;
  sleepMs = &qx::threadSleepMs;
  waitsEnded_ = false;
}

bool World::pause(int ms) {
  if (waitsEnded_) return false;
  const std::function<void(int)> sleep = sleepMs;
  // The waiting call changes nothing: what other objects do meanwhile is theirs alone.
  outsideRunningCall([&] {
    mutex_.unlock();
    try {
      sleep(ms);
    } catch (...) {
      mutex_.lock();
      throw;
    }
    mutex_.lock();
  });
  return !waitsEnded_;
}

void World::endWaits() {
  std::lock_guard l(mutex_);
  waitsEnded_ = true;
}

Device& World::device(size_t index) {
  std::lock_guard l(mutex_);
  return *devices_.at(index);
}

Device& World::addDevice(Device d) {
  std::lock_guard l(mutex_);
  devices_.push_back(std::make_shared<Device>(std::move(d)));
  loadDevice(devices_.size() - 1);
  return *devices_.back();
}

void World::removeDevices() {
  std::lock_guard l(mutex_);
  devices_.clear();
}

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

void World::script(std::string method, std::vector<int> codes) {
  std::lock_guard l(mutex_);
  auto& q = scripted_[method];
  q.insert(q.end(), codes.begin(), codes.end());
}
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
  if (!isMethod(method)) throw std::logic_error("Behaviour for unknown driver method: " + method);
  if (!behaviours_.emplace(method, std::move(b)).second)
    throw std::logic_error("Two behaviours for driver method: " + method);
}
void World::replaceBehaviour(std::string method, Behaviour b) {
  std::lock_guard l(mutex_);
  if (!isMethod(method)) throw std::logic_error("Behaviour for unknown driver method: " + method);
  behaviours_[std::move(method)] = std::move(b);
}
void World::markLocal(std::string method) {
  std::lock_guard l(mutex_);
  local_[std::move(method)] = true;
}
bool World::isLocal(std::string_view method) const { return local_.count(method) != 0; }

void World::addDescription(int code, std::string text) {
  std::lock_guard l(mutex_);
  // Two behaviours giving one code two meanings is a programming error.
  auto [it, added] = descriptions_.try_emplace(code, text);
  if (!added && it->second != text)
    throw std::logic_error("result code " + std::to_string(code) + " has two descriptions: \"" + it->second +
                           "\" and \"" + text + "\"");
}
void World::setDescription(int code, std::string text) {
  std::lock_guard l(mutex_);
  descriptions_[code] = std::move(text);
}
std::string World::describe(int code) const {
  auto it = descriptions_.find(code);
  return it == descriptions_.end() ? std::string("Неизвестная ошибка") : it->second;
}

std::shared_ptr<ObjectState> World::newObject() {
  std::lock_guard l(mutex_);
  if (failCreation) throw CreateError(*failCreation);
  auto s = std::make_shared<ObjectState>();
  s->id = nextObjectId_++;
  for (const auto& [name, value] : settings_) s->values[name] = value;
  s->values["ResultCodeDescription"] = describe(kOk);
  return s;
}

// One method call's undo bookkeeping, in one place: the notes each device keeps to undo the
// call, its place among the changes under way (a store problem found meanwhile takes the
// register as kept only once none is under way) and, in its context, the properties it set.
// Stepped in before the behaviour runs and out whatever ends the call, an exception out of the
// commit or the undo included; a wait steps out while it pauses.
class World::MethodCall {
 public:
  MethodCall(World& w, ObjectState& s) : ctx(w, s), w_(w) {}
  ~MethodCall() { stepOut(); }
  MethodCall(const MethodCall&) = delete;
  MethodCall& operator=(const MethodCall&) = delete;

  CallContext ctx;
  const std::thread::id thread = std::this_thread::get_id();

  // From here on each device notes what the call changes. A test's world in memory notes
  // nothing; the devices as they are now are the ones noted.
  void stepIn() {
    underway_.emplace(w_);
    noted_ = w_.session_ ? w_.devices_ : std::vector<std::shared_ptr<Device>>();
    for (auto& d : noted_) d->beginMethod();
    w_.calls_.push_back(this);
  }
  // What follows the behaviour only reads, keeps or undoes.
  void endNoting() {
    for (auto& d : noted_) d->endNoting();
  }
  void stepOut() {
    if (!underway_) return;
    std::erase(w_.calls_, this);
    for (auto& d : std::exchange(noted_, {})) d->endMethod();
    underway_.reset();
  }

 private:
  World& w_;
  std::optional<ChangeUnderway> underway_;
  std::vector<std::shared_ptr<Device>> noted_;
};

World::MethodCall* World::runningCall() const {
  return !calls_.empty() && calls_.back()->thread == std::this_thread::get_id() ? calls_.back() : nullptr;
}

void World::outsideRunningCall(const std::function<void()>& f) {
  MethodCall* call = runningCall();
  if (call) call->stepOut();
  try {
    f();
  } catch (...) {
    if (call) call->stepIn();
    throw;
  }
  if (call) call->stepIn();
}

int World::runMethod(ObjectState& s, std::string_view method) {
  waitLatency(s, method);
  std::lock_guard l(mutex_);
  MethodCall call(*this, s);
  const bool local = isLocal(method);
  const std::optional<int> early = earlyAnswer(call.ctx, method, local);
  // Only a store refuses a method's change: then the method is undone whole, the receipt in
  // progress, the paper and the properties it answered included (refuseChanges).
  call.stepIn();
  const int answered = early ? *early : runBehaviour(call, method, local);
  const int code = keepOrUndo(call, answered);
  answer(call.ctx, method, local, code, answered);
  return code;
}

// The time the method's exchange takes, waited outside the lock.
void World::waitLatency(ObjectState& s, std::string_view method) {
  if (!latency) return;
  int wait;
  {
    std::lock_guard l(mutex_);
    CallContext ctx(*this, s);
    wait = latency(ctx, method);
  }
  if (wait > 0) zentor::sleepMs(wait);
}

// What the call answers without its behaviour: a scripted or sticky code, or why it cannot
// reach the register.
std::optional<int> World::earlyAnswer(CallContext& ctx, std::string_view method, bool local) {
  std::optional<int> early;
  auto sc = scripted_.find(method);
  auto st = sticky_.find(method);
  if (sc != scripted_.end() && !sc->second.empty()) {
    early = sc->second.front();
    sc->second.pop_front();
  } else if (st != sticky_.end()) {
    early = st->second;
  } else if (!local && !storeReady()) {
    return kPortHeld;
  } else if (!local && !ctx.device()) {
    return kNoLink;
  } else {
    return std::nullopt;
  }
  if (!local && *early >= 0) answerOperator(ctx);
  return early;
}

int World::runBehaviour(MethodCall& call, std::string_view method, bool local) {
  if (!local) answerOperator(call.ctx);
  auto b = behaviours_.find(method);
  if (b == behaviours_.end()) return kOk;
  try {
    return b->second(call.ctx);
  } catch (...) {
    call.endNoting();
    undoThrownMethod();
    call.ctx.restoreProperties();
    throw;
  }
}

// The register keeps what the method changed before it answers; what it cannot keep, it
// undoes, and answers why.
int World::keepOrUndo(MethodCall& call, int code) {
  call.endNoting();
  const int kept = commitStore();
  call.stepOut();
  if (kept != kOk) call.ctx.restoreProperties();
  return kept == kStoreDamaged || (kept != kOk && code == kOk) ? kept : code;
}

// What the object reads after the call (the exchange, the code and its text), the journal's
// entry and the paper file's lines.
void World::answer(CallContext& ctx, std::string_view method, bool local, int code, int answered) {
  if (local || (code < 0 && !ctx.exchangeSet)) {
    // Nothing went over the link.
    ctx.setStr("ECRInput", "");
    ctx.setStr("ECROutput", "");
  } else if (!ctx.exchangeSet) {
    const std::string cmd = genericCommand(method);
    ctx.setExchange(cmd + IntToBin(ctx.getInt("Password"), 4),
                    cmd + static_cast<char>(code & 0xFF) + static_cast<char>(ctx.getInt("OperatorNumber")));
  }
  ctx.setInt("ResultCode", code);
  const bool detailed = code != kOk && code == answered && !ctx.detail.empty();
  ctx.setStr("ResultCodeDescription", detailed ? describe(code) + ": " + ctx.detail : describe(code));
  journal_.add({JournalEntry::Call, ctx.state.id, std::string(method), std::to_string(code)});
  // Brisko and Fenmar share one paper file: only the program that holds the register writes it.
  if (!paperFile.empty() && storeState() != StoreState::Busy) appendPaperFile();
  if (!paperWhole_) trimPaper();
}

namespace {
using PropertyHooks = std::map<std::string, std::function<void(CallContext&)>, std::less<>>;

void addHook(PropertyHooks& hooks, std::string property, std::function<void(CallContext&)> f, const char* kind) {
  if (!isProperty(property)) throw std::logic_error(std::string(kind) + " for unknown driver property: " + property);
  hooks[std::move(property)] = std::move(f);
}

void runHook(World& w, const PropertyHooks& hooks, ObjectState& s, std::string_view property) {
  auto it = hooks.find(property);
  if (it == hooks.end()) return;
  CallContext ctx(w, s);
  it->second(ctx);
}
}  // namespace

void World::addReader(std::string property, Reader r) {
  std::lock_guard l(mutex_);
  addHook(readers_, std::move(property), std::move(r), "Reader");
}

void World::runReader(ObjectState& s, std::string_view property) {
  std::lock_guard l(mutex_);
  runHook(*this, readers_, s, property);
}

void World::addWriter(std::string property, Writer w) {
  std::lock_guard l(mutex_);
  addHook(writers_, std::move(property), std::move(w), "Writer");
}

void World::runWriter(ObjectState& s, std::string_view property) {
  std::lock_guard l(mutex_);
  runHook(*this, writers_, s, property);
}

int64_t tickCountMs() {
  auto& w = World::instance();
  std::function<int64_t()> f;
  {
    std::lock_guard l(w.mutex());
    f = w.nowMs;
  }
  return f();
}

TDateTime computerNow(bool wholeSeconds) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return encodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                        wholeSeconds ? 0 : static_cast<int>(ms));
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
