#include "Store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "DurableFile.h"
#include "SysUtils.h"
#include "SystemError.h"

namespace zentor {

// ---- byte form ----

void ByteWriter::num(int64_t v) {
  uint64_t u = (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
  while (u >= 0x80) {
    bytes_ += static_cast<char>((u & 0x7F) | 0x80);
    u >>= 7;
  }
  bytes_ += static_cast<char>(u);
}

void ByteWriter::str(std::string_view s) {
  num(static_cast<int64_t>(s.size()));
  bytes_.append(s);
}

uint8_t ByteReader::u8() {
  if (!ok_ || pos_ >= bytes_.size()) {
    ok_ = false;
    return 0;
  }
  return static_cast<uint8_t>(bytes_[pos_++]);
}

int64_t ByteReader::num() {
  uint64_t u = 0;
  for (int shift = 0; ok_; shift += 7) {
    if (shift > 63 || pos_ >= bytes_.size()) break;
    const auto b = static_cast<uint8_t>(bytes_[pos_++]);
    u |= static_cast<uint64_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
  }
  ok_ = false;
  return 0;
}

int64_t ByteReader::num(int64_t lo, int64_t hi) {
  const int64_t v = num();
  if (v < lo || v > hi) ok_ = false;
  return ok_ ? v : 0;
}

std::string ByteReader::str() {
  const int64_t n = num();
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

void bindKey(sqlite3_stmt* s, int device, std::string_view key) {
  sqlite3_bind_int(s, 1, device);
  sqlite3_bind_text(s, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

std::string blob(sqlite3_stmt* s, int column) {
  const void* p = sqlite3_column_blob(s, column);
  const int n = sqlite3_column_bytes(s, column);
  return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

// The errno of the system's call that failed under SQLite. sqlite3_system_errno() names it,
// but not for a write to the write-ahead log, which loses it on the way: the log's file
// keeps it.
int systemErrno(sqlite3* db) {
  if (!db) return 0;
  if (const int e = sqlite3_system_errno(db)) return e;
  sqlite3_file* log = nullptr;
  int e = 0;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log && log->pMethods &&
      log->pMethods->xFileControl(log, SQLITE_FCNTL_LAST_ERRNO, &e) == SQLITE_OK)
    return e;
  return 0;
}

// Why SQLite answered code, in the user's words: the system's reason where a call of the
// system's failed under it (a full disk, a file too large, a read-only file).
std::string databaseReason(sqlite3* db, int code) { return SqliteErrorText(code, systemErrno(db)); }

// The SQLite codes that say the file is not a database this build can read.
bool isDamage(int code) {
  const int primary = code & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// A file name as an SQLite URI path.
std::string uriPath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

int readUserVersion(sqlite3* db, int& version) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      version = sqlite3_column_int(st, 0);
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(st);
  return rc;
}

// CRC-32 (the reflected 0xEDB88320 one): any one changed byte changes it.
uint32_t crc32(std::string_view bytes) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (const char b : bytes) c = table[(c ^ static_cast<uint8_t>(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

constexpr char kChecked = '\0';
constexpr size_t kChecksumSize = 4;
constexpr const char* kChecksumWrong = "значение изменено: его контрольная сумма не сходится";


}  // namespace

std::string Store::withChecksum(std::string_view value) {
  std::string out;
  out.reserve(1 + value.size() + kChecksumSize);
  out += kChecked;
  out.append(value);
  const uint32_t sum = crc32(out);
  for (size_t i = 0; i < kChecksumSize; ++i) out += static_cast<char>((sum >> (8 * i)) & 0xFF);
  return out;
}

bool Store::withoutChecksum(std::string_view stored, std::string& value) {
  // A value of an earlier form that starts with a zero byte is a bare count of 0: one byte.
  if (stored.size() <= kChecksumSize || stored.front() != kChecked) {
    value.assign(stored);
    return true;
  }
  const std::string_view body = stored.substr(0, stored.size() - kChecksumSize);
  uint32_t sum = 0;
  for (size_t i = 0; i < kChecksumSize; ++i) sum |= uint32_t{static_cast<uint8_t>(stored[body.size() + i])} << (8 * i);
  if (crc32(body) != sum) return false;
  value.assign(body.substr(1));
  return true;
}

std::string Store::checked(std::string_view stored, int64_t record) {
  std::string value;
  if (!withoutChecksum(stored, value)) throw StoreReadError(path_ + ": " + kChecksumWrong, record);
  return value;
}

bool Store::exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  error_ = databaseReason(db_, sqlite3_extended_errcode(db_));
  return false;
}

void Store::closeDatabase() {
  st_.reset();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  writable_ = false;
}

bool Store::setDurable(bool durable) {
  return db_ && exec(durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
}

void Store::keepAsIs() {
  // Closing would otherwise copy the write-ahead log into the file.
  if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  writable_ = false;
}

void Store::readFailed(int code) {
  throw StoreReadError(path_ + ": " + databaseReason(db_, db_ ? sqlite3_extended_errcode(db_) : code));
}

int Store::findTables() {
  // A store lacking one of its tables has lost what that table held: damage, never a fresh
  // start over the rest.
  for (const char* table : {"states", "records"}) {
    sqlite3_stmt* found = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1", -1, &found, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_bind_text(found, 1, table, -1, SQLITE_STATIC);
      rc = sqlite3_step(found);
    }
    sqlite3_finalize(found);
    if (rc == SQLITE_DONE) {
      error_ = std::string("нет таблицы ") + table;
      return SQLITE_CORRUPT;
    }
    if (rc != SQLITE_ROW) {
      error_ = databaseReason(db_, rc);
      return rc;
    }
  }
  return SQLITE_OK;
}

int Store::prepareStatements() {
  if (const int rc = findTables()) return rc;
  st_ = std::make_unique<Statements>();
  auto prepare = [&](const char* sql, sqlite3_stmt** st) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) == SQLITE_OK;
  };
  Statements& st = *st_;
  if (prepare("SELECT value FROM states WHERE device=?1 AND key=?2", &st.form) &&
      prepare("INSERT OR REPLACE INTO states(device, key, value) VALUES(?1, ?2, ?3)", &st.putForm) &&
      prepare("SELECT value FROM records WHERE device=?1 AND key=?2 AND number=?3", &st.record) &&
      // A record is written once: a second of one number is an error, never a replacement.
      prepare("INSERT INTO records(device, key, number, value) VALUES(?1, ?2, ?3, ?4)", &st.putRecord) &&
      prepare("DELETE FROM records WHERE device=?1 AND key=?2", &st.dropRecords) &&
      // Straight to the last record: MAX() would read every record of the state.
      prepare("SELECT number FROM records WHERE device=?1 AND key=?2 ORDER BY number DESC LIMIT 1", &st.lastRecord) &&
      prepare("SELECT number, value FROM records WHERE device=?1 AND key=?2 AND number BETWEEN ?3 AND ?4"
              " ORDER BY number",
              &st.records))
    return SQLITE_OK;
  error_ = databaseReason(db_, sqlite3_extended_errcode(db_));
  return sqlite3_errcode(db_);
}

int Store::failed(int code, std::string why) {
  error_ = !why.empty() ? std::move(why) : databaseReason(db_, code);
  // A store refused is left as it is, its log included.
  keepAsIs();
  closeDatabase();
  return code == SQLITE_OK ? SQLITE_ERROR : code;
}

bool Store::rollbackKeepingError() {
  const std::string why = error_;
  exec("ROLLBACK");
  error_ = why;
  return false;
}

int Store::openVersioned(const std::string& name, int flags, bool* newer) {
  int rc = sqlite3_open_v2(name.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return failed(rc);
  sqlite3_busy_timeout(db_, 2000);
  version_ = 0;
  if ((rc = readUserVersion(db_, version_)) != SQLITE_OK) return failed(rc);
  if (version_ > kSchemaVersion) {
    if (newer) *newer = true;
    return failed(SQLITE_FORMAT, "файл записан более новой версией программы (форма " + std::to_string(version_) +
                                     "), эта версия читает формы до " + std::to_string(kSchemaVersion));
  }
  return SQLITE_OK;
}

int Store::openWritable(bool create, bool* newer) {
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  if (const int rc = openVersioned(path_, flags, newer)) return rc;
  if (sqlite3_db_readonly(db_, "main") == 1) return failed(SQLITE_READONLY, "файл только для чтения");
  // WAL: a commit is whole or absent after a crash. FULL: the log reaches the disk before
  // the commit answers, so what the register acknowledged outlives a power cut, not only
  // the process. The schema is written where it is missing or older, never over a store as
  // it is.
  std::string schema = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;";
  // A store of an earlier form gains this form's number, and its tables only when it has
  // none: one that lost a table is refused before anything is written.
  int tables = 0;
  if (version_ < kSchemaVersion) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master WHERE type='table'", -1, &st, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
      tables = sqlite3_column_int(st, 0);
      rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    if (rc == SQLITE_OK && tables > 0) rc = findTables();
    if (rc != SQLITE_OK) return failed(rc, error_);
  }
  if (version_ < kSchemaVersion)
    schema += std::string("BEGIN IMMEDIATE;") + kSchema + "PRAGMA user_version=" + std::to_string(kSchemaVersion) +
              "; COMMIT;";
  if (!exec(schema.c_str())) {
    const int rc = sqlite3_extended_errcode(db_);
    rollbackKeepingError();
    return failed(rc, error_);
  }
  if (const int rc = prepareStatements()) return failed(rc, error_);
  writable_ = true;
  return SQLITE_OK;
}

int Store::openReadOnly(bool immutable, bool* newer) {
  const std::string uri = "file:" + uriPath(path_) + (immutable ? "?immutable=1" : "?mode=ro");
  if (const int rc = openVersioned(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, newer)) return rc;
  if (const int rc = prepareStatements()) return failed(rc, error_);
  return SQLITE_OK;
}

namespace {

// Makes the folder and those above it that are missing; made lists them, the deepest first.
bool makeFolders(const std::filesystem::path& folder, std::vector<std::filesystem::path>& made, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::path f = folder; !f.empty() && !fs::exists(f, ec); f = f.parent_path()) {
    made.push_back(f);
    if (f == f.parent_path()) break;
  }
  for (auto f = made.rbegin(); f != made.rend(); ++f)
    if (!fs::create_directory(*f, ec) && ec) {
      error = f->string() + ": " + SystemErrorText(ec.value());
      return false;
    }
  // What the register holds is the user's: nobody else reads it.
  if (!made.empty()) fs::permissions(folder, fs::perms::owner_all, ec);
  return true;
}

// The folders made, and the one they were made in, on the disk before the register answers,
// or a power cut could take the whole store with them.
void syncMade(const std::vector<std::filesystem::path>& made) {
  for (const std::filesystem::path& f : made) SyncFolder(f.string());
  if (!made.empty()) SyncFolder(made.back().has_parent_path() ? made.back().parent_path().string() : ".");
}

}  // namespace

Store::OpenResult Store::open(const std::string& path, std::unique_ptr<Store>& out, std::string& error,
                              bool* newer) {
  out.reset();
  if (newer) *newer = false;
  std::vector<std::filesystem::path> made;
  if (!makeFolders(std::filesystem::path(path).parent_path(), made, error)) return OpenResult::Unwritable;
  std::unique_ptr<Store> s(new Store);
  s->path_ = path;
  bool canWrite = true;
  if (const auto refused = s->takeLock(canWrite, error)) return *refused;
  const OpenResult opened = s->openLocked(canWrite, error, newer);
  if (opened == OpenResult::Opened) syncMade(made);
  // A store that holds the lock goes out, so the file can be read or set aside.
  if (opened == OpenResult::Opened || opened == OpenResult::ReadOnly || opened == OpenResult::Unreadable)
    out = std::move(s);
  return opened;
}

std::optional<Store::OpenResult> Store::takeLock(bool& canWrite, std::string& error) {
  // The register's port: one program at a time. The kernel drops the lock with the process.
  // The lock is never followed through a link, so it cannot be made to lock another file.
  const std::string lock = path_ + ".lock";
  lockFd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lockFd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    // A read-only folder or file: what is there can still be read, under the lock if the
    // lock file exists (nobody can write there without it anyway).
    error = lock + ": " + SystemErrorText(errno);
    canWrite = false;
    lockFd_ = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  } else if (lockFd_ < 0) {
    error = lock + ": " + SystemErrorText(errno);
    return OpenResult::Unwritable;
  }
  if (lockFd_ < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(lockFd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = lock + ": " + (S_ISDIR(st.st_mode) ? SystemErrorText(EISDIR) : "это не обычный файл");
    return OpenResult::Unwritable;
  }
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return OpenResult::Busy;
    error = lock + ": " + SystemErrorText(errno);
    return OpenResult::Unwritable;
  }
  return std::nullopt;
}

Store::OpenResult Store::openLocked(bool canWrite, std::string& error, bool* newer) {
  std::error_code ec;
  if (std::filesystem::is_directory(path_, ec)) {
    error = path_ + ": " + SystemErrorText(EISDIR);
    return OpenResult::Unwritable;
  }
  // A write-ahead log without its file: a setting aside that did not end. A store made
  // beside it would take the log for its own, or drop it.
  if (!finishSettingAside()) {
    error = path_ + ": " + error_;
    return OpenResult::Unreadable;
  }
  const bool existed = std::filesystem::exists(path_, ec);
  const int code = canWrite ? openWritable(true, newer) : SQLITE_CANTOPEN;
  if (code == SQLITE_OK) return OpenResult::Opened;
  if (isDamage(code)) {
    error = path_ + ": " + error_;
    return OpenResult::Unreadable;
  }
  if (canWrite) error = path_ + ": " + error_;
  if (!existed) return OpenResult::Unwritable;
  return openToRead(error, newer);
}

Store::OpenResult Store::openToRead(std::string& error, bool* newer) {
  error_.clear();
  int code = openReadOnly(false, newer);
  if (code != SQLITE_OK && !isDamage(code)) code = openReadOnly(true, newer);
  if (code == SQLITE_OK) return OpenResult::ReadOnly;
  if (isDamage(code)) {
    error = path_ + ": " + error_;
    return OpenResult::Unreadable;
  }
  error += "; " + error_;
  return OpenResult::Unwritable;
}

bool Store::putSettings(const std::string& path, std::string form, const std::function<std::string(Store&)>& unreadable,
                        std::string& error, bool& damaged) {
  // A connection of its own beside the holder's, without the lock: SQLite orders the writes.
  std::unique_ptr<Store> s(new Store);
  s->path_ = path;
  int code = s->openWritable(false, nullptr);
  if (code == SQLITE_OK) {
    // Read under the write lock, so nothing changes between the reading and the writing.
    code = s->exec("BEGIN IMMEDIATE") ? s->checkPages() : sqlite3_extended_errcode(s->db_);
    if (code == SQLITE_OK) {
      try {
        if (std::string why = unreadable(*s); !why.empty()) {
          s->error_ = std::move(why);
          code = SQLITE_CORRUPT;
        }
      } catch (const StoreReadError& e) {
        s->error_ = e.what();
        code = SQLITE_CORRUPT;
      }
    }
    StoreCommit commit;
    commit.settings = std::move(form);
    if (code == SQLITE_OK && s->writeCommit(commit) && s->exec("COMMIT"))
      return true;
    s->rollbackKeepingError();
  }
  damaged = isDamage(code);
  error = path + ": " + s->error_;
  return false;
}

int Store::checkPages() {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &st, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    const std::string found = text ? text : "";
    rc = found == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
    if (rc != SQLITE_OK) error_ = databaseReason(db_, rc);
  } else {
    error_ = databaseReason(db_, rc);
  }
  sqlite3_finalize(st);
  return rc;
}

Store::~Store() {
  closeDatabase();
  if (lockFd_ >= 0) ::close(lockFd_);  // releases the lock
}

std::optional<std::string> Store::form(int device, std::string_view key) {
  if (!db_) readFailed(SQLITE_NOTADB);
  Reset r{st_->form};
  bindKey(st_->form, device, key);
  const int rc = sqlite3_step(st_->form);
  if (rc == SQLITE_ROW) return checked(blob(st_->form, 0), 0);
  if (rc != SQLITE_DONE) readFailed(rc);
  return std::nullopt;
}

std::optional<std::string> Store::record(int device, std::string_view key, int64_t number) {
  if (!db_) readFailed(SQLITE_NOTADB);
  Reset r{st_->record};
  bindKey(st_->record, device, key);
  sqlite3_bind_int64(st_->record, 3, number);
  const int rc = sqlite3_step(st_->record);
  if (rc == SQLITE_ROW) return checked(blob(st_->record, 0), number);
  if (rc != SQLITE_DONE) readFailed(rc);
  return std::nullopt;
}

std::vector<std::pair<int64_t, std::string>> Store::records(int device, std::string_view key, int64_t from,
                                                             int64_t to) {
  if (!db_) readFailed(SQLITE_NOTADB);
  Reset r{st_->records};
  bindKey(st_->records, device, key);
  sqlite3_bind_int64(st_->records, 3, from);
  sqlite3_bind_int64(st_->records, 4, to);
  std::vector<std::pair<int64_t, std::string>> out;
  int rc;
  while ((rc = sqlite3_step(st_->records)) == SQLITE_ROW) {
    const int64_t number = sqlite3_column_int64(st_->records, 0);
    out.emplace_back(number, checked(blob(st_->records, 1), number));
  }
  if (rc != SQLITE_DONE) readFailed(rc);
  return out;
}

int64_t Store::lastRecord(int device, std::string_view key) {
  if (!db_) readFailed(SQLITE_NOTADB);
  Reset r{st_->lastRecord};
  bindKey(st_->lastRecord, device, key);
  const int rc = sqlite3_step(st_->lastRecord);
  if (rc == SQLITE_DONE) return 0;
  if (rc != SQLITE_ROW) readFailed(rc);
  return sqlite3_column_int64(st_->lastRecord, 0);
}

std::optional<std::string> Store::settingsForm() { return form(kSettingsDevice, kSettingsKey); }

std::optional<int64_t> Store::paperLines(int device) {
  const auto kept = form(device, kPaperKey);
  if (!kept) return std::nullopt;
  ByteReader r(*kept);
  const int64_t lines = r.num(0, INT64_MAX);
  if (!r.atEnd()) throw StoreReadError("число строк ленты записано в форме, которую эта программа не читает");
  return lines;
}

bool Store::write(const StoreCommit& commit) {
  if (!writable()) {
    error_ = path_ + ": память ККТ не может быть записана";
    return false;
  }
  if (!exec("BEGIN IMMEDIATE")) return false;
  if (writeCommit(commit) && exec("COMMIT")) return true;
  return rollbackKeepingError();
}

bool Store::writeCommit(const StoreCommit& commit) {
  duplicate_.reset();
  for (const StoreChange& c : commit.states)
    if (!writeChange(c)) return false;
  if (commit.settings && !writeChange({kSettingsDevice, kSettingsKey, commit.settings, {}, false})) return false;
  for (const auto& [device, lines] : commit.paperLines) {
    ByteWriter w;
    w.num(lines);
    if (!writeChange({device, kPaperKey, w.take(), {}, false})) return false;
  }
  return true;
}

bool Store::writeChange(const StoreChange& c) {
  int failure = SQLITE_OK;
  auto step = [&](sqlite3_stmt* s) {
    Reset r{s};
    if (sqlite3_step(s) == SQLITE_DONE) return true;
    failure = sqlite3_extended_errcode(db_);
    error_ = databaseReason(db_, failure);
    return false;
  };
  if (c.dropRecords) {
    bindKey(st_->dropRecords, c.device, c.key);
    if (!step(st_->dropRecords)) return false;
  }
  if (c.form) {
    const std::string stored = withChecksum(*c.form);
    bindKey(st_->putForm, c.device, c.key);
    sqlite3_bind_blob(st_->putForm, 3, stored.data(), static_cast<int>(stored.size()), SQLITE_STATIC);
    if (!step(st_->putForm)) return false;
  }
  for (const auto& [number, bytes] : c.records) {
    const std::string stored = withChecksum(bytes);
    bindKey(st_->putRecord, c.device, c.key);
    sqlite3_bind_int64(st_->putRecord, 3, number);
    sqlite3_bind_blob(st_->putRecord, 4, stored.data(), static_cast<int>(stored.size()), SQLITE_STATIC);
    if (!step(st_->putRecord)) {
      if (failure == SQLITE_CONSTRAINT_PRIMARYKEY) duplicate_ = RecordId{c.device, c.key, number};
      return false;
    }
  }
  return true;
}

bool Store::wipe() {
  if (!writable()) {
    error_ = path_ + ": память ККТ не может быть записана";
    return false;
  }
  // The driver's settings (device -1) are not the register's: they stay.
  if (exec("BEGIN IMMEDIATE; DELETE FROM states WHERE device >= 0; DELETE FROM records; COMMIT;")) return true;
  return rollbackKeepingError();
}

namespace {

constexpr const char* kSetAsideLogs[] = {"-wal", "-shm"};
constexpr const char* kFileAndLogs[] = {"", "-wal", "-shm"};
constexpr int kAsideNames = 100000;  // numbers tried before giving up

// The name a set-aside file takes: "<path>.unreadable-N".
std::string asideName(const std::string& path, int n) { return path + ".unreadable-" + std::to_string(n); }

// A name taken, or one that cannot be looked at (taken for all it can say).
bool exists(const std::string& name) {
  struct stat st {};
  return ::lstat(name.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR && errno != ENAMETOOLONG);
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return ::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// A name set aside that holds another file than this one's: a copy made earlier. One that
// holds only this file and its logs is a setting aside of it that did not end, ended there.
bool takenByAnother(const std::string& path, const std::string& name) {
  for (const char* suffix : kFileAndLogs)
    if (exists(name + suffix) && !sameFile(path + suffix, name + suffix)) return true;
  return false;
}

// The folder a file lies in, as a name that can be opened.
std::string folderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

// Removes a name; one already gone is removed.
bool removeName(const std::string& name) { return ::unlink(name.c_str()) == 0 || errno == ENOENT; }

}  // namespace

std::function<void(Store::SetAsideStep)> Store::afterSetAsideStep;

void Store::setAsideStep(SetAsideStep step) {
  if (afterSetAsideStep) afterSetAsideStep(step);
}

bool Store::finishSettingAside() {
  if (exists(path_)) return true;
  std::vector<std::string> strays;  // the logs left, each kept aside already under a name of its own
  for (const char* suffix : kSetAsideLogs) {
    const std::string log = path_ + suffix;
    if (!exists(log)) continue;
    bool kept = false;
    for (int n = 1; !kept && n < kAsideNames; ++n) {
      const std::string name = asideName(path_, n);
      if (!exists(name) && !exists(name + "-wal") && !exists(name + "-shm")) break;
      kept = sameFile(log, name + suffix);
    }
    // The index (-shm) holds nothing of its own: SQLite makes it anew. The log holds commits.
    if (!kept && std::string_view(suffix) == "-wal") {
      error_ = "журнал " + log + " лежит без своего файла (файл откладывали и не довели дело до конца); он "
               "оставлен как есть";
      return false;
    }
    if (kept) strays.push_back(log);
  }
  for (const std::string& log : strays)
    if (!removeName(log)) {
      error_ = log + ": " + SystemErrorText(errno);
      return false;
    }
  if (!strays.empty()) {
    SyncFolder(folderOf(path_));
    std::fprintf(stderr, "Zentor: a setting aside of %s that did not end is ended\n", path_.c_str());
  }
  return true;
}

bool Store::replaceWithNew(std::string& keptAs) {
  // Nothing of what is set aside is written: closing copies no log into its file.
  const bool wasOpen = db_ != nullptr;
  keepAsIs();
  closeDatabase();
  std::vector<std::string> suffixes;  // the file and its logs, those that are there
  for (const char* suffix : kFileAndLogs)
    if (exists(path_ + suffix)) suffixes.emplace_back(suffix);
  if (!suffixes.empty()) {
    // Each gets a second name first; only then are the live names removed, the file first:
    // at no moment is a log beside a file it does not belong to, and a log left without its
    // file is found by the next start.
    std::string name;
    if (!linkAside(suffixes, name) || !removeLiveNames(suffixes, name)) {
      // Still in its place: what of it could be read still can.
      if (wasOpen && exists(path_)) keepReadable();
      return false;
    }
    keptAs = name + suffixes.front();
  }
  if (openWritable(true, nullptr) != SQLITE_OK) {
    error_ = path_ + ": " + error_;
    return false;
  }
  SyncFolder(folderOf(path_));
  return true;
}

bool Store::linkAside(const std::vector<std::string>& suffixes, std::string& name) {
  for (int n = 1;; ++n) {
    name = asideName(path_, n);
    if (n < kAsideNames && takenByAnother(path_, name)) continue;
    std::vector<std::string> linked;
    int error = 0;
    for (const std::string& suffix : suffixes) {
      if (sameFile(path_ + suffix, name + suffix)) continue;  // linked by a setting aside that did not end
      if (::link((path_ + suffix).c_str(), (name + suffix).c_str()) != 0) {
        error = errno;
        break;
      }
      linked.push_back(name + suffix);
      setAsideStep(SetAsideStep::Linked);
    }
    if (!error) break;
    for (const std::string& l : linked) ::unlink(l.c_str());
    if (error != EEXIST || n >= kAsideNames) {
      error_ = path_ + " -> " + name + ": " + SystemErrorText(error);
      return false;
    }
  }
  SyncFolder(folderOf(path_));
  setAsideStep(SetAsideStep::Synced);
  return true;
}

bool Store::removeLiveNames(const std::vector<std::string>& suffixes, const std::string& name) {
  for (const std::string& suffix : suffixes) {
    if (!removeName(path_ + suffix)) {
      error_ = path_ + suffix + ": " + SystemErrorText(errno);
      // Nothing left its place: the second names go. Past the file, the next start ends it.
      if (&suffix == &suffixes.front())
        for (const std::string& s : suffixes) ::unlink((name + s).c_str());
      return false;
    }
    setAsideStep(SetAsideStep::Removed);
    // Each removal reaches the disk before the next, the file's before its log's: a power
    // cut between them leaves the file with its log, or the log alone (which the next
    // start knows as the copy's), never the file without its newest commits.
    SyncFolder(folderOf(path_));
  }
  return true;
}

void Store::keepReadable() {
  const std::string why = error_;
  if (openReadOnly(false, nullptr) == SQLITE_OK) keepAsIs();
  error_ = why;
}

std::string defaultStorePath() {
  const std::string dir = UserStateFolder();
  return dir.empty() ? dir : (std::filesystem::path(dir) / "KESTROM" / "Zentor" / "register.db").string();
}

std::optional<std::string> StateReader::record(int64_t number) const {
  return store_ ? store_->record(device_, key_, number) : std::nullopt;
}

int64_t StateReader::lastRecord() const { return store_ ? store_->lastRecord(device_, key_) : 0; }

std::vector<std::pair<int64_t, std::string>> StateReader::records(int64_t from, int64_t to) const {
  return store_ ? store_->records(device_, key_, from, to) : std::vector<std::pair<int64_t, std::string>>{};
}

}  // namespace zentor
