// engine::SettingsStore, the file: opening it (and what is done with a damaged or unwritable one),
// reading its rows, closing it. Getting, setting and writing values are in SettingsStoreValues.cpp.
#include "engine/platform/SettingsStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileSyncer.h"
#include "engine/platform/SettingsStoreDetail.h"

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

using namespace settings_detail;

namespace {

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
void SettingsStore::TryReattach() {
  std::string problem;
  if (OpenFile(problem) != Attach::kOpen) return;
  reattach_ = false;
  Log::Info("settings: " + path_.string() + " can be written again");
}

}  // namespace engine
