// engine::SettingsStore, the values: reading them as a kind, setting them (each set one transaction, a
// value that would not survive the change of kind kept aside first), deleting, and writing again what
// a failure left in memory. The file's side is in SettingsStore.cpp.
#include <sqlite3.h>

#include <climits>
#include <optional>
#include <string>
#include <variant>

#include "engine/platform/FileSyncer.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/SettingsStoreDetail.h"

namespace engine {

using namespace settings_detail;

namespace {

// Gives the held value as T, or nothing when the conversion would change it. Only the
// specialisations below have a body, one for each kind the variant can hold.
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
  // Large ints may have no exact float: 16777216 converts, but 16777217 would round to 16777216
  // and so yields nothing.
  if (const int* i = std::get_if<int>(&v)) return FloatFromDouble(*i);
  // Text is parsed as a double, which must then survive narrowing to float: "0.5" gives 0.5, while
  // "0.1" gives nothing because its nearest double and nearest float differ.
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
  // Within one kind a new value is an ordinary update, so 3 replaced by 4 counts as no loss.
  if (from.index() == to.index()) return true;
  if (to.index() == 0) return As<int>(from).has_value();
  if (to.index() == 1) return As<float>(from).has_value();
  return As<std::string>(from).has_value();
}

}  // namespace

void SettingsStore::ReportUnreadable(std::string_view key, const Entry& e, const char* asKind) const {
  // One report per key, even if a later read asks for another kind. The set is mutable so that the
  // const getters can record it.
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
  // An odd entry holds its text for messages only, so no conversion is tried even when that text
  // would parse.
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

// An odd row counts as absent, matching the getters, which return the default for it. True does
// not promise that the value converts to the kind a caller wants.
bool SettingsStore::HasKey(std::string_view key) const {
  auto it = values_.find(key);
  return it != values_.end() && !it->second.odd;
}

void SettingsStore::SetInt(std::string_view key, int value) { Set(key, Value(value)); }
void SettingsStore::SetFloat(std::string_view key, float value) { Set(key, Value(value)); }
void SettingsStore::SetString(std::string_view key, std::string_view value) { Set(key, Value(std::string(value))); }

int SettingsStore::AddInt(std::string_view key, int delta, int start) {
  // Summed in long long so that nothing overflows before the clamp: INT_MAX - 2 plus 5 gives
  // INT_MAX. A key that is missing or not exactly an int counts from start.
  long long next = static_cast<long long>(GetInt(key, start)) + delta;
  int clamped = static_cast<int>(next > INT_MAX ? INT_MAX : next < INT_MIN ? INT_MIN : next);
  SetInt(key, clamped);
  return clamped;
}

void SettingsStore::Set(std::string_view key, Value value) {
  // Variant equality covers the kind too, so setting the int 3 over a stored text "3" is still
  // written.
  auto it = values_.find(key);
  // Setting what is already stored costs no disk write: the value is durable already.
  if (it != values_.end() && it->second.stored && !it->second.odd && it->second.value == value) return;
  if (reattach_ && !db_) TryReattach();
  it = values_.find(key);
  // The new value supersedes a delete still waiting. Left in the set, that delete would run after
  // the values in RetryPending and remove the row just written.
  if (auto d = pendingDeletes_.find(key); d != pendingDeletes_.end()) pendingDeletes_.erase(d);
  Entry e;
  // What is on disk and would not read back as the new kind is kept, not overwritten.
  e.asideFirst =
      it != values_.end() &&
      (it->second.asideFirst || (it->second.stored && (it->second.odd || !ConvertsTo(it->second.value, value))));
  e.stored = Write(key, value, e.asideFirst);
  // After a failed write the flag stays set, because the old row is still on disk: with "abc"
  // stored, a failed SetInt of 5 followed by SetInt of 6 still puts "abc" aside.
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
    // Prepared on first need and then reused. The table has to exist first, since SQLite cannot
    // prepare an insert into a missing table.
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
    // The copy to prefs_aside and the replacement share one transaction, so the old value is never
    // overwritten without its copy. IMMEDIATE takes the write lock here, before any row is
    // touched.
    if (!Exec(db_, "BEGIN IMMEDIATE", problem, rc)) {
      ReportWriteFailure(key);
      return false;
    }
    // SQLITE_STATIC makes no copy, so the key's bytes must stay alive until the bindings are
    // cleared. The length is passed because a string_view need not end in a null.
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
  // A stepped statement must be reset before it can be bound again; clearing also drops the
  // pointers into the caller's key and value.
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  if (keepOldAside) {
    // A failed upsert skips the commit, and ReportWriteFailure rolls back the open transaction,
    // taking the aside copy with it.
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

// Deleting a key that has no row also ends in SQLITE_DONE, so it counts as success and is not
// queued.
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
  // With no path there is no file to delete from, so nothing is queued.
  if (!path_.empty() && !Remove(key)) pendingDeletes_.emplace(key);
  CountPending();
  if (pending_ > 0 && db_) RetryPending();
}

void SettingsStore::RetryPending() {
  // Stops at the first failure. Entries already written are marked stored, so the next attempt
  // goes on with the rest.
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
  // Counted afresh rather than adjusted at each change: two waiting deletes and one unstored entry
  // give 3.
  pending_ = pendingDeletes_.size();
  for (auto& [key, e] : values_) pending_ += e.stored ? 0 : 1;
}

bool SettingsStore::Flush() {
  if (reattach_ && !db_) TryReattach();
  if (db_) RetryPending();
  return pending_ == 0;
}

void SettingsStore::ReportWriteFailure(std::string_view key) {
  // Needs an open db_, and must be called before any other use of the connection: the rollback
  // below would replace the error code and message.
  int rc = sqlite3_extended_errcode(db_);
  std::string why = sqlite3_errmsg(db_);
  // Autocommit is off only inside an explicit transaction. Left open, it would make the next BEGIN
  // fail.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  if (!writeFailureReported_) {
    writeFailureReported_ = true;
    Report("cannot write \"" + std::string(key) + "\" to " + path_.string() + " (" + why +
           "); the values are kept in memory and written as soon as the file takes them");
  }
  // After a full disk or an I/O error a connection may not recover by itself: the next try opens afresh.
  int primary = rc & 0xff;
  // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, gives 5,
  // SQLITE_BUSY. Busy or locked keeps the connection for the next try; other errors close it, so
  // callers return without using it or its statements again.
  if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED) {
    CloseFile();
    reattach_ = true;
  }
}

}  // namespace engine
