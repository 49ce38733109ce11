// The world's side of the register's store: the session that opens it, loads each
// device's kept states, commits what a method changed and answers for a store that
// cannot be read or written. Store.cpp holds the SQLite wrapper it uses.
#include "Store.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

#include "Emulator.h"
#include "PersistedStates.h"

namespace zentor {

namespace {

using StateId = std::pair<int, std::string>;

constexpr const char* kSettingsUnreadable = "настройки драйвера записаны в форме, которую эта программа не читает";

}  // namespace

// A state a method touched: its name, its register, how it is kept, and the state.
struct TouchedState {
  StateId id;
  size_t index;
  const PersistedState* p;
  const void* state;
};

struct Touched {
  std::vector<TouchedState> states;
  std::string settings;  // the settings' form after the method
};

// The open store and what it holds, so a commit writes only changes.
struct StoreSession {
  std::string path;
  std::unique_ptr<Store> store;  // null while another program holds it, or when nothing can be opened
  // The register was ours to open: opened, or found that it cannot be. False while another
  // program holds it.
  bool ours = false;
  bool fresh = false;            // forget what it holds once it is ours
  bool opening = false;          // within openStore: the program asks storeProblem() itself
  std::optional<World::StoreProblem> problem;
  std::set<StateId> unreadable;    // states that cannot be read (device -1: the settings)
  bool damageInCall = false;       // a read failed during this call
  // What the store holds, as last written or read.
  std::map<StateId, std::string> forms;
  std::map<StateId, int64_t> lastRecords;
  std::string settings;
  // While the register cannot keep its changes: what memory held when that began (or time
  // brought since), taken as kept; a method that would change it is undone from the copies.
  struct Frozen {
    std::map<StateId, std::string> forms;
    std::map<StateId, int64_t> lastRecords;
    std::map<StateId, std::shared_ptr<void>> copies;
    std::string settings;
  } frozen;
  // A problem found while a change was underway: the register is taken as kept once that
  // change is kept or undone (World::changeEnds). Until then the store's own forms stand.
  bool freezeDue = false;
  std::map<int, size_t> paperLines;
  std::chrono::steady_clock::time_point paperCommitted;

  // Nothing of the file can be read: it was opened, and could not be read as a database.
  bool wholeUnreadable() const { return store && !store->readable(); }
  bool unreadableState(const StateId& id) const { return wholeUnreadable() || unreadable.count(id); }
};

World::StoreState World::openStore(std::string path, bool fresh) {
  std::lock_guard l(mutex_);
  closeStore();
  if (path.empty()) path = defaultStorePath();
  if (path.empty()) return StoreState::None;
  if (const char* e = std::getenv("QX_FRESH_REGISTER"); e && *e && std::string_view(e) != "0") fresh = true;
  session_ = std::make_shared<StoreSession>();
  session_->path = std::move(path);
  paperBeside(session_->path);
  session_->fresh = fresh;
  session_->settings = currentSettingsForm();
  session_->opening = true;
  storeReady();
  session_->opening = false;
  return storeState();
}

void World::closeStore() {
  std::lock_guard l(mutex_);
  if (session_) commitStore(true);
  session_.reset();
  paperBeside({});
}

World::StoreState World::storeState() const {
  if (!session_) return StoreState::None;
  if (!session_->ours) return StoreState::Busy;
  if (session_->problem) return session_->problem->state;
  return StoreState::Open;
}

std::optional<World::StoreProblem> World::storeProblem() const {
  std::lock_guard l(mutex_);
  if (!session_ || !session_->problem) return std::nullopt;
  StoreProblem problem = *session_->problem;
  problem.settingsLost = session_->unreadableState({kSettingsDevice, kSettingsKey});
  return problem;
}

std::string World::storePath() const { return session_ ? session_->path : std::string(); }

Store* World::readableStore() const {
  return session_ && session_->store && session_->store->readable() ? session_->store.get() : nullptr;
}

Store* World::store() { return readableStore(); }

bool World::keepsRecords() const {
  std::lock_guard l(mutex_);
  return readableStore() != nullptr;
}

std::optional<int> World::deviceIndex(const Device& d) const {
  for (size_t i = 0; i < devices_.size(); ++i)
    if (devices_[i].get() == &d) return static_cast<int>(i);
  return std::nullopt;
}

bool World::saveChanges() {
  std::lock_guard lock(mutex_);
  return commitStore(true) == kOk;
}

std::vector<std::string> World::persistedKeys() const {
  std::vector<std::string> keys;
  for (const PersistedState& p : persisted_) keys.push_back(p.key);
  return keys;
}

std::optional<std::string> World::stateForm(Device& d, std::string_view key) {
  std::lock_guard l(mutex_);
  for (const PersistedState& p : persisted_) {
    if (p.key != key) continue;
    StateWriter w;
    p.save(p.access(d), w);
    return w.form;
  }
  return std::nullopt;
}

bool World::loadStateForm(Device& d, std::string_view key, std::string_view form) {
  std::lock_guard l(mutex_);
  for (const PersistedState& p : persisted_) {
    if (p.key != key) continue;
    StateReader reader(d, form, nullptr, 0, p.key);
    if (readState(d, p, reader)) return true;
    p.clear(d);
    return false;
  }
  return false;
}

// ---- problems ----

void World::storeProblemFound(StoreProblem problem) {
  StoreSession& s = *session_;
  // The first problem is the one the user is told; damage outweighs a failed write.
  if (s.problem && (s.problem->state == StoreState::Damaged || problem.state != StoreState::Damaged)) return;
  const bool first = !s.problem;
  problem.path = s.path;
  s.problem = problem;
  std::fprintf(stderr, "Zentor: the register's memory %s (%s%s%s): %s\n",
               problem.state == StoreState::Damaged ? "cannot be read" : "cannot be written", s.path.c_str(),
               problem.key.empty() ? "" : ", ", problem.key.c_str(), problem.reason.c_str());
  if (first) {
    if (changesUnderway_ > 0) s.freezeDue = true;
    else freezeRegister();
  }
  s.problem->settingsLost = s.unreadableState({kSettingsDevice, kSettingsKey});
  if (!s.opening && onStoreProblem) onStoreProblem(*s.problem);
}

void World::changeEnds() {
  if (--changesUnderway_ > 0 || !session_ || !std::exchange(session_->freezeDue, false)) return;
  freezeRegister();
}

void World::markUnreadable(int device, std::string key, int64_t record, std::string reason) {
  StoreSession& s = *session_;
  s.unreadable.insert({device, key});
  s.damageInCall = true;
  if (s.store) s.store->keepAsIs();
  StoreProblem p;
  p.state = StoreState::Damaged;
  p.key = std::move(key);
  p.device = device;
  p.record = record;
  p.reason = std::move(reason);
  storeProblemFound(std::move(p));
}

void World::recordUnreadable(const Device& d, std::string_view key, int64_t number, std::string reason) {
  std::lock_guard l(mutex_);
  if (!session_) return;
  if (const auto device = deviceIndex(d)) markUnreadable(*device, std::string(key), number, std::move(reason));
}

std::optional<std::string> World::storedRecord(const Device& d, std::string_view key, int64_t number) {
  std::lock_guard l(mutex_);
  const auto device = deviceIndex(d);
  if (!session_ || !session_->store || !device) return std::nullopt;
  try {
    // A store that was opened and can no longer be read cannot say the record is not there.
    if (!session_->store->readable()) throw StoreReadError(session_->path + ": память ККТ не читается");
    return session_->store->record(*device, key, number);
  } catch (const StoreReadError& e) {
    markUnreadable(*device, std::string(key), number, e.what());
    return std::nullopt;
  }
}

// ---- opening and loading ----

bool World::storeReady() {
  if (session_ && session_->ours && session_->problem) {
    passTime();
    dropUnreadable();
  }
  return takeStore();
}

bool World::registerHeld() {
  if (!session_ || session_->ours) return false;
  bool taken = false;
  outsideRunningCall([&] { taken = takeStore(); });
  return !taken;
}

bool World::takeStore() {
  if (!session_ || session_->ours) return true;
  StoreSession& s = *session_;
  std::string error;
  bool newer = false;
  const Store::OpenResult opened = Store::open(s.path, s.store, error, &newer);
  if (opened == Store::OpenResult::Busy) return false;
  s.ours = true;
  if (opened == Store::OpenResult::Unreadable && s.fresh) {
    // A fresh start asked for: the unreadable file is kept aside, never wiped.
    std::string keptAs;
    if (s.store->replaceWithNew(keptAs)) {
      std::fprintf(stderr, "Zentor: the register's unreadable memory is kept as %s\n", keptAs.c_str());
      s.fresh = false;
    } else {
      error = s.store->lastError();
    }
  }
  if (s.fresh && s.store && s.store->writable()) {
    if (s.store->wipe()) s.fresh = false;
    else error = s.store->lastError();
  }
  StoreProblem problem;
  problem.reason = error;
  if (!s.store || !s.store->readable()) {
    // Nothing of it can be read: the register starts as a fresh one and changes nothing.
    problem.state = s.wholeUnreadable() ? StoreState::Damaged : StoreState::Unwritable;
    problem.newer = newer;
    storeProblemFound(problem);
    return true;
  }
  loadSettings();
  for (size_t i = 0; i < devices_.size(); ++i) loadDevice(i);
  if (!s.store->writable() || s.fresh) {
    problem.state = StoreState::Unwritable;
    storeProblemFound(problem);
  }
  // Damage found in loading is the store's, not the method's about to run.
  s.damageInCall = false;
  return true;
}

void World::loadSettings() {
  StoreSession& s = *session_;
  try {
    if (auto form = s.store->settingsForm()) {
      SettingValues read = settings_;
      if (!loadSettingsForm(*form, read))
        return markUnreadable(kSettingsDevice, kSettingsKey, 0, kSettingsUnreadable);
      setSettings(std::move(read));
      s.settings = std::move(*form);
    }
  } catch (const StoreReadError& e) {
    markUnreadable(kSettingsDevice, kSettingsKey, 0, e.what());
  }
}

World::Refusal World::markingUnreadable(int device) {
  return [this, device](const std::string& key, int64_t record, std::string reason) {
    markUnreadable(device, key, record, std::move(reason));
  };
}

std::optional<size_t> World::readDevice(Store& store, int device, Device& d, const Kept& kept,
                                        const Refusal& refused) {
  for (const PersistedState& p : persisted_) {
    try {
      auto form = store.form(device, p.key);
      if (form && readKeptState(&store, device, d, p, *form, refused)) kept(p, std::move(*form));
      // Records are written with their state's form: without it, a fresh state would number
      // over them.
      if (!form && p.growing && store.lastRecord(device, p.key) > 0)
        refused(p.key, 0, "записи сохранены без состояния, к которому они относятся");
    } catch (const StoreReadError& e) {
      refused(p.key, e.record, e.what());
    }
  }
  try {
    if (const auto lines = store.paperLines(device)) return static_cast<size_t>(*lines);
  } catch (const StoreReadError& e) {
    refused(kPaperKey, 0, e.what());
  }
  return std::nullopt;
}

void World::loadDevice(size_t index) {
  if (!readableStore()) {
    if (session_ && session_->problem) freezeDevice(index);
    return;
  }
  StoreSession& s = *session_;
  Device& d = *devices_[index];
  const int device = static_cast<int>(index);
  auto kept = [&s, device](const PersistedState& p, std::string form) { s.forms[{device, p.key}] = std::move(form); };
  const auto paper = readDevice(*s.store, device, d, kept, markingUnreadable(device));
  if (paper) {
    d.paperBase = *paper;
    s.paperLines[device] = d.paperLines();
  }
  if (s.problem) freezeDevice(index);
}

std::string World::unreadablePart(Store& store) {
  std::string found;
  const Refusal refused = [&found](const std::string& key, int64_t record, std::string reason) {
    if (found.empty()) found = key + (record ? " " + std::to_string(record) : std::string()) + ": " + reason;
  };
  if (auto form = store.settingsForm()) {
    SettingValues read = defaultDriverSettings();
    if (!loadSettingsForm(*form, read)) refused(kSettingsKey, 0, kSettingsUnreadable);
  }
  // Into registers of its own: what this program's register holds stays as it is.
  for (size_t i = 0; i < devices_.size() && found.empty(); ++i) {
    Device scratch;
    scratch.modelId = devices_[i]->modelId;
    readDevice(store, static_cast<int>(i), scratch, [](const PersistedState&, std::string) {}, refused);
  }
  return found;
}

bool World::reloadState(size_t index, const PersistedState& p) {
  StoreSession& s = *session_;
  Device& d = *devices_[index];
  const int device = static_cast<int>(index);
  auto form = s.forms.find({device, p.key});
  if (form == s.forms.end()) {  // not stored: a fresh state is what the store holds
    p.clear(d);
    d.takeTouched(p.type);
    return true;
  }
  return readKeptState(s.store.get(), device, d, p, form->second, markingUnreadable(device));
}

bool World::readState(Device& d, const PersistedState& p, const StateReader& reader) {
  p.clear(d);
  try {
    return p.load(p.access(d), reader);
  } catch (const StoreReadError& e) {
    reader.refuse(e.record, e.what());
    return false;
  }
}

bool World::readKeptState(Store* store, int device, Device& d, const PersistedState& p, const std::string& form,
                          const Refusal& refused) {
  StateReader reader(d, form, store, device, p.key);
  const bool loaded = readState(d, p, reader);
  d.takeTouched(p.type);
  // Never answered from a fresh state as if it were the register's, never written over.
  if (!loaded)
    refused(p.key, reader.refusedRecord,
            reader.reason.empty() ? kFormNotRead : reader.reason);
  return loaded;
}

int64_t World::lastRecordOf(const StateId& id) {
  StoreSession& s = *session_;
  auto it = s.lastRecords.find(id);
  if (it != s.lastRecords.end()) return it->second;
  Store* store = readableStore();
  const int64_t last = store ? store->lastRecord(id.first, id.second) : 0;
  s.lastRecords[id] = last;
  return last;
}

// ---- a register that keeps nothing new ----

// From now on the register changes nothing it cannot keep: what memory holds is taken as
// kept, and a copy of each state kept to undo a method that would change it.
void World::freezeRegister() {
  for (size_t i = 0; i < devices_.size(); ++i) freezeDevice(i);
  session_->frozen.settings = currentSettingsForm();
}

// Takes a state as it is now as the one kept; false when it cannot be read.
bool World::freezeState(size_t index, const PersistedState& p, const void* state) {
  StoreSession& s = *session_;
  const StateId id{static_cast<int>(index), p.key};
  if (s.unreadableState(id)) return false;  // dropped before the next method
  StateWriter w;
  w.fetchLast = [this, &id] {
    auto frozen = session_->frozen.lastRecords.find(id);
    return frozen != session_->frozen.lastRecords.end() ? frozen->second : lastRecordOf(id);
  };
  try {
    p.save(state, w);
  } catch (const StoreReadError&) {
    s.unreadable.insert(id);
    return false;
  }
  if (w.form) s.frozen.forms[id] = std::move(*w.form);
  int64_t& last = s.frozen.lastRecords[id];
  last = std::max(last, w.last.value_or(0));
  for (const auto& r : w.records) last = std::max(last, r.first);
  s.frozen.copies[id] = p.copy(state);
  return true;
}

void World::freezeDevice(size_t index) {
  Device& d = *devices_[index];
  for (const PersistedState& p : persisted_) {
    if (!session_->unreadableState({static_cast<int>(index), p.key})) freezeState(index, p, p.access(d));
    d.takeTouched(p.type);
  }
}

// What cannot be read is not in memory at all: whatever reads it, even without marking it
// (Device::peek), makes it anew, and the method is refused. Done between methods, never
// under a behaviour that may hold a state.
void World::dropUnreadable() {
  StoreSession& s = *session_;
  for (size_t i = 0; i < devices_.size(); ++i)
    for (const PersistedState& p : persisted_)
      if (s.unreadableState({static_cast<int>(i), p.key})) devices_[i]->dropState(p.type);
}

// What time does to a register between calls (the OFD's confirmations, a shift running out
// its hours) is no method's change: while the register keeps nothing new, it is taken as
// kept before the method runs.
void World::passTime() {
  for (size_t i = 0; i < devices_.size(); ++i) {
    Device& d = *devices_[i];
    for (const auto& effect : timeEffects_) effect(d);
    for (const PersistedState& p : persisted_)
      if (const void* state = d.takeTouched(p.type)) freezeState(i, p, state);
  }
}

// ---- undoing a method the store refuses ----

const std::string& World::keptSettings() const {
  return session_->problem && !session_->freezeDue ? session_->frozen.settings : session_->settings;
}

// What the store holds that no longer reads, found while the method is undone, is marked at
// once, so nothing reads it again; the register is taken as kept only once the undo is whole.
int World::refuseChanges(const Touched& touched, int code) {
  const ChangeUnderway underway(*this);
  StoreSession& s = *session_;
  for (const TouchedState& t : touched.states) {
    if (s.unreadableState(t.id)) continue;  // dropped before the next method
    auto copy = s.frozen.copies.find(t.id);
    if (copy != s.frozen.copies.end()) t.p->assign(t.p->access(*devices_[t.index]), copy->second.get());
    else reloadState(t.index, *t.p);
    devices_[t.index]->takeTouched(t.p->type);
  }
  if (currentSettingsForm() != keptSettings()) {
    SettingValues values = defaultDriverSettings();
    loadSettingsForm(keptSettings(), values);
    setSettings(std::move(values));
  }
  // The rest of what the method did goes too, as it was before it: the receipt in progress,
  // what it printed, the states the store keeps only in part (the register's mode).
  for (auto& d : devices_) d->undoMethod();
  // Damage found re-reading it is answered now, as this method's: the next is not refused for it.
  if (std::exchange(s.damageInCall, false)) code = kStoreDamaged;
  return code;
}

// A behaviour that threw left its change half made: it goes as a refused change does, so the
// next method does not keep it.
void World::undoThrownMethod() {
  if (!session_) return;
  Touched touched = touchedByMethod();
  // Before the register is ours nothing was read into it: there is nothing to go back to.
  if (!session_->ours) touched.states.clear();
  refuseChanges(touched, kStoreFailed);
}

// A state that cannot be read while its change is kept: the method is undone before the
// store is marked damaged, since marking takes what memory holds as kept. The damage is
// this method's, answered now: the next method is not refused for it.
int World::refuseUnreadable(const Touched& touched, const StateId& id, int64_t record, std::string reason) {
  StoreSession& s = *session_;
  s.unreadable.insert(id);  // not read back from the store that could not read it
  const int code = refuseChanges(touched, kStoreDamaged);
  markUnreadable(id.first, id.second, record, std::move(reason));
  s.damageInCall = false;
  return code;
}

// The driver's settings are the driver's, not the register's: while another program holds
// the register they go to the store all the same, so what was saved is what is read back.
int World::keepSettingsWhileHeld() {
  StoreSession& s = *session_;
  const std::string form = currentSettingsForm();
  if (form == s.settings) return kOk;
  // Not into a store that would not read as this program's start reads it.
  std::string error;
  bool damaged = false;
  if (!Store::putSettings(s.path, form, [this](Store& store) { return unreadablePart(store); }, error, damaged)) {
    std::fprintf(stderr, "Zentor: the driver's settings could not be written: %s\n", error.c_str());
    return refuseChanges({}, damaged ? kStoreDamaged : kStoreFailed);
  }
  s.settings = form;
  return kOk;
}

// ---- the commit after a method ----

// The register keeps what the method changed before it answers: the states it touched, the
// settings, the paper's line count. What it cannot keep, it undoes, and answers why.
int World::commitStore(bool everything) {
  if (!session_) return kOk;
  StoreSession& s = *session_;
  if (!s.ours) return keepSettingsWhileHeld();
  const bool damageInCall = std::exchange(s.damageInCall, false);
  const Touched touched = touchedByMethod();
  if (s.problem)
    if (const std::optional<int> answer = answerWhileFrozen(touched, damageInCall)) return *answer;
  StoreCommit commit;
  if (const std::optional<int> refused = changesOf(touched, storedBaseline(), commit.states)) return *refused;
  if (touched.settings != s.settings) commit.settings = touched.settings;
  addPaperLines(commit, everything);
  if (commit.empty()) return kOk;
  if (!s.store->write(commit)) return writeFailed(touched, commit);
  written(touched, std::move(commit));
  return kOk;
}

Touched World::touchedByMethod() {
  Touched touched;
  for (size_t i = 0; i < devices_.size(); ++i)
    for (const PersistedState& p : persisted_)
      if (const void* state = devices_[i]->takeTouched(p.type))
        touched.states.push_back({{static_cast<int>(i), p.key}, i, &p, state});
  touched.settings = currentSettingsForm();
  return touched;
}

// While the register keeps nothing new: a method that needs what cannot be read is refused,
// one that changes nothing kept goes on, and one that would change it is refused, unless the
// store took writes before and may again (nullopt: the commit tries).
std::optional<int> World::answerWhileFrozen(const Touched& touched, bool damageInCall) {
  StoreSession& s = *session_;
  bool unreadable = damageInCall;
  for (const TouchedState& t : touched.states) unreadable = unreadable || s.unreadableState(t.id);
  if (touched.settings != s.frozen.settings)
    unreadable = unreadable || s.unreadableState({kSettingsDevice, kSettingsKey});
  if (unreadable) return refuseChanges(touched, kStoreDamaged);

  std::vector<StoreChange> changes;
  const Baseline frozen{s.frozen.forms, [&s](const StateId& id) { return s.frozen.lastRecords[id]; }};
  if (const std::optional<int> refused = changesOf(touched, frozen, changes)) return refused;
  if (changes.empty() && touched.settings == s.frozen.settings) {
    // What the method changed outside the kept forms (a clock's start, documents read back)
    // stays: a later refusal undoes to here.
    for (const TouchedState& t : touched.states) s.frozen.copies[t.id] = t.p->copy(t.state);
    return kOk;
  }
  if (s.problem->state == StoreState::Damaged) return refuseChanges(touched, kStoreDamaged);
  if (!s.store || !s.store->writable()) return refuseChanges(touched, kStoreFailed);
  return std::nullopt;  // the store took writes before: try again, writing what it lacks
}

World::Baseline World::storedBaseline() {
  return {session_->forms, [this](const StateId& id) { return lastRecordOf(id); }};
}

std::optional<int> World::changesOf(const Touched& touched, const Baseline& kept, std::vector<StoreChange>& out) {
  const StateId* reading = nullptr;  // the state whose records are asked for, should the store fail to say
  try {
    for (const TouchedState& t : touched.states) {
      reading = &t.id;
      StateWriter w;
      w.fetchLast = [&kept, &t] { return kept.lastRecord(t.id); };
      t.p->save(t.state, w);
      StoreChange c{t.id.first, t.id.second, std::nullopt, std::move(w.records), w.dropAll};
      const auto form = kept.forms.find(t.id);
      if (w.form && (form == kept.forms.end() || form->second != *w.form)) c.form = std::move(w.form);
      if (c.form || !c.records.empty() || c.dropRecords) out.push_back(std::move(c));
    }
  } catch (const StoreReadError& e) {
    return refuseUnreadable(touched, *reading, e.record, e.what());
  }
  return std::nullopt;
}

// A transaction for every printed line would slow printing tenfold; the line count goes
// with the next change, or after a second, or when the store closes.
void World::addPaperLines(StoreCommit& commit, bool everything) {
  StoreSession& s = *session_;
  const auto now = std::chrono::steady_clock::now();
  if (!everything && !commit.changesRegister() && now - s.paperCommitted < std::chrono::seconds(1)) return;
  for (size_t i = 0; i < devices_.size(); ++i) {
    const auto kept = s.paperLines.find(static_cast<int>(i));
    if (kept == s.paperLines.end() || kept->second != devices_[i]->paperLines())
      commit.paperLines[static_cast<int>(i)] = static_cast<int64_t>(devices_[i]->paperLines());
  }
  s.paperCommitted = now;
}

// A record of that number stored already is damage: the store disagrees with the register.
// Anything else (a full disk, a file gone read-only) leaves the register as its memory holds
// it, and from then on nothing changes until the store takes writes again.
int World::writeFailed(const Touched& touched, const StoreCommit& commit) {
  StoreSession& s = *session_;
  std::fprintf(stderr, "Zentor: the register's state could not be written: %s\n", s.store->lastError().c_str());
  if (const auto duplicate = s.store->duplicate())
    return refuseUnreadable(touched, {duplicate->device, duplicate->key}, duplicate->number,
                            "запись с этим номером уже сохранена");
  if (!commit.changesRegister()) return kOk;  // only the paper's line count: it goes with the next write
  const int code = refuseChanges(touched, kStoreFailed);
  StoreProblem problem;
  problem.state = StoreState::Unwritable;
  problem.reason = s.store->lastError();
  storeProblemFound(std::move(problem));  // the first problem stays the one told
  return code;
}

// The commit is on the disk: what the store holds is what memory holds, and a register that
// could not keep its changes goes on as before.
void World::written(const Touched& touched, StoreCommit&& commit) {
  StoreSession& s = *session_;
  for (const TouchedState& t : touched.states)
    if (t.p->stored) t.p->stored(const_cast<void*>(t.state));
  for (StoreChange& c : commit.states) {
    const StateId id{c.device, c.key};
    int64_t& last = s.lastRecords[id];
    if (c.dropRecords) last = 0;
    for (const auto& r : c.records) last = std::max(last, r.first);
    if (c.form) s.forms[id] = std::move(*c.form);
  }
  if (commit.settings) s.settings = std::move(*commit.settings);
  for (const auto& [device, lines] : commit.paperLines) s.paperLines[device] = static_cast<size_t>(lines);
  if (s.problem && s.problem->state == StoreState::Unwritable) {
    s.problem.reset();
    s.frozen = {};
  }
}

bool World::freshRegister(std::string* keptAs) {
  std::lock_guard l(mutex_);
  if (session_ && session_->ours) {
    StoreSession& s = *session_;
    if (!s.store) return false;  // nothing was opened: nothing can be kept
    const bool damaged = s.problem && s.problem->state == StoreState::Damaged;
    const bool settingsLost = damaged && s.unreadableState({kSettingsDevice, kSettingsKey});
    if (damaged) {
      // What could not be read stays as it was, under a name of its own.
      std::string aside;
      if (!s.store->replaceWithNew(aside)) return false;
      if (keptAs) *keptAs = aside;
    } else if (!s.store->wipe()) {
      return false;
    }
    // The driver's settings are not the register's: they stay (a new file gets them at the
    // first commit).
    const std::string settings = damaged ? std::string() : s.settings;
    auto store = std::move(s.store);
    const std::string path = s.path;
    *session_ = StoreSession{};
    session_->path = path;
    session_->store = std::move(store);
    session_->ours = true;
    session_->settings = settings;
    if (settingsLost) setSettings(defaultDriverSettings());
  } else if (session_) {
    session_->fresh = true;
  }
  for (auto& d : devices_) {
    d->clearStates();
    d->paper.clear();
    d->paperBase = 0;
    d->paperWritten = 0;
    // A person's act of its own (in the driver's dialog, within its method): what the method
    // did before it is no longer there to undo.
    d->keepMethods();
  }
  return !session_ || !session_->ours || commitStore(true) == kOk;
}

}  // namespace zentor
