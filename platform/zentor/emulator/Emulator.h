#pragma once
// The emulated register behind TZentor. Three layers:
//  - the World: devices reached by connection settings, which outlive driver
//    objects, plus the settings store that SaveParams writes and new objects read;
//  - the driver object's own property values (ObjectState);
//  - behaviours: what a method does to the object and its device.
// Every property access and method call takes the world's one lock and is journaled.
// Tests script result codes, swap the clock and sleep, and make creation fail.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <deque>
#include <vector>

#include "Store.h"
#include "Zentor.h"
#include "ZentorFacts.h"

namespace zentor {

using PropValue = std::variant<int, int64_t, std::string, bool, Currency, TDateTime, double, TVariant>;
// The driver's saved settings by name (World::settingNames).
using SettingValues = std::map<std::string, PropValue, std::less<>>;

// Text form of a property value, as the journal shows it.
std::string valueText(PropType type, const PropValue& v);

// Bytes as hex text: two upper-case digits a byte, one blank between bytes.
std::string hexText(std::string_view bytes);
// Hex text back to bytes. Blanks separate groups; each group is an even number of
// hex digits in either case. False, with out untouched, for anything else or no bytes.
bool parseHexText(std::string_view text, std::string& out);

struct JournalEntry {
  enum Kind { Write, Read, Call };
  Kind kind;
  int object;         // TZentor::objectId()
  std::string name;   // property or method
  std::string value;  // written or read value as text; a call's result code
  // "Name=value" for a write, "Name?" for a read, "Name()" for a call.
  std::string text() const;
};

// True for a property that carries a password or a key.
bool isSecretProperty(std::string_view name);

// In a running program the journal keeps only the most recent entries, with the values of
// passwords and keys masked; a test's world (after World::reset) keeps every entry as it was.
class Journal {
 public:
  static constexpr size_t kRecentEntries = 2000;
  void add(JournalEntry e);
  void keepWhole(bool whole);
  void clear();
  std::vector<JournalEntry> entries() const;
  // The writes and calls in order, as JournalEntry::text(): what a page did.
  std::vector<std::string> actions() const;
  // The names of the methods called, in order.
  std::vector<std::string> calls() const;
  // The value last written to a property, if any.
  std::optional<std::string> lastWrite(std::string_view name) const;
  size_t size() const;

 private:
  mutable std::mutex m_;
  std::deque<JournalEntry> entries_;
  bool whole_ = false;
};

// A register of the emulated world, addressed by a serial port and baud rate
// code, or by a TCP address and port.
struct Device {
  int comNumber = 1;
  int baudRate = 6;  // driver's baud-rate code; 6 = 115200
  std::string ipAddress = "127.0.0.1";
  int tcpPort = 7778;
  bool linkDown = false;  // every call that needs the link answers "no link"
  int modelId = 0;        // see the model-parameter behaviour

  // What the register printed, one line each: in a running program only the most recent
  // lines (the paper file holds them all), in a test's world every line.
  std::vector<std::string> paper;
  size_t paperBase = 0;     // lines printed before paper[0]: dropped from memory, or in earlier runs
  size_t paperWritten = 0;  // lines of paper already appended to the paper file
  // Lines printed in the register's life; a line's number is its position in that count.
  size_t paperLines() const { return paperBase + paper.size(); }
  // Line by number; null when it is no longer in memory (or not printed yet).
  const std::string* paperLine(size_t number) const {
    return number >= paperBase && number - paperBase < paper.size() ? &paper[number - paperBase] : nullptr;
  }

  // State kept by a behaviour, created on first use: device.state<MyState>(), made from the
  // device when it has such a constructor. A call marks it touched, so a persisted state is
  // saved after the method that used it.
  template <class T> T& state() {
    if constexpr (undoneByCopy<T>())
      if (!methods_.empty() && methods_.back().noting) noteBefore<T>();
    auto& slot = states_[std::type_index(typeid(T))];
    if (!slot.state) {
      if constexpr (std::is_constructible_v<T, Device&>) slot.state = std::make_shared<T>(*this);
      else slot.state = std::make_shared<T>();
    }
    slot.touched = true;
    return *static_cast<T*>(slot.state.get());
  }
  // The state if there is one, not marked touched: for a behaviour that only reads it, so
  // reading costs the store nothing. Null before its first use.
  template <class T> const T* peek() const {
    auto it = states_.find(std::type_index(typeid(T)));
    return it == states_.end() ? nullptr : static_cast<const T*>(it->second.state.get());
  }
  // What time does to a state the register holds (the OFD confirms its documents, a shift runs
  // out its hours): change works on the state as it is, never making one, and answers whether
  // it changed anything. A change marks the state touched, so it is kept; it is no method's,
  // so nothing is noted to undo it. False when there is no such state or nothing changed.
  template <class T, class Change> bool changeByTime(Change&& change) {
    auto it = states_.find(std::type_index(typeid(T)));
    if (it == states_.end() || !it->second.state) return false;
    if (!change(*static_cast<T*>(it->second.state.get()))) return false;
    it->second.touched = true;
    return true;
  }
  // The state of a type if it was touched since the last call; clears the mark.
  void* takeTouched(std::type_index type) {
    auto it = states_.find(type);
    if (it == states_.end() || !it->second.touched) return nullptr;
    it->second.touched = false;
    return it->second.state.get();
  }
  void markTouched(std::type_index type) {
    auto it = states_.find(type);
    if (it != states_.end()) it->second.touched = true;
  }
  // Forgets every state: a fresh register.
  void clearStates() { states_.clear(); }
  // Forgets one state: the next use makes it anew (and marks it touched, peek included).
  void dropState(std::type_index type) { states_.erase(type); }

  // A method the store refuses leaves no trace (World::runMethod): from beginMethod on, the
  // first use of a state takes a copy of it as it was, and the paper's length is noted;
  // undoMethod puts them back, endMethod ends the method's notes. endNoting ends the copying
  // (what follows the behaviour only reads). A state with a static member kUndoneByCopy =
  // false is too big to copy at every method: the store undoes it, as it keeps it, or no
  // method the store can refuse changes it.
  // A driver call made while another method runs (from the driver's own dialog) notes on its
  // own; what it keeps is the register's, so the method around it undoes only what it does
  // after that call.
  void beginMethod() { methods_.push_back(MethodNotes{true, false, paper.size(), {}}); }
  void endNoting() {
    if (!methods_.empty()) methods_.back().noting = false;
  }
  void undoMethod();
  void endMethod();
  // Forgets what every running method noted: what they did is kept (a person's act of its own).
  void keepMethods();

  template <class T> static constexpr bool undoneByCopy() {
    if constexpr (requires { T::kUndoneByCopy; }) return T::kUndoneByCopy;
    else return true;
  }

 private:
  struct Slot {
    std::shared_ptr<void> state;
    bool touched = false;
  };
  std::map<std::type_index, Slot> states_;
  struct MethodNotes {
    bool noting = true;
    bool undone = false;
    size_t paperLines = 0;
    std::map<std::type_index, std::shared_ptr<void>> before;  // null: it was not there
  };
  std::vector<MethodNotes> methods_;  // the running method last, those it runs within before it

  template <class T> void noteBefore() {
    const std::type_index type(typeid(T));
    MethodNotes& method = methods_.back();
    if (method.before.count(type)) return;
    auto it = states_.find(type);
    std::shared_ptr<void> copy;
    if (it != states_.end() && it->second.state) copy = std::make_shared<T>(*static_cast<const T*>(it->second.state.get()));
    method.before.emplace(type, std::move(copy));
  }
};

// Per driver object: property values and the device its link is open to.
struct ObjectState {
  int id = 0;
  std::map<std::string, PropValue, std::less<>> values;
  std::weak_ptr<Device> connected;  // open link, or none
  // Order of the client's own writes, so a method can tell which of two
  // alternative inputs was set last (ValueOfFieldInteger or ValueOfFieldString).
  uint64_t writeCounter = 0;
  std::map<std::string, uint64_t, std::less<>> writeOrder;
};

// What a behaviour sees: the calling object's properties (unjournaled) and the
// world. device() gives the device the object is linked to, opening the link
// from the current connection settings when needed; null means no link.
class CallContext {
 public:
  CallContext(class World& w, ObjectState& s) : world(w), state(s) {}
  World& world;
  ObjectState& state;

  template <PropType T> PropCppT<T> get(std::string_view name) const;
  template <PropType T> void set(std::string_view name, PropCppT<T> value);
  int getInt(std::string_view n) const { return get<PropType::Int>(n); }
  void setInt(std::string_view n, int v) { set<PropType::Int>(n, v); }
  std::string getStr(std::string_view n) const { return get<PropType::Str>(n); }
  void setStr(std::string_view n, std::string v) { set<PropType::Str>(n, std::move(v)); }
  bool getBool(std::string_view n) const { return get<PropType::Bool>(n); }
  void setBool(std::string_view n, bool v) { set<PropType::Bool>(n, v); }

  // The linked device; null when there is no link. No link opens to a register another
  // program holds.
  Device* device();
  // The device addressed by the current connection settings, link open or not.
  std::shared_ptr<Device> addressedDevice() const;
  // Closes the object's link.
  void disconnect() { state.connected.reset(); }
  // True while the object's link is open to a device that answers.
  bool linkOpen() const;

  // True when the client wrote property a after property b (or b never).
  bool writtenAfter(std::string_view a, std::string_view b) const;

  // The bytes of this call's exchange with the device (command and answer, without
  // framing), shown as ECRInput / ECROutput. Without it a call that reached the
  // device gets a generic command and answer.
  void setExchange(std::string_view command, std::string_view answer);
  bool exchangeSet = false;

  // What a refusal adds to its code's description: where the refused value stands (a
  // file's line and field). ResultCodeDescription then reads "<description>: <detail>"
  // when the call answers the code its behaviour returned.
  std::string detail;

  // Puts back every property this context set, as it was before its first set: a method
  // the store refused (or one that threw) leaves the object's properties as they were.
  void restoreProperties();

 private:
  // Each property set, with the value it had before (none: it had none).
  std::map<std::string, std::optional<PropValue>, std::less<>> replaced_;
};

// A behaviour returns the method's result code.
using Behaviour = std::function<int(CallContext&)>;

// Another program holds the register, or another driver object its port.
inline constexpr int kPortHeld = qx::kPortHeld;

// Result codes the emulator itself uses.
enum : int {
  kOk = 0,
  kNoLink = -1,          // "Нет связи"
  kBusy = qx::kDeviceBusy,          // device busy, caller repeats
  kPrinting = qx::kPrintingInProgress,  // printing in progress, caller repeats
  // The previous document is still printing; closing a receipt repeats.
  kDocumentPrinting = qx::kPreviousDocumentPrinting,
  kEndOfRegisters = 51,  // also "not supported" in the OSU query
  kBadParam = 51,        // the device rejects a parameter (number out of range, no such row or field)
  kInvalidValue = -3,    // the driver cannot use a property value (malformed hex, not a number)
  kNotSupported = 55,
  kEndOfTables = qx::kEndOfTables,
  kEndOfData = 8,
  kEndOfDocuments = -41,
};

// What a method touched, as the store's commit sees it (StoreSession.cpp).
struct Touched;

class World {
 public:
  static World& instance();

  // Back to a fresh world: one register on serial port 1 at 115200 and at
  // 127.0.0.1:7778, empty journal and paper, no scripts, default settings store,
  // real clock and sleep. Behaviours stay registered. From then on the journal is whole.
  void reset();

  std::recursive_mutex& mutex() { return mutex_; }
  Journal& journal() { return journal_; }

  // Devices.
  Device& device(size_t index = 0);
  Device& addDevice(Device d);
  size_t deviceCount() const { return devices_.size(); }
  std::shared_ptr<Device> findSerial(int comNumber, int baudRate);
  std::shared_ptr<Device> findTcp(const std::string& ip, int port);
  void removeDevices();

  // Settings store: the connection settings (and the Tollex cash-register link) SaveParams
  // keeps for new objects.
  const SettingValues& settings() const { return settings_; }
  // Keeps the object's values of the saved settings for the objects that come after.
  void keepSettings(const ObjectState& s);
  static const std::vector<std::string>& settingNames();

  // Scripting, per method name. script("X", {80, 80}) answers the next two calls
  // of X with 80 without running its behaviour; stick("X", c) answers c until
  // unstick("X").
  void script(std::string method, std::vector<int> codes);
  void stick(std::string method, int code);
  void unstick(std::string method);

  // Behaviours. A method without one succeeds. Unless marked local, a method
  // needs the link: without a device it answers kNoLink, and kPortHeld while another
  // program holds the register. A local method that reports a link or a device asks
  // registerHeld() itself.
  // Each method has one behaviour: a second addBehaviour for it is a programming error.
  // replaceBehaviour swaps one in on purpose (a program's own dialog, a test's answer);
  // reset() brings back the behaviours registered when the world was made.
  void addBehaviour(std::string method, Behaviour b);
  void replaceBehaviour(std::string method, Behaviour b);
  void markLocal(std::string method);
  bool isLocal(std::string_view method) const;

  // Result code texts; codes without one read "Неизвестная ошибка".
  // A behaviour's result code and its text; a code given two different texts is refused
  // (std::logic_error). setDescription replaces a text (tests script odd answers with it).
  void addDescription(int code, std::string text);
  void setDescription(int code, std::string text);
  std::string describe(int code) const;

  // Clock and sleep, swappable by tests so busy retries cost no real time.
  std::function<int64_t()> nowMs;
  std::function<void(int)> sleepMs;
  // A behaviour that waits (for a register to answer) pauses between its polls through
  // pause: the world's lock, which the behaviour holds once, is let go for the pause, so
  // other driver objects go on meanwhile. False once the program ends (endWaits): the
  // behaviour then stops waiting and answers. Only a behaviour that changes nothing may
  // pause: its call steps out of its undo notes and of the changes under way meanwhile,
  // so the methods that run then are on their own.
  bool pause(int ms);
  // The program ends: a wait in progress ends at its next poll, and every later one at
  // once, until reset().
  void endWaits();
  // Time a method's exchange takes, worked out under the lock and waited (through
  // sleepMs) outside it, so driver objects on other ports go on meanwhile. Set once by a
  // behaviour file; reset() keeps it.
  std::function<int(CallContext&, std::string_view method)> latency;
  // When set, creating a driver object fails with this message.
  std::optional<std::string> failCreation;
  // When set, every line a register prints is also appended to this text file, so people
  // can watch it: the one the environment variable QX_PAPER_FILE names at start, else
  // paper.txt beside the store a program opened (openStore), else none.
  std::string paperFile;

  // ---- Keeping the register between runs (Store.h) ----
  // Makes a device state type persist under a key: save writes its form, load reads it
  // back into the state as prepared finds it (a fresh state, or the firmware's defaults
  // when prepared fills them), answering false when it cannot, the state then fresh;
  // stored, when given, is told once a change of the state is written.
  template <class T>
  void persist(std::string key, std::function<void(const T&, StateWriter&)> save,
               std::function<bool(T&, const StateReader&)> load, T& (*prepared)(Device&) = nullptr,
               void (*stored)(T&) = nullptr) {
    persisted_.push_back({std::move(key), std::type_index(typeid(T)),
                          [prepared](Device& d) -> void* { return prepared ? &prepared(d) : &d.state<T>(); },
                          [](Device& d) {
                            if constexpr (std::is_constructible_v<T, Device&>) d.state<T>() = T(d);
                            else d.state<T>() = T{};
                          },
                          [save](const void* p, StateWriter& w) { save(*static_cast<const T*>(p), w); },
                          [load](void* p, const StateReader& r) { return load(*static_cast<T*>(p), r); },
                          [](const void* p) -> std::shared_ptr<void> {
                            return std::make_shared<T>(*static_cast<const T*>(p));
                          },
                          [](void* p, const void* from) { *static_cast<T*>(p) = *static_cast<const T*>(from); },
                          stored ? std::function<void(void*)>([stored](void* p) { stored(*static_cast<T*>(p)); })
                                 : std::function<void(void*)>()});
  }
  // A state that keeps numbered records beside its form (an FN's documents), written with
  // it: records stored without the form are damage, not a fresh state's to number over.
  template <class T>
  void persistGrowing(std::string key, std::function<void(const T&, StateWriter&)> save,
                      std::function<bool(T&, const StateReader&)> load, void (*stored)(T&) = nullptr) {
    persist<T>(std::move(key), std::move(save), std::move(load), nullptr, stored);
    persisted_.back().growing = true;
  }
  // Opens the register's store (path empty: defaultStorePath()) and loads what it holds.
  // With fresh, the register starts anew (so does QX_FRESH_REGISTER=1 in the environment).
  // Busy: another program holds it; every call that needs the link answers kPortHeld
  // until that program lets it go. Unwritable: nothing it changes can be kept, so every
  // method that would change the register answers kStoreFailed. Damaged: part of what it
  // holds cannot be read; the file is never written over, and every method that needs that
  // part or would change the register answers kStoreDamaged (storeProblem() says what, and
  // freshRegister() sets the file aside). Only programs call this; a test's world stays
  // in memory.
  enum class StoreState { None, Open, Busy, Unwritable, Damaged };
  StoreState openStore(std::string path = {}, bool fresh = false);
  // True while another program holds the register (openStore found it Busy and it has not
  // let go since). Once it lets go, the register is taken and loaded here, outside the
  // running call's undo notes, as at a method's start. Call with the world's lock held.
  bool registerHeld();
  // Writes what is still to be written and lets the register go. A program calls it before
  // it ends, while everything lives; the world's own end writes nothing.
  void closeStore();
  StoreState storeState() const;
  std::string storePath() const;
  // Why the register cannot keep its memory as it should: for the programs' own window.
  struct StoreProblem {
    StoreState state = StoreState::None;  // Unwritable or Damaged
    std::string path;                     // the store's file
    std::string key;                      // the state that cannot be read; empty: the file as a whole
    int device = -1;                      // its register (-1: the driver's settings, or the file)
    int64_t record = 0;                   // its record (an FN document's number); 0: the state's own form
    std::string reason;                   // the system's or the database's words
    bool newer = false;                   // the file is a newer program's
    // The driver's settings cannot be read either: a fresh register starts with the driver's
    // initial ones.
    bool settingsLost = false;
  };
  std::optional<StoreProblem> storeProblem() const;
  // Told (under the world's lock, from the thread that found it) when a problem first shows
  // after openStore, such as a record that no longer reads or a disk that filled up.
  std::function<void(const StoreProblem&)> onStoreProblem;
  // Writes at once what changed outside a method (a person's act in the driver's own
  // dialog, such as a new FN); false when the store refused it.
  bool saveChanges();
  // Forgets what the registers hold (store included); the settings store stays. A damaged
  // store is not wiped but set aside, under a name no earlier one took (keptAs), and a new
  // one started in its place.
  bool freshRegister(std::string* keptAs = nullptr);
  // A record of a device's growing state, read when a behaviour needs one it no longer
  // holds in memory (an old FN document); none without an open store, or when it cannot
  // be read (the store is then damaged and the method answers kStoreDamaged).
  std::optional<std::string> storedRecord(const Device& d, std::string_view key, int64_t number);
  // A behaviour found a record it cannot read: the store is damaged from now on.
  void recordUnreadable(const Device& d, std::string_view key, int64_t number, std::string reason);
  // True while the store holds the records of growing states, so memory need not.
  bool keepsRecords() const;
  // The form a device's kept state has now, and a form loaded into it as at start (false
  // when refused): for tests and the fuzz target.
  std::optional<std::string> stateForm(Device& d, std::string_view key);
  bool loadStateForm(Device& d, std::string_view key, std::string_view form);
  std::vector<std::string> persistedKeys() const;
  // Raw access for tools that fill a store (benchmarks); null without an open store.
  Store* store();
  // What time does to a register between calls (the OFD confirms its documents, a shift
  // runs out its hours): no method's change, so a register that keeps nothing new (its store
  // cannot be written) takes it as kept before each method.
  void addTimeEffect(std::function<void(Device&)> effect) { timeEffects_.push_back(std::move(effect)); }
  // The paper file starts anew at this size, the previous one kept beside it as "<name>.1";
  // reset() brings the bound back.
  static constexpr size_t kPaperFileLimit = size_t{64} << 20;
  size_t paperFileLimit = kPaperFileLimit;
  // Keep every paper line in memory (a test's world) or a bounded tail (a program).
  void keepWholePaper(bool whole) { paperWhole_ = whole; }
  bool wholePaper() const { return paperWhole_; }
  static constexpr size_t kPaperTail = 4000;  // lines kept in memory beyond the paper file
  static constexpr size_t kPictureTail = 16;  // printed pictures kept in memory

  // Used by TZentor.
  int runMethod(ObjectState& s, std::string_view method);
  std::shared_ptr<ObjectState> newObject();

  // Readers: a property whose value a behaviour works out when it is read, such as
  // the state of a job that runs inside the driver. Runs under the lock, before the read.
  using Reader = std::function<void(CallContext&)>;
  void addReader(std::string property, Reader r);
  void runReader(ObjectState& s, std::string_view property);
  // Writers: a property that acts at once when the client writes it (Connected).
  // Runs under the lock, after the value is stored.
  using Writer = std::function<void(CallContext&)>;
  void addWriter(std::string property, Writer w);
  void runWriter(ObjectState& s, std::string_view property);

  // Driver-level state kept by a behaviour (not tied to a device), created on
  // first use and dropped by reset(). Call with the world's lock held.
  template <class T> T& state() {
    auto& slot = states_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

 private:
  World();
  ~World();
  void appendPaperFile();
  void trimPaper();
  void resetLocked();
  // The store's part of a method: whether the register may be used, and the commit after:
  // kOk, or the code of a change refused (and undone). Paper numbering alone waits for the
  // next change or a second (everything: now).
  bool storeReady();
  // The opening part of it: false while another program holds the register.
  bool takeStore();
  int commitStore(bool everything = false);
  int keepSettingsWhileHeld();
  // The commit's steps (StoreSession.cpp). A state is named by its register and key.
  using StateId = std::pair<int, std::string>;
  // What the changes are measured against: the forms and last records the store holds, or
  // while the register keeps nothing new, those it took as kept.
  struct Baseline {
    const std::map<StateId, std::string>& forms;
    std::function<int64_t(const StateId&)> lastRecord;
  };
  Touched touchedByMethod();
  std::optional<int> answerWhileFrozen(const Touched& touched, bool damageInCall);
  Baseline storedBaseline();
  // The touched states' changes against a baseline (a state whose form is as kept and that
  // made no record has none); the code of the refusal when the store cannot say a state's
  // records.
  std::optional<int> changesOf(const Touched& touched, const Baseline& kept, std::vector<StoreChange>& out);
  void addPaperLines(StoreCommit& commit, bool everything);
  int writeFailed(const Touched& touched, const StoreCommit& commit);
  void written(const Touched& touched, StoreCommit&& commit);
  // The settings a refused method goes back to.
  const std::string& keptSettings() const;
  // Undoes what the method did (the states touched, the settings, the receipt in progress and
  // the paper), answering code, or kStoreDamaged when what the store holds no longer reads.
  int refuseChanges(const Touched& touched, int code);
  // A behaviour that threw: what it changed is undone as a refused change is.
  void undoThrownMethod();
  // While a method runs and its change is kept or undone, memory is not what the register
  // holds: a problem found meanwhile takes it as kept (freezeRegister) only once that is over.
  class ChangeUnderway {
   public:
    explicit ChangeUnderway(World& w) : w_(w) { ++w_.changesUnderway_; }
    ~ChangeUnderway() { w_.changeEnds(); }
    ChangeUnderway(const ChangeUnderway&) = delete;
    ChangeUnderway& operator=(const ChangeUnderway&) = delete;

   private:
    World& w_;
  };
  void changeEnds();
  // One method call's undo bookkeeping (Emulator.cpp); calls_ holds those running, the
  // innermost last (a wait's call steps out while it pauses).
  class MethodCall;
  std::vector<MethodCall*> calls_;
  // The innermost call running on this thread, if any.
  MethodCall* runningCall() const;
  // Runs f with the running call stepped out of its bookkeeping, back in after (a throw
  // included).
  void outsideRunningCall(const std::function<void()>& f);
  // runMethod's steps.
  void waitLatency(ObjectState& s, std::string_view method);
  std::optional<int> earlyAnswer(CallContext& ctx, std::string_view method, bool local);
  int runBehaviour(MethodCall& call, std::string_view method, bool local);
  int keepOrUndo(MethodCall& call, int code);
  void answer(CallContext& ctx, std::string_view method, bool local, int code, int answered);
  // The same, for a state found unreadable while the method's change was being kept: the
  // store is marked damaged once the method is undone.
  int refuseUnreadable(const Touched& touched, const StateId& id, int64_t record, std::string reason);
  // A part of the store that cannot be read: its key, its record (0: the form), and why.
  using Refusal = std::function<void(const std::string& key, int64_t record, std::string reason)>;
  using Kept = std::function<void(const PersistedState& p, std::string form)>;
  Refusal markingUnreadable(int device);
  // Reads a device's kept states and paper line count from the store into d, as a start
  // does: each state read goes to kept with its form, each part that does not read to
  // refused. The paper's line count when stored.
  std::optional<size_t> readDevice(Store& store, int device, Device& d, const Kept& kept, const Refusal& refused);
  void loadDevice(size_t index);
  void loadSettings();
  // The first part of the store a start would not read, and why (empty: all reads), read
  // into registers of its own: for a program that writes into a store another one holds.
  std::string unreadablePart(Store& store);
  bool reloadState(size_t index, const PersistedState& p);
  // Reads a state from a form into a fresh one: false (the reader says why) when it cannot.
  bool readState(Device& d, const PersistedState& p, const StateReader& reader);
  // Loads one kept state from its form (records from store); one that does not read goes
  // to refused.
  bool readKeptState(Store* store, int device, Device& d, const PersistedState& p, const std::string& form,
                     const Refusal& refused);
  void markUnreadable(int device, std::string key, int64_t record, std::string reason);
  void storeProblemFound(StoreProblem problem);
  // Two words, two states: the store is "held" while another program holds it (kPortHeld,
  // keepSettingsWhileHeld); the register is "frozen" while it cannot keep a change, so it
  // takes what memory holds as kept and changes nothing more (freezeRegister).
  void freezeRegister();
  void freezeDevice(size_t index);
  bool freezeState(size_t index, const PersistedState& p, const void* state);
  void dropUnreadable();
  void passTime();
  int64_t lastRecordOf(const StateId& id);
  // The settings and their form, built only when they changed since it was last asked for.
  void setSettings(SettingValues values);
  const std::string& currentSettingsForm();
  // The open store while it can be read; null otherwise.
  Store* readableStore() const;
  std::optional<int> deviceIndex(const Device& d) const;

  mutable std::recursive_mutex mutex_;
  Journal journal_;
  std::vector<std::shared_ptr<Device>> devices_;
  SettingValues settings_;                   // written through setSettings only
  std::optional<std::string> settingsForm_;  // settingsForm(settings_), made when first asked
  std::map<std::string, std::deque<int>, std::less<>> scripted_;
  std::map<std::string, int, std::less<>> sticky_;
  std::map<std::string, Behaviour, std::less<>> behaviours_;
  std::map<std::string, Behaviour, std::less<>> registered_;
  std::map<std::string, bool, std::less<>> local_;
  std::map<int, std::string> descriptions_;
  std::map<int, std::string> registeredDescriptions_;  // as the behaviours gave them; reset restores them
  std::map<std::type_index, std::shared_ptr<void>> states_;
  int nextObjectId_ = 1;
  std::map<std::string, Reader, std::less<>> readers_;
  std::map<std::string, Writer, std::less<>> writers_;
  std::vector<PersistedState> persisted_;
  std::vector<std::function<void(Device&)>> timeEffects_;
  std::shared_ptr<struct StoreSession> session_;
  int changesUnderway_ = 0;
  bool paperWhole_ = false;
  bool waitsEnded_ = false;  // under the lock
  // The paper file as open: its name, the file, its size, and whether writing it failed.
  std::string paperName_;
  std::string paperBesideStore_;  // paperFile as openStore made it
  // paper.txt beside the store at path, unless a paper file is named; empty: none any more.
  void paperBeside(const std::string& path);
  std::FILE* paperOut_ = nullptr;
  size_t paperSize_ = 0;
  bool paperFailed_ = false;
};

// Monotonic milliseconds and a pause, through the world's clock: what code above
// the driver uses for tick counts and busy-retry waits.
int64_t tickCountMs();
void sleepMs(int ms);

// The computer's local time, to the millisecond, or in whole seconds as a register's clock
// counts them.
TDateTime computerNow(bool wholeSeconds = false);

}  // namespace zentor
