#include "engine/platform/SettingsStore.h"

#include <sqlite3.h>

#include <system_error>
#include <vector>

#include "engine/core/Log.h"

// Durability: the journal is WAL with synchronous=FULL. With WAL, NORMAL already survives a process crash
// (a SIGKILL loses nothing: the commit is in the WAL file, in the kernel's page cache), but it can lose the
// last commits when the device itself loses power before the WAL is synced; FULL syncs the WAL at every
// commit, so a committed set survives power loss too. On a phone, power loss is the ordinary way to die (a
// flat battery, a hard reset), and what is lost would be wallet and progress. The cost is one fsync per
// set, and the game sets a handful of keys per level, never per frame, so FULL is the right trade.

namespace engine {
namespace {

// Reported as errors: a shipped game that logs nothing else still tells that progress was set aside.
void Report(const std::string& msg) { Log::Error("settings: " + msg); }

const char* KindName(int index) {
  static const char* const names[] = {"int", "float", "string"};
  return names[index];
}

// One statement run to completion; false (with the error in `problem`) if it failed.
bool Exec(sqlite3* db, const char* sql, std::string& problem) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
  problem = err ? err : sqlite3_errmsg(db);
  sqlite3_free(err);
  return false;
}

// The first column of every row of a query, as text.
bool QueryTexts(sqlite3* db, const char* sql, std::vector<std::string>& out, std::string& problem) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
    problem = sqlite3_errmsg(db);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st, 0);
    out.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
  }
  if (rc != SQLITE_DONE) problem = sqlite3_errmsg(db);
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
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

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::InMemory() { return std::unique_ptr<SettingsStore>(new SettingsStore()); }

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& dataDir) {
  std::unique_ptr<SettingsStore> store(new SettingsStore());
  std::filesystem::path file = dataDir / kFileName;
  store->path_ = file;

  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec && !std::filesystem::is_directory(dataDir)) {
    Report("cannot create the data folder " + dataDir.string() + " (" + ec.message() +
           "); settings are kept in memory for this run");
    return store;
  }

  std::string problem;
  if (store->OpenFile(file, problem)) return store;

  // Damaged or unusable: keep the copy aside and start afresh.
  std::filesystem::path movedTo;
  std::string moveProblem;
  if (!MoveAside(file, movedTo, moveProblem)) {
    Report(file.string() + " cannot be used (" + problem + ") nor moved aside (" + moveProblem +
           "); settings are kept in memory for this run");
    return store;
  }
  store->damagedCopy_ = movedTo;
  std::string freshProblem;
  if (!store->OpenFile(file, freshProblem)) {
    Report(file.string() + " cannot be used (" + problem + "); it was moved to " + movedTo.string() +
           ", but a new file cannot be made either (" + freshProblem + "); settings are kept in memory for this run");
    return store;
  }
  Report(file.string() + " cannot be used (" + problem + "); it was moved to " + movedTo.string() +
         " and settings start from their defaults");
  return store;
}

bool SettingsStore::OpenFile(const std::filesystem::path& file, std::string& problem) {
  values_.clear();
  int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](std::string why) {
    problem = std::move(why);
    CloseFile();
    return false;
  };
  if (rc != SQLITE_OK) return fail(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 2000);
  // A file we may not write would lose every set of this run: treat it like a damaged one.
  if (sqlite3_db_readonly(db_, "main") == 1) return fail("the file is read-only");

  // Read-only checks first, so that a file which is not ours is left exactly as it was found.
  std::vector<std::string> rows;
  if (!QueryTexts(db_, "PRAGMA quick_check", rows, problem)) return fail(problem);
  if (rows.empty() || rows[0] != "ok") return fail("integrity check: " + (rows.empty() ? "" : rows[0]));
  std::vector<std::string> tables;
  if (!QueryTexts(db_, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", tables,
                  problem))
    return fail(problem);
  bool hasPrefs = false;
  for (const std::string& t : tables) hasPrefs = hasPrefs || t == "prefs";
  if (!hasPrefs && !tables.empty()) return fail("the file holds other tables and no prefs table");
  if (hasPrefs && !PrefsTableFits(db_, problem)) return fail(problem);

  std::vector<std::string> mode;
  if (!QueryTexts(db_, "PRAGMA journal_mode = WAL", mode, problem)) return fail(problem);
  if (mode.empty() || mode[0] != "wal") return fail("the write-ahead journal cannot be enabled");
  if (!Exec(db_, "PRAGMA synchronous = FULL", problem)) return fail(problem);
  if (!hasPrefs && !Exec(db_, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)", problem))
    return fail(problem);

  // Every value is read once, here; a row whose kind and value do not agree is left alone and unread.
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &st, nullptr) != SQLITE_OK)
    return fail(sqlite3_errmsg(db_));
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (sqlite3_column_type(st, 0) != SQLITE_TEXT || sqlite3_column_type(st, 1) != SQLITE_TEXT) continue;
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    std::string_view kind(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    int type = sqlite3_column_type(st, 2);
    if (kind == "int" && type == SQLITE_INTEGER) {
      sqlite3_int64 v = sqlite3_column_int64(st, 2);
      if (v >= INT32_MIN && v <= INT32_MAX) values_[key] = Entry{Value(static_cast<int>(v)), true};
    } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
      values_[key] = Entry{Value(static_cast<float>(sqlite3_column_double(st, 2))), true};
    } else if (kind == "string" && type == SQLITE_TEXT) {
      values_[key] = Entry{Value(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                                             static_cast<size_t>(sqlite3_column_bytes(st, 2)))),
                           true};
    }
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return fail(sqlite3_errmsg(db_));

  const char* upsert =
      "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
  if (sqlite3_prepare_v3(db_, upsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &remove_, nullptr) !=
          SQLITE_OK)
    return fail(sqlite3_errmsg(db_));
  return true;
}

void SettingsStore::CloseFile() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  upsert_ = remove_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  values_.clear();
}

SettingsStore::~SettingsStore() {
  // The values are already on disk; closing checkpoints the log into the file.
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  if (db_) sqlite3_close_v2(db_);
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second.value);
  return v ? *v : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second.value);
  return v ? *v : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const std::string* v = std::get_if<std::string>(&it->second.value);
  return v ? *v : std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::SetInt(std::string_view key, int value) { Set(key, Value(value)); }
void SettingsStore::SetFloat(std::string_view key, float value) { Set(key, Value(value)); }
void SettingsStore::SetString(std::string_view key, std::string_view value) { Set(key, Value(std::string(value))); }

void SettingsStore::Set(std::string_view key, Value value) {
  auto it = values_.find(key);
  // Setting what is already stored costs no disk write: the value is durable already.
  if (it != values_.end() && it->second.stored && it->second.value == value) return;
  bool stored = Write(key, value);
  if (it == values_.end())
    values_.emplace(std::string(key), Entry{std::move(value), stored});
  else
    it->second = Entry{std::move(value), stored};
}

bool SettingsStore::Write(std::string_view key, const Value& value) {
  if (!db_) return false;
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_text(upsert_, 2, KindName(static_cast<int>(value.index())), -1, SQLITE_STATIC);
  if (const int* i = std::get_if<int>(&value))
    sqlite3_bind_int64(upsert_, 3, *i);
  else if (const float* f = std::get_if<float>(&value))
    sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
  else {
    const std::string& s = std::get<std::string>(value);
    sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
  }
  // Autocommit: the statement is its own transaction, synced to disk when step returns.
  bool ok = sqlite3_step(upsert_) == SQLITE_DONE;
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  if (!ok) ReportWriteFailure(key);
  return ok;
}

void SettingsStore::DeleteKey(std::string_view key) {
  // The row goes even when it was not readable as any kind.
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  if (!db_) return;
  sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  bool ok = sqlite3_step(remove_) == SQLITE_DONE;
  sqlite3_reset(remove_);
  sqlite3_clear_bindings(remove_);
  if (!ok) ReportWriteFailure(key);
}

void SettingsStore::ReportWriteFailure(std::string_view key) {
  if (writeFailureReported_) return;
  writeFailureReported_ = true;
  Report("cannot write \"" + std::string(key) + "\" to " + path_.string() + " (" + sqlite3_errmsg(db_) +
         "); changes hold for this run only");
}

}  // namespace engine
