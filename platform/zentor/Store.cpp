/*
 * Keeps a register's device state in an SQLite file so it survives from one run to the next.
 * ByteWriter and ByteReader give a compact byte form (zigzag varints and length-prefixed strings)
 * used for settings and paper line counts. Store wraps the database: a states table holds one blob
 * per device and key, a records table holds numbered blobs, and all changes go through prepared
 * statements inside one transaction. On the World side, a StoreSession remembers what was last
 * written, so commitStore sends only changed forms, new records and a throttled paper count.
 * storeReady keeps returning false while another process holds the lock file, and once the store
 * opens it loads settings and every device.
 */
#include "Store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "Emulator.h"
#include "SysUtils.h"

namespace zentor {

// ---- byte form ----

void ByteWriter::num(int64_t v) {
  // Zigzag maps signed to unsigned so small magnitudes stay short: 0→0, -1→1, 1→2, -3→5. For
  // example, 300 becomes 600, which is written as 0xD8 0x04.
  uint64_t u = (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
  // Seven bits per byte, low group first; the high bit marks that another byte follows.
  while (u >= 0x80) {
    bytes_ += static_cast<char>((u & 0x7F) | 0x80);
    u >>= 7;
  }
  bytes_ += static_cast<char>(u);
}

// Length as a varint, then the raw bytes; ByteReader::str checks that length against what remains.
void ByteWriter::str(std::string_view s) {
  num(static_cast<int64_t>(s.size()));
  bytes_.append(s);
}

uint8_t ByteReader::u8() {
  // Once ok_ is false, every later read returns 0 and the reader stays failed, so callers check
  // ok() once after a run of reads.
  if (!ok_ || pos_ >= bytes_.size()) {
    ok_ = false;
    return 0;
  }
  return static_cast<uint8_t>(bytes_[pos_++]);
}

int64_t ByteReader::num() {
  uint64_t u = 0;
  for (int shift = 0; ok_; shift += 7) {
    // The shift limit caps a number at ten bytes; an over-long number or running off the end fails
    // the reader.
    if (shift > 63 || pos_ >= bytes_.size()) break;
    const auto b = static_cast<uint8_t>(bytes_[pos_++]);
    u |= static_cast<uint64_t>(b & 0x7F) << shift;
    // Undoes the zigzag: u=5 gives (5>>1) ^ -1 = 2 ^ -1 = -3.
    if (!(b & 0x80)) return static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
  }
  ok_ = false;
  return 0;
}

int64_t ByteReader::num(int64_t lo, int64_t hi) {
  const int64_t v = num();
  // An out-of-range value fails the reader and yields 0, not the value read.
  if (v < lo || v > hi) ok_ = false;
  return ok_ ? v : 0;
}

std::string ByteReader::str() {
  const int64_t n = num();
  // Comparing against the bytes left rejects a length running past the end without overflow, since
  // pos_ never exceeds the size.
  if (!ok_ || n < 0 || static_cast<uint64_t>(n) > bytes_.size() - pos_) {
    ok_ = false;
    return {};
  }
  std::string s(bytes_.substr(pos_, static_cast<size_t>(n)));
  pos_ += static_cast<size_t>(n);
  return s;
}

// ---- the database ----

struct Store::Statements {
  // Prepared once in Store::open and finalized together; sqlite3_finalize ignores a null pointer,
  // so a half-prepared set is freed the same way.
  sqlite3_stmt* form = nullptr;
  sqlite3_stmt* putForm = nullptr;
  sqlite3_stmt* record = nullptr;
  sqlite3_stmt* putRecord = nullptr;
  sqlite3_stmt* dropRecords = nullptr;
  sqlite3_stmt* lastRecord = nullptr;
  sqlite3_stmt* records = nullptr;
  ~Statements() {
    for (sqlite3_stmt* s : {form, putForm, record, putRecord, dropRecords, lastRecord, records}) sqlite3_finalize(s);
  }
};

namespace {

// states holds one value per device and key; records holds many values per device and key, told
// apart by number.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS states(device INTEGER NOT NULL, key TEXT NOT NULL, value BLOB NOT NULL,"
    " PRIMARY KEY(device, key)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS records(device INTEGER NOT NULL, key TEXT NOT NULL, number INTEGER NOT NULL,"
    " value BLOB NOT NULL, PRIMARY KEY(device, key, number)) WITHOUT ROWID;";

// Resets a statement when it leaves scope, so its read lock never outlives the call.
struct Reset {
  sqlite3_stmt* s;
  ~Reset() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

// Parameters 1 and 2 are device and key in every statement. SQLITE_TRANSIENT makes SQLite copy the
// text, because the string_view need not outlive the call.
void bindKey(sqlite3_stmt* s, int device, std::string_view key) {
  sqlite3_bind_int(s, 1, device);
  sqlite3_bind_text(s, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

std::string blob(sqlite3_stmt* s, int column) {
  const void* p = sqlite3_column_blob(s, column);
  const int n = sqlite3_column_bytes(s, column);
  // SQLite returns a null pointer for a zero-length blob, which becomes an empty string here.
  return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

}  // namespace

bool Store::exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  // The message from sqlite3_exec is preferred; error_ keeps it for lastError() after the buffer
  // is freed.
  error_ = message ? message : sqlite3_errmsg(db_);
  sqlite3_free(message);
  return false;
}

// out is set only on Opened. On any other result the partly built Store is destroyed, which closes
// its database and lock file.
Store::OpenResult Store::open(const std::string& path, std::unique_ptr<Store>& out, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = fs::path(path).parent_path();
  // Permissions are set only on a folder created here; an existing folder is left as it is.
  if (!folder.empty() && !fs::exists(folder, ec)) {
    fs::create_directories(folder, ec);
    // What the register holds is the user's: nobody else reads it.
    if (!ec) fs::permissions(folder, fs::perms::owner_all, ec);
  }
  std::unique_ptr<Store> s(new Store);
  s->path_ = path;
  // The register's port: one program at a time. The kernel drops the lock with the process.
  s->lockFd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (s->lockFd_ < 0) {
    error = "cannot open " + path + ".lock: " + std::strerror(errno);
    return OpenResult::Failed;
  }
  // LOCK_NB returns at once instead of waiting; EWOULDBLOCK means another program holds the
  // register and is reported as Busy, with no error text.
  if (::flock(s->lockFd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return OpenResult::Busy;
    error = "cannot lock " + path + ".lock: " + std::strerror(errno);
    return OpenResult::Failed;
  }
  // At most two tries. If the first fails with NOTADB or CORRUPT, the file is set aside and the
  // second try creates an empty database. Any other failure, or a second failure, gives Failed.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (sqlite3_open_v2(path.c_str(), &s->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) == SQLITE_OK) {
      // Waits up to 2000 ms for another connection's lock before a statement reports busy.
      sqlite3_busy_timeout(s->db_, 2000);
      // WAL: a commit is whole or absent after a crash, and survives the process once written.
      if (s->exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;") && s->exec(kSchema)) break;
    } else {
      s->error_ = s->db_ ? sqlite3_errmsg(s->db_) : "out of memory";
    }
    // The code is read before sqlite3_close, which discards it; a null db_ means the open could
    // not even allocate a handle.
    const int code = s->db_ ? sqlite3_errcode(s->db_) : SQLITE_NOMEM;
    sqlite3_close(s->db_);
    s->db_ = nullptr;
    if (attempt == 1 || (code != SQLITE_NOTADB && code != SQLITE_CORRUPT)) {
      error = path + ": " + s->error_;
      return OpenResult::Failed;
    }
    // Not a database of ours: kept aside for whoever wants it, and the register starts anew.
    fs::rename(path, path + ".unreadable", ec);
    fs::remove(path + "-wal", ec);
    fs::remove(path + "-shm", ec);
  }
  s->st_ = std::make_unique<Statements>();
  auto prepare = [&](const char* sql, sqlite3_stmt** st) {
    return sqlite3_prepare_v3(s->db_, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) == SQLITE_OK;
  };
  Statements& st = *s->st_;
  // If any prepare fails, the statements already prepared are finalized when s is destroyed.
  if (!prepare("SELECT value FROM states WHERE device=?1 AND key=?2", &st.form) ||
      !prepare("INSERT OR REPLACE INTO states(device, key, value) VALUES(?1, ?2, ?3)", &st.putForm) ||
      !prepare("SELECT value FROM records WHERE device=?1 AND key=?2 AND number=?3", &st.record) ||
      !prepare("INSERT OR REPLACE INTO records(device, key, number, value) VALUES(?1, ?2, ?3, ?4)",
               &st.putRecord) ||
      !prepare("DELETE FROM records WHERE device=?1 AND key=?2", &st.dropRecords) ||
      !prepare("SELECT MAX(number) FROM records WHERE device=?1 AND key=?2", &st.lastRecord) ||
      !prepare("SELECT number, value FROM records WHERE device=?1 AND key=?2 AND number BETWEEN ?3 AND ?4"
               " ORDER BY number",
               &st.records)) {
    error = path + ": " + sqlite3_errmsg(s->db_);
    return OpenResult::Failed;
  }
  out = std::move(s);
  return OpenResult::Opened;
}

Store::~Store() {
  // Statements go first, because sqlite3_close refuses to close a database that still has
  // unfinalized statements.
  st_.reset();
  if (db_) sqlite3_close(db_);
  if (lockFd_ >= 0) ::close(lockFd_);  // releases the lock
}

// Gives nullopt when no row matches, and also when the step fails.
std::optional<std::string> Store::form(int device, std::string_view key) {
  Reset r{st_->form};
  bindKey(st_->form, device, key);
  if (sqlite3_step(st_->form) != SQLITE_ROW) return std::nullopt;
  return blob(st_->form, 0);
}

std::optional<std::string> Store::record(int device, std::string_view key, int64_t number) {
  Reset r{st_->record};
  bindKey(st_->record, device, key);
  sqlite3_bind_int64(st_->record, 3, number);
  if (sqlite3_step(st_->record) != SQLITE_ROW) return std::nullopt;
  return blob(st_->record, 0);
}

std::vector<std::pair<int64_t, std::string>> Store::records(int device, std::string_view key, int64_t from,
                                                             int64_t to) {
  Reset r{st_->records};
  bindKey(st_->records, device, key);
  sqlite3_bind_int64(st_->records, 3, from);
  sqlite3_bind_int64(st_->records, 4, to);
  std::vector<std::pair<int64_t, std::string>> out;
  while (sqlite3_step(st_->records) == SQLITE_ROW)
    out.emplace_back(sqlite3_column_int64(st_->records, 0), blob(st_->records, 1));
  return out;
}

// MAX over no rows yields one NULL row, which reads as 0, so 0 means the key has no records. A
// failed step also gives 0.
int64_t Store::lastRecord(int device, std::string_view key) {
  Reset r{st_->lastRecord};
  bindKey(st_->lastRecord, device, key);
  if (sqlite3_step(st_->lastRecord) != SQLITE_ROW) return 0;
  return sqlite3_column_int64(st_->lastRecord, 0);
}

// BEGIN IMMEDIATE takes the write lock up front, so the transaction cannot fail partway on a lock
// upgrade. Within a change, records are dropped before new ones are put, so a change that drops
// and adds keeps only its own new records.
bool Store::write(const std::vector<StoreChange>& changes) {
  if (!exec("BEGIN IMMEDIATE")) return false;
  auto step = [&](sqlite3_stmt* s) {
    // Reset also clears bindings, so the SQLITE_STATIC blobs are never referenced after the change
    // data they point to.
    Reset r{s};
    if (sqlite3_step(s) == SQLITE_DONE) return true;
    error_ = sqlite3_errmsg(db_);
    return false;
  };
  bool ok = true;
  for (const StoreChange& c : changes) {
    if (ok && c.dropRecords) {
      bindKey(st_->dropRecords, c.device, c.key);
      ok = step(st_->dropRecords);
    }
    if (ok && c.form) {
      bindKey(st_->putForm, c.device, c.key);
      sqlite3_bind_blob(st_->putForm, 3, c.form->data(), static_cast<int>(c.form->size()), SQLITE_STATIC);
      ok = step(st_->putForm);
    }
    for (const auto& [number, bytes] : c.records) {
      if (!ok) break;
      bindKey(st_->putRecord, c.device, c.key);
      sqlite3_bind_int64(st_->putRecord, 3, number);
      sqlite3_bind_blob(st_->putRecord, 4, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
      ok = step(st_->putRecord);
    }
    if (!ok) break;
  }
  if (ok && exec("COMMIT")) return true;
  // error_ is saved because ROLLBACK goes through exec and could overwrite it with its own
  // message.
  const std::string why = error_;
  exec("ROLLBACK");
  error_ = why;
  return false;
}

bool Store::wipe() {
  // The driver's settings (device -1) are not the register's: they stay.
  if (exec("BEGIN IMMEDIATE; DELETE FROM states WHERE device >= 0; DELETE FROM records; COMMIT;")) return true;
  // Same recovery as write: keep the first error across the rollback.
  const std::string why = error_;
  exec("ROLLBACK");
  error_ = why;
  return false;
}

std::string defaultStorePath() {
  const std::string dir = UserStateFolder();
  // An empty state folder gives an empty path, which openStore treats as having no store.
  return dir.empty() ? dir : (std::filesystem::path(dir) / "KESTROM" / "Zentor" / "register.db").string();
}

std::optional<std::string> StateReader::record(int64_t number) const {
  // A reader without a store sees no records: nullopt, 0 or an empty list.
  return store_ ? store_->record(device_, key_, number) : std::nullopt;
}

int64_t StateReader::lastRecord() const { return store_ ? store_->lastRecord(device_, key_) : 0; }

std::vector<std::pair<int64_t, std::string>> StateReader::records(int64_t from, int64_t to) const {
  return store_ ? store_->records(device_, key_, from, to) : std::vector<std::pair<int64_t, std::string>>{};
}

// ---- the world's side ----

// The open store and what it holds, as last written, so a commit writes only changes.
struct StoreSession {
  std::string path;
  std::unique_ptr<Store> store;  // null while another program holds the register
  bool fresh = false;            // forget what it holds once it is ours
  // Last form written for each device and key; a state whose new form equals this one is not
  // written again.
  std::map<std::pair<int, std::string>, std::string> forms;
  // Highest record number per device and key, read from the database the first time a key is
  // committed and then kept up to date.
  std::map<std::pair<int, std::string>, int64_t> lastRecords;
  std::optional<std::string> settings;
  // Paper line count last written per device; paperCommitted is when paper counts last went into a
  // write.
  std::map<int, size_t> paperLines;
  std::chrono::steady_clock::time_point paperCommitted;
};

namespace {

// Devices are numbered by their index in devices_, from 0, so -1 keeps the settings apart from
// them.
constexpr int kSettingsDevice = -1;
constexpr const char* kSettingsKey = "settings";
constexpr const char* kPaperKey = "paper";

// Version byte 1, then name, type tag (0 int, 1 bool, 2 string) and value for each known setting
// that is present. Following settingNames() order keeps the bytes stable, so comparing them with
// the last form shows a real change. Other value types are left out.
std::string settingsForm(const std::map<std::string, PropValue, std::less<>>& settings) {
  ByteWriter w;
  w.u8(1);
  for (const std::string& name : World::settingNames()) {
    auto it = settings.find(name);
    if (it == settings.end()) continue;
    const PropValue& v = it->second;
    if (const int* i = std::get_if<int>(&v)) {
      w.str(name);
      w.u8(0);
      w.num(*i);
    } else if (const bool* b = std::get_if<bool>(&v)) {
      w.str(name);
      w.u8(1);
      w.u8(*b ? 1 : 0);
    } else if (const std::string* s = std::get_if<std::string>(&v)) {
      w.str(name);
      w.u8(2);
      w.str(*s);
    }
  }
  return w.take();
}

void loadSettings(std::string_view form, std::map<std::string, PropValue, std::less<>>& settings) {
  ByteReader r(form);
  // A form that fails to parse, has the wrong version or an unknown tag leaves settings untouched,
  // because values are gathered in read and applied only after a clean parse.
  if (r.u8() != 1) return;
  std::map<std::string, PropValue, std::less<>> read;
  while (r.ok() && !r.atEnd()) {
    std::string name = r.str();
    switch (r.u8()) {
      case 0: read[name] = static_cast<int>(r.num(INT32_MIN, INT32_MAX)); break;
      case 1: read[name] = r.u8() != 0; break;
      case 2: read[name] = r.str(); break;
      default: return;
    }
  }
  if (!r.ok()) return;
  for (auto& [name, value] : read) {
    // Only the settings the store knows, each of the type it has.
    auto it = settings.find(name);
    if (it != settings.end() && it->second.index() == value.index()) it->second = std::move(value);
    else if (it == settings.end() && name == "TollexCashRegisterCode" && value.index() == 2) settings[name] = value;
  }
}

}  // namespace

World::StoreState World::openStore(std::string path, bool fresh) {
  std::lock_guard l(mutex_);
  closeStore();
  if (path.empty()) path = defaultStorePath();
  if (path.empty()) return StoreState::None;
  // A non-empty variable other than "0" forces a fresh register.
  if (const char* e = std::getenv("QX_FRESH_REGISTER"); e && *e && std::string_view(e) != "0") fresh = true;
  session_ = std::make_shared<StoreSession>();
  session_->path = std::move(path);
  session_->fresh = fresh;
  // If another program holds the register, the session stays Busy, and later calls to storeReady
  // retry the open.
  storeReady();
  return storeState();
}

void World::closeStore() {
  std::lock_guard l(mutex_);
  // Passing true also flushes paper counts that were held back.
  if (session_) commitStore(true);
  session_.reset();
}

World::StoreState World::storeState() const {
  if (!session_) return StoreState::None;
  return session_->store ? StoreState::Open : StoreState::Busy;
}

std::string World::storePath() const { return session_ ? session_->path : std::string(); }

Store* World::store() { return session_ ? session_->store.get() : nullptr; }

std::optional<std::string> World::storedRecord(const Device& d, std::string_view key, int64_t number) {
  std::lock_guard l(mutex_);
  if (!session_ || !session_->store) return std::nullopt;
  // A device is stored under its index in devices_; a device not in that list has nothing stored.
  for (size_t i = 0; i < devices_.size(); ++i)
    if (devices_[i].get() == &d) return session_->store->record(static_cast<int>(i), key, number);
  return std::nullopt;
}

bool World::storeReady() {
  // Returns false only while the register is busy. With no session, or once the store is open,
  // there is nothing left to do.
  if (!session_ || session_->store) return true;
  std::string error;
  switch (Store::open(session_->path, session_->store, error)) {
    case Store::OpenResult::Busy:
      return false;
    case Store::OpenResult::Failed:
      // Nowhere to keep it: the register still works, forgetting at the end as it did.
      std::fprintf(stderr, "Zentor: the register's state is not kept: %s\n", error.c_str());
      // Dropping the session makes storeState() report None from here on.
      session_.reset();
      return true;
    case Store::OpenResult::Opened:
      break;
  }
  // A requested wipe happens once, on the first successful open, before anything is loaded.
  if (session_->fresh) {
    session_->fresh = false;
    session_->store->wipe();
  }
  if (auto form = session_->store->form(kSettingsDevice, kSettingsKey)) {
    loadSettings(*form, settings_);
    session_->settings = std::move(*form);
  }
  for (size_t i = 0; i < devices_.size(); ++i) loadDevice(i);
  return true;
}

// Does nothing until the store is open, so storeReady calls it for every device once it is.
void World::loadDevice(size_t index) {
  if (!session_ || !session_->store) return;
  Store& store = *session_->store;
  Device& d = *devices_[index];
  const int device = static_cast<int>(index);
  for (const PersistedState& p : persisted_) {
    auto form = store.form(device, p.key);
    if (!form) continue;
    StateReader reader(d, *form, &store, device, p.key);
    // A form that fails to load clears that state instead of leaving it half loaded.
    if (!p.load(p.access(d), reader)) {
      std::fprintf(stderr, "Zentor: the register's %s is unreadable; it starts anew\n", p.key.c_str());
      p.clear(d);
    }
    session_->forms[{device, p.key}] = std::move(*form);
    // Taking the touched mark right after loading keeps commitStore from writing back what was
    // just read.
    d.takeTouched(p.type);
  }
  if (auto form = store.form(device, kPaperKey)) {
    ByteReader r(*form);
    const int64_t lines = r.num(0, INT64_MAX);
    if (r.ok()) {
      // The stored line count becomes the paper base, and the resulting paperLines() counts as
      // already committed.
      d.paperBase = static_cast<size_t>(lines);
      session_->paperLines[device] = d.paperLines();
    }
  }
}

bool World::commitStore(bool everything) {
  if (!session_ || !session_->store) return true;
  StoreSession& s = *session_;
  std::vector<StoreChange> changes;
  std::vector<StoreChange> paperChanges;
  std::vector<std::pair<Device*, std::type_index>> taken;
  for (size_t i = 0; i < devices_.size(); ++i) {
    Device& d = *devices_[i];
    const int device = static_cast<int>(i);
    for (const PersistedState& p : persisted_) {
      // takeTouched gives the state only if it changed since the last take. taken lists these so a
      // failed write can mark them touched again.
      const void* state = d.takeTouched(p.type);
      if (!state) continue;
      taken.emplace_back(&d, p.type);
      const std::pair<int, std::string> id{device, p.key};
      auto last = s.lastRecords.find(id);
      if (last == s.lastRecords.end()) last = s.lastRecords.emplace(id, s.store->lastRecord(device, p.key)).first;
      StateWriter w;
      // The writer starts from the highest stored record number, so it knows where new records
      // begin.
      w.last = last->second;
      p.save(state, w);
      StoreChange c{device, p.key, std::nullopt, std::move(w.records), w.dropAll};
      auto stored = s.forms.find(id);
      // A form equal to the last one written is not sent again; a change with no form, records or
      // drop is skipped.
      if (w.form && (stored == s.forms.end() || stored->second != *w.form)) c.form = std::move(w.form);
      if (c.form || !c.records.empty() || c.dropRecords) changes.push_back(std::move(c));
    }
    auto paper = s.paperLines.find(device);
    if (paper == s.paperLines.end() || paper->second != d.paperLines()) {
      ByteWriter w;
      w.num(static_cast<int64_t>(d.paperLines()));
      paperChanges.push_back({device, kPaperKey, w.take(), {}, false});
    }
  }
  std::string settings = settingsForm(settings_);
  if (s.settings != settings) changes.push_back({kSettingsDevice, kSettingsKey, settings, {}, false});
  // A transaction for every printed line would slow printing tenfold; the line count goes
  // with the next change, or after a second, or when the store closes.
  const auto now = std::chrono::steady_clock::now();
  // Paper counts held back here stay out of the cache below, so the next commit finds them still
  // different and tries again.
  if (!paperChanges.empty() && (everything || !changes.empty() || now - s.paperCommitted >= std::chrono::seconds(1))) {
    for (auto& c : paperChanges) changes.push_back(std::move(c));
    s.paperCommitted = now;
  }
  if (changes.empty()) return true;
  if (!s.store->write(changes)) {
    std::fprintf(stderr, "Zentor: the register's state could not be written: %s\n", s.store->lastError().c_str());
    // Nothing in the cache is updated on failure, so the same changes are computed again on the
    // next commit.
    for (auto& [d, type] : taken) d->markTouched(type);
    return false;
  }
  for (StoreChange& c : changes) {
    if (c.device == kSettingsDevice) {
      s.settings = std::move(c.form);
      continue;
    }
    if (c.key == kPaperKey) {
      s.paperLines[c.device] = devices_[static_cast<size_t>(c.device)]->paperLines();
      continue;
    }
    const std::pair<int, std::string> id{c.device, c.key};
    int64_t& last = s.lastRecords[id];
    // A drop resets the count before new record numbers raise it again, matching the order in
    // which write applied them.
    if (c.dropRecords) last = 0;
    for (const auto& r : c.records) last = std::max(last, r.first);
    if (c.form) s.forms[id] = std::move(*c.form);
  }
  return true;
}

// Returns false only when wiping an open store fails; in that case device state is left as it was.
bool World::freshRegister() {
  std::lock_guard l(mutex_);
  if (session_) {
    if (session_->store) {
      if (!session_->store->wipe()) return false;
      const auto settings = session_->settings;
      const std::string path = session_->path;
      // The session is rebuilt empty but keeps its path, open store and settings, so the next
      // commit treats every state as new; settings survive because wipe keeps device -1.
      auto store = std::move(session_->store);
      *session_ = StoreSession{};
      session_->path = path;
      session_->store = std::move(store);
      session_->settings = settings;
    } else {
      // The register is busy, so the wipe is deferred to the first successful open.
      session_->fresh = true;
    }
  }
  // Device state and paper are cleared even without a session, matching an empty register.
  for (auto& d : devices_) {
    d->clearStates();
    d->paper.clear();
    d->paperBase = 0;
    d->paperWritten = 0;
  }
  return true;
}

}  // namespace zentor
