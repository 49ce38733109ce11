#pragma once
// The emulated register's memory between runs. A register keeps its FN, counters,
// tables and settings when the program that drives it ends; so does the emulated one,
// in an SQLite database in the user's state folder. Like a register on its port, one
// program holds it at a time: the lock is taken when the store opens and released when
// the process ends, however it ends.
//
// A device state (Device::state<T>()) persists through World::persist<T>(key, save, load).
// Every state a method touched is saved after the method, in one transaction, before
// the method answers; a state whose bytes did not change costs no write. A state that
// grows without bound (an FN's documents) keeps its growth in numbered records, so a
// commit writes what is new, never the whole history.
//
// What cannot be read is never written over: a read error is an error (StoreReadError),
// never "not there", and a file this build cannot read stays as it is. Each value written
// carries a checksum of its bytes, so a changed byte is damage, not a value.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "ZentorFacts.h"

struct sqlite3;

namespace zentor {

struct Device;
class World;

// Registers the persisted states of the emulated register (PersistedStates.cpp).
void registerPersistedStates(World& w);

// Compact byte form: numbers as zigzag varints, texts as a length and their bytes.
class ByteWriter {
 public:
  void u8(uint8_t v) { bytes_ += static_cast<char>(v); }
  void num(int64_t v);
  void str(std::string_view s);
  const std::string& bytes() const { return bytes_; }
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// Reads what ByteWriter wrote. A read past the end or a malformed number makes the
// reader fail (ok() false) and answers 0 or empty from then on, so a loader checks once.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
  uint8_t u8();
  int64_t num();
  std::string str();
  // num() that must lie within [lo, hi]; out of range fails the reader.
  int64_t num(int64_t lo, int64_t hi);
  void fail() { ok_ = false; }
  bool ok() const { return ok_; }
  bool atEnd() const { return ok_ && pos_ == bytes_.size(); }
  size_t remaining() const { return ok_ ? bytes_.size() - pos_ : 0; }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// The store could not read what it holds: the database or the disk under it answered an
// error, or a value's checksum does not match its bytes. Never taken for "not stored".
class StoreReadError : public std::runtime_error {
 public:
  explicit StoreReadError(const std::string& what, int64_t record = 0) : std::runtime_error(what), record(record) {}
  int64_t record;  // the record that did not read; 0: a state's own form, or not one value
};

// What a state's save function writes at a commit.
class StateWriter {
 public:
  // The state's whole form, replacing the stored one. Unchanged bytes are not written.
  void put(std::string bytes) { form = std::move(bytes); }
  // One numbered record of a growing state, written once: never over a stored one.
  void putRecord(int64_t number, std::string bytes) { records.emplace_back(number, std::move(bytes)); }
  // Drops every stored record of the state (a new FN's) before this commit's records.
  void dropRecords() { dropAll = true; }
  // The highest record number stored (0 when none): a growing state writes the records
  // above it. Asked of the store only by a state that asks.
  int64_t lastRecord() const {
    if (!last) last = fetchLast ? fetchLast() : 0;
    return *last;
  }

  std::optional<std::string> form;
  std::vector<std::pair<int64_t, std::string>> records;
  bool dropAll = false;
  std::function<int64_t()> fetchLast;
  mutable std::optional<int64_t> last;
};

class Store;

// What a state's load function reads at start. The record reads throw StoreReadError.
class StateReader {
 public:
  StateReader(Device& d, std::string_view form, Store* store, int device, std::string_view key)
      : d_(d), form_(form), store_(store), device_(device), key_(key) {}
  // The device the state belongs to (for a state that fills its defaults first).
  Device& device() const { return d_; }
  std::string_view form() const { return form_; }
  // True when the state's records are read from a store (a form read on its own has none).
  bool holdsRecords() const { return store_ != nullptr; }
  // A record of this state, read when needed: a state need not hold all its records in memory.
  std::optional<std::string> record(int64_t number) const;
  int64_t lastRecord() const;
  // Records from `from` to `to`, in number order.
  std::vector<std::pair<int64_t, std::string>> records(int64_t from, int64_t to) const;
  // A loader that cannot read one of the records says which, and answers false.
  bool refuse(int64_t record, std::string why) const {
    refusedRecord = record;
    reason = std::move(why);
    return false;
  }
  mutable int64_t refusedRecord = 0;  // 0: the state's own form
  mutable std::string reason;

 private:
  Device& d_;
  std::string_view form_;
  Store* store_;
  int device_;
  std::string key_;
};

// How a persisted state type saves and loads itself.
struct PersistedState {
  std::string key;
  std::type_index type;
  std::function<void*(Device&)> access;  // the device's state, created when missing
  std::function<void(Device&)> clear;    // back to a fresh state
  std::function<void(const void*, StateWriter&)> save;
  // False: unreadable (StateReader::refuse names the record), the state stays fresh.
  std::function<bool(void*, const StateReader&)> load;
  // A copy of the state, and that copy put back: what a refused method undoes.
  std::function<std::shared_ptr<void>(const void*)> copy;
  std::function<void(void*, const void*)> assign;
  // Told, when set, once the state's change is written.
  std::function<void(void*)> stored;
  bool growing = false;  // keeps numbered records beside its form
};

// One state's write of a commit.
struct StoreChange {
  int device;
  std::string key;
  std::optional<std::string> form;
  std::vector<std::pair<int64_t, std::string>> records;
  bool dropRecords = false;
};

// What one commit writes, in one transaction: the states' changes, and beside the registers
// the driver's settings and each register's count of printed lines.
struct StoreCommit {
  std::vector<StoreChange> states;
  std::optional<std::string> settings{};  // the settings' form, when they changed
  std::map<int, int64_t> paperLines{};    // by register, when its count changed
  bool changesRegister() const { return !states.empty() || settings.has_value(); }
  bool empty() const { return !changesRegister() && paperLines.empty(); }
};

// Where the store keeps what is not a register's state, as a problem names it when it cannot
// be read: the driver's settings (under no register) and a register's count of printed lines.
inline constexpr int kSettingsDevice = -1;
inline constexpr const char* kSettingsKey = "settings";
inline constexpr const char* kPaperKey = "paper";
// The register's states, as the store keys them and a problem names them.
inline constexpr const char* kTablesKey = "tables";
inline constexpr const char* kRegistersKey = "registers";
inline constexpr const char* kWaresKey = "wares";
inline constexpr const char* kDrawersKey = "drawers";
inline constexpr const char* kModelParamsKey = "modelParams";
inline constexpr const char* kFiscalStorageKey = "fiscalStorage";
inline constexpr const char* kEcrStatusKey = "ecrStatus";
inline constexpr const char* kReceiptKey = "receipt";
inline constexpr const char* kFnReceiptKey = "fnReceipt";
inline constexpr const char* kFiscalTagsKey = "fiscalTags";
inline constexpr const char* kMarkingKey = "marking";

// The database. Not thread-safe: the world calls it under its lock.
class Store {
 public:
  // The form of the database (PRAGMA user_version) this build writes and reads; a store of
  // version 0 was written before there was one, in the same tables. 2: each value written
  // from then on carries a checksum (withChecksum); one written before reads as it was.
  static constexpr int kSchemaVersion = 2;
  // A value as stored from form 2 on: a zero byte (no value of an earlier form starts with
  // one and runs on: each is a form that starts with its version, or a bare count), the
  // value, then the CRC-32 of the bytes before it.
  static std::string withChecksum(std::string_view value);
  // The value a stored one holds: without its checksum, or as stored when it was written
  // before values carried one. False (value untouched) when the checksum does not match.
  static bool withoutChecksum(std::string_view stored, std::string& value);

  enum class OpenResult {
    Opened,      // ours: read and written
    Busy,        // another program holds the register
    ReadOnly,    // ours to read; nothing can be written (a read-only folder, file or mount)
    Unwritable,  // nothing can be read or written there (a folder in place of the file or its lock)
    Unreadable,  // ours, but not a database this build reads (damaged, or a newer program's)
  };
  // Opens (creating it and its folder when missing) the database at path, taking its
  // lock. out is set for Opened, ReadOnly and Unreadable (holding the lock, so the file can
  // be set aside); error says why for the last three. newer is set when the database is
  // a newer program's.
  static OpenResult open(const std::string& path, std::unique_ptr<Store>& out, std::string& error,
                         bool* newer = nullptr);
  // Writes the driver's settings form while another program holds the register: the
  // settings are the driver's, not the register's. In the same transaction, before it
  // writes, it reads the file as a program's start would: its pages (quick_check), then
  // what unreadable finds (the first part that does not read; empty: none). False, with the
  // reason, when it cannot write or finds damage (damaged set, nothing written).
  static bool putSettings(const std::string& path, std::string form,
                          const std::function<std::string(Store&)>& unreadable, std::string& error,
                          bool& damaged);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  const std::string& path() const { return path_; }
  bool readable() const { return db_ != nullptr; }
  bool writable() const { return db_ != nullptr && writable_; }
  // Reads; std::nullopt (0) when not stored; StoreReadError when the store cannot say.
  std::optional<std::string> form(int device, std::string_view key);
  std::optional<std::string> record(int device, std::string_view key, int64_t number);
  std::vector<std::pair<int64_t, std::string>> records(int device, std::string_view key, int64_t from, int64_t to);
  int64_t lastRecord(int device, std::string_view key);
  std::optional<std::string> settingsForm();
  // A register's count of printed lines; StoreReadError too when what is kept is not a count.
  std::optional<int64_t> paperLines(int device);
  // The commit in one transaction; false (nothing written) when it fails.
  bool write(const StoreCommit& commit);
  // The record a failed write found stored already (a second record of one number): what
  // the store holds then disagrees with the register. None when the write failed otherwise.
  struct RecordId {
    int device;
    std::string key;
    int64_t number;
  };
  const std::optional<RecordId>& duplicate() const { return duplicate_; }
  // Forgets everything: a fresh register.
  bool wipe();
  // Puts this file (with its write-ahead log) aside under the first name
  // "<path>.unreadable-N" that no earlier one took (one that a setting aside of this file
  // began and did not end is ended), and starts a new database in its place, the lock held
  // all along. keptAs names the file kept (its log, when only a log was left).
  bool replaceWithNew(std::string& keptAs);
  // For tests: told after each step of setting a file aside (a killed program ends there).
  enum class SetAsideStep { Linked, Synced, Removed };
  static std::function<void(SetAsideStep)> afterSetAsideStep;
  // Each commit on the disk before it answers (the default), so it outlives a power cut;
  // false: only a killed program, which a measurement compares it with. False when the
  // store is not open.
  bool setDurable(bool durable);
  // Found damaged: from now on nothing is written, closing included.
  void keepAsIs();
  const std::string& lastError() const { return error_; }

 private:
  Store() = default;
  // The opening steps; each answers the SQLite code (SQLITE_OK, or why, the database closed
  // and error_ set). newer is set for a newer program's file.
  int openVersioned(const std::string& name, int flags, bool* newer);
  // Read and written: this build's schema, and what it holds (create: the file when missing).
  int openWritable(bool create, bool* newer);
  // Only read: the file as it is, never changed (immutable: without taking SQLite's locks).
  int openReadOnly(bool immutable, bool* newer);
  int failed(int code, std::string why = {});
  // The steps of open(), each naming in error why it refuses. The register's lock: none when
  // taken (canWrite false: only to read), else the refusal.
  std::optional<OpenResult> takeLock(bool& canWrite, std::string& error);
  // The file under the lock: read and written where it can be, else only read.
  OpenResult openLocked(bool canWrite, std::string& error, bool* newer);
  // A file that cannot be written: read what it holds, so the register shows it and refuses
  // changes.
  OpenResult openToRead(std::string& error, bool* newer);
  // A log left without its file by a setting aside that did not end: removed where the set
  // aside holds it under a name of its own; false (error_ set) where it does not.
  bool finishSettingAside();
  void setAsideStep(SetAsideStep step);
  // The steps of replaceWithNew(); each answers false with error_ set. Second names for the
  // file and its logs (the suffixes there), under the first number no earlier copy took, on
  // the disk; nothing new linked when it fails.
  bool linkAside(const std::vector<std::string>& suffixes, std::string& name);
  // The live names removed, the file's first; a file that cannot leave its place loses its
  // second names again.
  bool removeLiveNames(const std::vector<std::string>& suffixes, const std::string& name);
  // The file as it is, opened to read after a failed step (error_ kept).
  void keepReadable();
  // Rolls back a failed transaction, keeping what made it fail in error_; answers false.
  bool rollbackKeepingError();
  // The writes of a commit, inside a transaction begun.
  bool writeCommit(const StoreCommit& commit);
  bool writeChange(const StoreChange& c);
  // SQLITE_OK when PRAGMA quick_check finds the pages whole; SQLITE_CORRUPT (error_ says
  // what it found) when not; another code when it cannot look.
  int checkPages();
  bool exec(const char* sql);
  // SQLITE_OK, or why not (error_ set): SQLITE_CORRUPT for a table of this form missing.
  int findTables();
  int prepareStatements();
  void closeDatabase();
  [[noreturn]] void readFailed(int code);
  // A stored value without its checksum; StoreReadError (naming record) when it does not match.
  std::string checked(std::string_view stored, int64_t record);
  ::sqlite3* db_ = nullptr;
  struct Statements;
  std::unique_ptr<Statements> st_;
  int lockFd_ = -1;
  bool writable_ = false;
  int version_ = 0;  // PRAGMA user_version as opened
  std::string path_;
  std::string error_;
  std::optional<RecordId> duplicate_;
};

// The store's default place: $XDG_STATE_HOME (else ~/.local/state)/KESTROM/Zentor/register.db;
// empty when neither is known.
std::string defaultStorePath();

// Result code of a method whose change the register could not keep.
inline constexpr int kStoreFailed = 238;
// Result code of a method that needs what the register's memory can no longer read back.
inline constexpr int kStoreDamaged = 239;

}  // namespace zentor
