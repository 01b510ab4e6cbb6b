#include "engine/platform/SettingsStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileSyncer.h"

// Durability: the journal is WAL with synchronous=NORMAL, and every commit is followed by a flush of the
// journal to the device on the FileSyncer's thread. With WAL, NORMAL already survives a crash of the game
// (a SIGKILL loses nothing: the commit is in the journal, in the kernel's page cache) but leaves the device
// flush to the next checkpoint; on a phone, power loss is an ordinary way to die (a flat battery, a hard
// reset) and what is lost would be wallet and progress, so each commit asks for the flush at once. FULL
// would make the same flush inside the commit, holding up the frame: a kill stores the wallet in the frame
// of the shot, and a flush takes milliseconds (tens on a slow phone). Now only a power cut within that
// moment after a commit can lose it. The rare automatic checkpoint (each 1000 journal pages) still syncs in
// the commit that starts it.
//
// Damage versus a passing failure: only SQLITE_NOTADB and SQLITE_CORRUPT (and an integrity check that finds
// faults) say the file itself is bad. Busy, locked, full, read-only, cannot-open and I/O errors say
// something about the moment or the place, and the player's progress is still in the file: it stays there.

namespace engine {
namespace {

// How long one open or write waits for another process that holds the file's lock.
constexpr int kBusyWaitMs = 5000;

// Reported as errors: a shipped game that logs nothing else still tells that progress is at risk.
void Report(const std::string& msg) { Log::Error("settings: " + msg); }

const char* KindName(size_t index) {
  static const char* const names[] = {"int", "float", "string"};
  return names[index];
}

bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The first column of every row of a query, as text; the result code in rc.
bool QueryTexts(sqlite3* db, const char* sql, std::vector<std::string>& out, std::string& problem, int& rc) {
  sqlite3_stmt* st = nullptr;
  if ((rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr)) != SQLITE_OK) {
    problem = sqlite3_errmsg(db);
    return false;
  }
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st, 0);
    out.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
  }
  if (rc != SQLITE_DONE) problem = sqlite3_errmsg(db);
  sqlite3_finalize(st);
  bool ok = rc == SQLITE_DONE;
  if (ok) rc = SQLITE_OK;
  return ok;
}

bool Exec(sqlite3* db, const char* sql, std::string& problem, int& rc) {
  char* err = nullptr;
  if ((rc = sqlite3_exec(db, sql, nullptr, nullptr, &err)) == SQLITE_OK) return true;
  problem = err ? err : sqlite3_errmsg(db);
  sqlite3_free(err);
  return false;
}

// Does the existing prefs table have exactly the columns we write?
bool PrefsTableFits(sqlite3* db, std::string& problem) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &st, nullptr) != SQLITE_OK) {
    problem = sqlite3_errmsg(db);
    return false;
  }
  // table_info columns: cid, name, type, notnull, dflt_value, pk
  std::vector<std::string> names;
  bool keyIsPrimary = false, kindNotNull = false;
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    if (name == "key") keyIsPrimary = sqlite3_column_int(st, 5) == 1;
    if (name == "kind") kindNotNull = sqlite3_column_int(st, 3) == 1;
    names.push_back(std::move(name));
  }
  sqlite3_finalize(st);
  if (names != std::vector<std::string>{"key", "kind", "value"} || !keyIsPrimary || !kindNotNull) {
    problem = "the prefs table does not have the columns (key PRIMARY KEY, kind NOT NULL, value)";
    return false;
  }
  return true;
}

// A name beside `file` that no earlier damaged copy uses: settings.db.damaged-1, -2, ...
std::filesystem::path FreeDamagedName(const std::filesystem::path& file) {
  std::error_code ec;
  for (int n = 1;; ++n) {
    std::filesystem::path candidate = file;
    candidate += ".damaged-" + std::to_string(n);
    std::filesystem::path wal = candidate;
    wal += "-wal";
    if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)) &&
        !std::filesystem::exists(std::filesystem::symlink_status(wal, ec)))
      return candidate;
  }
}

// Moves the file (and its write-ahead log, which belongs to it) aside. The shared-memory index is only a
// cache of the log and is removed. False if the file could not be moved.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo, std::string& problem) {
  std::error_code ec;
  movedTo = FreeDamagedName(file);
  std::filesystem::rename(file, movedTo, ec);
  if (ec) {
    problem = ec.message();
    return false;
  }
  std::filesystem::path wal = file, shm = file, walTo = movedTo;
  wal += "-wal";
  shm += "-shm";
  walTo += "-wal";
  if (std::filesystem::exists(wal, ec)) std::filesystem::rename(wal, walTo, ec);
  std::filesystem::remove(shm, ec);
  return true;
}

// Exact conversions between the kinds; nothing when the value would change.
std::optional<int> IntFromText(std::string_view s) {
  int v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}
std::optional<int> IntFromDouble(double d) {
  if (!std::isfinite(d) || d != std::floor(d) || d < INT_MIN || d > INT_MAX) return std::nullopt;
  return static_cast<int>(d);
}
std::optional<float> FloatFromDouble(double d) {
  float f = static_cast<float>(d);
  if (!std::isfinite(d) || static_cast<double>(f) != d) return std::nullopt;
  return f;
}
std::optional<double> DoubleFromText(std::string_view s) {
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}
std::string TextOf(float f) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, r.ptr);
}

template <class T>
std::optional<T> As(const std::variant<int, float, std::string>& v);
template <>
std::optional<int> As<int>(const std::variant<int, float, std::string>& v) {
  if (const int* i = std::get_if<int>(&v)) return *i;
  if (const float* f = std::get_if<float>(&v)) return IntFromDouble(*f);
  return IntFromText(std::get<std::string>(v));
}
template <>
std::optional<float> As<float>(const std::variant<int, float, std::string>& v) {
  if (const float* f = std::get_if<float>(&v)) return *f;
  if (const int* i = std::get_if<int>(&v)) return FloatFromDouble(*i);
  if (auto d = DoubleFromText(std::get<std::string>(v))) return FloatFromDouble(*d);
  return std::nullopt;
}
template <>
std::optional<std::string> As<std::string>(const std::variant<int, float, std::string>& v) {
  if (const std::string* s = std::get_if<std::string>(&v)) return *s;
  if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
  return TextOf(std::get<float>(v));
}

// Would `from` read back unchanged as the kind of `to`? If not, replacing it loses something.
bool ConvertsTo(const std::variant<int, float, std::string>& from, const std::variant<int, float, std::string>& to) {
  if (from.index() == to.index()) return true;
  if (to.index() == 0) return As<int>(from).has_value();
  if (to.index() == 1) return As<float>(from).has_value();
  return As<std::string>(from).has_value();
}

// SQLite gives the journal and its index the main file's permissions when it makes them. Made while the
// file was read-only, they stay read-only after the file is writable again, and block every write: they
// take the file's permissions once more.
void MatchJournalPermissions(const std::filesystem::path& file) {
  struct stat st;
  if (stat(file.c_str(), &st) != 0 || access(file.c_str(), W_OK) != 0) return;
  for (const char* suffix : {"-wal", "-shm"}) {
    std::string side = file.string() + suffix;
    if (access(side.c_str(), F_OK) == 0 && access(side.c_str(), W_OK) != 0) chmod(side.c_str(), st.st_mode & 0666);
  }
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::InMemory() { return std::unique_ptr<SettingsStore>(new SettingsStore()); }

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& dataDir, int busyWaitMs) {
  std::unique_ptr<SettingsStore> store(new SettingsStore());
  std::filesystem::path file = dataDir / kFileName;
  store->path_ = file;
  store->busyWaitMs_ = busyWaitMs;

  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec && !std::filesystem::is_directory(dataDir, ec)) {
    Report("cannot create the data folder " + dataDir.string() + " (" + ec.message() +
           "); settings are kept in memory for this run");
    return store;
  }

  std::string problem;
  Attach a = store->OpenFile(problem);
  if (a == Attach::kOpen) return store;

  if (a == Attach::kPassing) {
    // The file may well hold the player's progress: read what can be read, and keep trying to write.
    std::string readProblem;
    bool read = store->OpenReadOnly(readProblem);
    store->reattach_ = true;
    Report(file.string() + " cannot be written now (" + problem + "); " +
           (read ? "its values are read, and " : "its values cannot be read either (" + readProblem + "), and ") +
           "changes are kept in memory and written to it as soon as it takes them");
    return store;
  }

  // Damaged: keep the copy aside and start afresh.
  store->values_.clear();
  std::filesystem::path movedTo;
  std::string moveProblem;
  if (!MoveAside(file, movedTo, moveProblem)) {
    Report(file.string() + " is damaged (" + problem + ") and cannot be moved aside (" + moveProblem +
           "); settings are kept in memory for this run");
    return store;
  }
  store->damagedCopy_ = movedTo;
  std::string freshProblem;
  if (store->OpenFile(freshProblem) != Attach::kOpen) {
    store->reattach_ = true;
    Report(file.string() + " is damaged (" + problem + "); it was moved to " + movedTo.string() +
           ", but a new file cannot be made yet (" + freshProblem + "); settings are kept in memory until it can");
    return store;
  }
  Report(file.string() + " is damaged (" + problem + "); it was moved to " + movedTo.string() +
         " and settings start from their defaults");
  return store;
}

SettingsStore::Attach SettingsStore::OpenFile(std::string& problem) {
  MatchJournalPermissions(path_);
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code, std::string why) {
    problem = std::move(why);
    CloseFile();
    return IsDamage(code) ? Attach::kDamaged : Attach::kPassing;
  };
  if (rc != SQLITE_OK) return fail(rc, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, busyWaitMs_);
  // SQLite opens a file it may not write for reading only; so may a file system mounted read-only.
  if (sqlite3_db_readonly(db_, "main") == 1 ||
      (access(path_.c_str(), F_OK) == 0 && access(path_.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS)))
    return fail(SQLITE_READONLY, "the file is read-only");

  // Read-only checks first, so that a file which is not ours is left exactly as it was found.
  std::vector<std::string> rows;
  if (!QueryTexts(db_, "PRAGMA quick_check", rows, problem, rc)) return fail(rc, problem);
  if (rows.empty() || rows[0] != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + (rows.empty() ? "" : rows[0]));
  std::vector<std::string> tables;
  if (!QueryTexts(db_, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", tables,
                  problem, rc))
    return fail(rc, problem);
  bool hasPrefs = false, hasOthers = false;
  for (const std::string& t : tables) {
    hasPrefs = hasPrefs || t == "prefs";
    hasOthers = hasOthers || (t != "prefs" && t != "prefs_aside");
  }
  // Someone else's database: not damaged, and not ours to change.
  if (!hasPrefs && hasOthers) return fail(SQLITE_OK, "the file holds other tables and no prefs table");
  if (hasPrefs && !PrefsTableFits(db_, problem)) return fail(SQLITE_OK, problem);

  std::vector<std::string> mode;
  if (!QueryTexts(db_, "PRAGMA journal_mode = WAL", mode, problem, rc)) return fail(rc, problem);
  if (mode.empty() || mode[0] != "wal") return fail(SQLITE_OK, "the write-ahead journal cannot be enabled");
  if (!Exec(db_, "PRAGMA synchronous = NORMAL", problem, rc)) return fail(rc, problem);
  if (!hasPrefs && !Exec(db_, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)", problem, rc))
    return fail(rc, problem);

  LoadRows(db_, rc);
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));

  const char* upsert =
      "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
  if ((rc = sqlite3_prepare_v3(db_, upsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr)) != SQLITE_OK ||
      (rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &remove_,
                               nullptr)) != SQLITE_OK)
    return fail(rc, sqlite3_errmsg(db_));
  syncer_ = std::make_unique<FileSyncer>(path_.string() + "-wal");
  return Attach::kOpen;
}

// Reads the values of a file that cannot be opened for writing. A folder we may not write cannot hold the
// journal's shared index either; then the file is read as it stands, without locks.
bool SettingsStore::OpenReadOnly(std::string& problem) {
  std::string uri = "file:";
  for (char ch : path_.string()) {
    if (ch == '?' || ch == '#' || ch == '%') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(ch));
      uri += hex;
    } else {
      uri += ch;
    }
  }
  for (const char* query : {"?mode=ro", "?mode=ro&immutable=1"}) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2((uri + query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db, busyWaitMs_);
      LoadRows(db, rc);
    }
    if (rc != SQLITE_OK) problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    if (rc == SQLITE_OK) return true;
  }
  return false;
}

// Every row is read once; a key already known in memory (set in this run, or deleted) keeps its value.
void SettingsStore::LoadRows(sqlite3* db, int& rc) {
  sqlite3_stmt* st = nullptr;
  if ((rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &st, nullptr)) != SQLITE_OK) return;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (sqlite3_column_type(st, 0) != SQLITE_TEXT) continue;
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    if (values_.count(key) || pendingDeletes_.count(key)) continue;
    const unsigned char* kindText = sqlite3_column_text(st, 1);
    std::string kind = kindText ? reinterpret_cast<const char*>(kindText) : "";
    int type = sqlite3_column_type(st, 2);
    std::string text = type == SQLITE_NULL   ? "NULL"
                       : type == SQLITE_BLOB ? "a blob"
                                             : std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                                                           static_cast<size_t>(sqlite3_column_bytes(st, 2)));
    std::optional<Value> v;
    if (kind == "int") {
      if (type == SQLITE_INTEGER) {
        sqlite3_int64 i = sqlite3_column_int64(st, 2);
        if (i >= INT_MIN && i <= INT_MAX) v = Value(static_cast<int>(i));
      } else if (type == SQLITE_FLOAT) {
        if (auto i = IntFromDouble(sqlite3_column_double(st, 2))) v = Value(*i);
      } else if (type == SQLITE_TEXT) {
        if (auto i = IntFromText(text)) v = Value(*i);
      }
    } else if (kind == "float") {
      std::optional<double> d;
      if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) d = sqlite3_column_double(st, 2);
      if (type == SQLITE_TEXT) d = DoubleFromText(text);
      if (d && std::isfinite(static_cast<float>(*d))) v = Value(static_cast<float>(*d));
    } else if (kind == "string") {
      if (type == SQLITE_TEXT || type == SQLITE_INTEGER || type == SQLITE_FLOAT) v = Value(text);
    }
    Entry e;
    e.stored = true;
    if (v) {
      e.value = std::move(*v);
    } else {
      e.value = Value(text);
      e.odd = true;
      e.oddKind = kind;
    }
    values_.emplace(std::move(key), std::move(e));
  }
  sqlite3_finalize(st);
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
}

void SettingsStore::CloseFile() {
  syncer_.reset();  // what was committed reaches the device before the file closes
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  sqlite3_finalize(aside_);
  upsert_ = remove_ = aside_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

SettingsStore::~SettingsStore() {
  // The values are already on disk unless a failure kept some in memory: one last try for those.
  if (pending_ > 0) Flush();
  CloseFile();
}

void SettingsStore::ReportUnreadable(std::string_view key, const Entry& e, const char* asKind) const {
  if (!reportedKeys_.emplace(key).second) return;
  const std::string* text = std::get_if<std::string>(&e.value);
  std::string shown = e.odd  ? "'" + *text + "' stored as " + (e.oddKind.empty() ? "no kind" : e.oddKind)
                      : text ? "the text '" + *text + "'"
                             : "a " + std::string(KindName(e.value.index()));
  Report("\"" + std::string(key) + "\" holds " + shown + ", which is not exactly " + asKind +
         "; the default is used, and the stored value is kept (in prefs_aside once a new value replaces it)");
}

template <class T>
T SettingsStore::Get(std::string_view key, T defaultValue, const char* kind) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (!it->second.odd)
    if (std::optional<T> v = As<T>(it->second.value)) return *v;
  ReportUnreadable(key, it->second, kind);
  return defaultValue;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  return Get<int>(key, defaultValue, "an int");
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  return Get<float>(key, defaultValue, "a float");
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return Get<std::string>(key, std::string(defaultValue), "a text");
}

bool SettingsStore::HasKey(std::string_view key) const {
  auto it = values_.find(key);
  return it != values_.end() && !it->second.odd;
}

void SettingsStore::SetInt(std::string_view key, int value) { Set(key, Value(value)); }
void SettingsStore::SetFloat(std::string_view key, float value) { Set(key, Value(value)); }
void SettingsStore::SetString(std::string_view key, std::string_view value) { Set(key, Value(std::string(value))); }

int SettingsStore::AddInt(std::string_view key, int delta, int start) {
  long long next = static_cast<long long>(GetInt(key, start)) + delta;
  int clamped = static_cast<int>(next > INT_MAX ? INT_MAX : next < INT_MIN ? INT_MIN : next);
  SetInt(key, clamped);
  return clamped;
}

void SettingsStore::Set(std::string_view key, Value value) {
  auto it = values_.find(key);
  // Setting what is already stored costs no disk write: the value is durable already.
  if (it != values_.end() && it->second.stored && !it->second.odd && it->second.value == value) return;
  if (reattach_ && !db_) TryReattach();
  it = values_.find(key);
  if (auto d = pendingDeletes_.find(key); d != pendingDeletes_.end()) pendingDeletes_.erase(d);
  Entry e;
  // What is on disk and would not read back as the new kind is kept, not overwritten.
  e.asideFirst =
      it != values_.end() &&
      (it->second.asideFirst || (it->second.stored && (it->second.odd || !ConvertsTo(it->second.value, value))));
  e.stored = Write(key, value, e.asideFirst);
  if (e.stored) e.asideFirst = false;
  e.value = std::move(value);
  if (it == values_.end())
    values_.emplace(std::string(key), std::move(e));
  else
    it->second = std::move(e);
  CountPending();
  if (pending_ > 0 && db_) RetryPending();
}

bool SettingsStore::Write(std::string_view key, const Value& value, bool keepOldAside) {
  if (!db_) return false;
  std::string problem;
  int rc = SQLITE_OK;
  if (keepOldAside) {
    if (!aside_) {
      if (!Exec(db_, "CREATE TABLE IF NOT EXISTS prefs_aside(key TEXT, kind TEXT, value, replaced_at TEXT)", problem,
                rc) ||
          sqlite3_prepare_v3(
              db_, "INSERT INTO prefs_aside SELECT key, kind, value, datetime('now') FROM prefs WHERE key = ?1", -1,
              SQLITE_PREPARE_PERSISTENT, &aside_, nullptr) != SQLITE_OK) {
        ReportWriteFailure(key);
        return false;
      }
    }
    if (!Exec(db_, "BEGIN IMMEDIATE", problem, rc)) {
      ReportWriteFailure(key);
      return false;
    }
    sqlite3_bind_text(aside_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    bool ok = sqlite3_step(aside_) == SQLITE_DONE;
    sqlite3_reset(aside_);
    sqlite3_clear_bindings(aside_);
    if (!ok) {
      ReportWriteFailure(key);
      return false;
    }
  }
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_text(upsert_, 2, KindName(value.index()), -1, SQLITE_STATIC);
  if (const int* i = std::get_if<int>(&value))
    sqlite3_bind_int64(upsert_, 3, *i);
  else if (const float* f = std::get_if<float>(&value))
    sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
  else {
    const std::string& s = std::get<std::string>(value);
    sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
  }
  // Autocommit: the statement is its own transaction, in the journal when step returns; the flush to the
  // device is asked for below.
  bool ok = sqlite3_step(upsert_) == SQLITE_DONE;
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  if (keepOldAside) {
    if (ok) ok = Exec(db_, "COMMIT", problem, rc);
    if (!ok) {
      ReportWriteFailure(key);
      return false;
    }
    Report("\"" + std::string(key) + "\" held a value that the new one does not keep; it is in prefs_aside of " +
           path_.string());
  }
  if (!ok) ReportWriteFailure(key);
  if (ok && syncer_) syncer_->Request();
  return ok;
}

bool SettingsStore::Remove(std::string_view key) {
  if (!db_) return false;
  sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  bool ok = sqlite3_step(remove_) == SQLITE_DONE;
  sqlite3_reset(remove_);
  sqlite3_clear_bindings(remove_);
  if (!ok) ReportWriteFailure(key);
  if (ok && syncer_) syncer_->Request();
  return ok;
}

void SettingsStore::DeleteKey(std::string_view key) {
  // The row goes even when it was not readable as any kind.
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  if (reattach_ && !db_) TryReattach();
  if (!path_.empty() && !Remove(key)) pendingDeletes_.emplace(key);
  CountPending();
  if (pending_ > 0 && db_) RetryPending();
}

void SettingsStore::TryReattach() {
  std::string problem;
  if (OpenFile(problem) != Attach::kOpen) return;
  reattach_ = false;
  Log::Info("settings: " + path_.string() + " can be written again");
}

void SettingsStore::RetryPending() {
  for (auto& [key, e] : values_) {
    if (e.stored) continue;
    if (!Write(key, e.value, e.asideFirst)) return CountPending();
    e.stored = true;
    e.asideFirst = false;
  }
  for (auto it = pendingDeletes_.begin(); it != pendingDeletes_.end();) {
    if (!Remove(*it)) return CountPending();
    it = pendingDeletes_.erase(it);
  }
  CountPending();
  if (writeFailureReported_ && pending_ == 0) Log::Info("settings: every value is on disk again");
}

void SettingsStore::CountPending() {
  pending_ = pendingDeletes_.size();
  for (auto& [key, e] : values_) pending_ += e.stored ? 0 : 1;
}

bool SettingsStore::Flush() {
  if (reattach_ && !db_) TryReattach();
  if (db_) RetryPending();
  return pending_ == 0;
}

void SettingsStore::ReportWriteFailure(std::string_view key) {
  int rc = sqlite3_extended_errcode(db_);
  std::string why = sqlite3_errmsg(db_);
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  if (!writeFailureReported_) {
    writeFailureReported_ = true;
    Report("cannot write \"" + std::string(key) + "\" to " + path_.string() + " (" + why +
           "); the values are kept in memory and written as soon as the file takes them");
  }
  // After a full disk or an I/O error a connection may not recover by itself: the next try opens afresh.
  int primary = rc & 0xff;
  if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED) {
    CloseFile();
    reattach_ = true;
  }
}

}  // namespace engine
