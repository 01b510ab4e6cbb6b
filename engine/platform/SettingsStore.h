#pragma once
// The persistent key-value store behind Prefs: one SQLite file, settings.db, in the data folder, holding
// one table prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value) where kind is "int", "float" or "string".
//
// Contracts:
// - Every Set/Delete is one transaction of its own, in the file before it returns whenever the file can
//   be written (a crash of the game loses nothing), and flushed to the device a moment later by a
//   thread of its own (FileSyncer), so that a write never holds up a frame (WAL journal,
//   synchronous=NORMAL; see SettingsStore.cpp).
// - Only a file SQLite itself calls damaged (not a database, or corrupt) is moved aside, as
//   settings.db.damaged-<n> (never overwriting an earlier copy); the store then starts from defaults.
// - Every other failure is passing and loses nothing: the file stays where it is, whatever can be read
//   from it is read, the values live in memory, and the writes that could not be made are made later
//   (at the next set, at Flush, at close) once the file takes them again. A busy file is waited for; a
//   full disk or a read-only file or folder keeps the values in memory. Each trouble is reported once.
// - Reading a key as another kind than it holds converts when the conversion is exact (the text "3" reads
//   as the int 3, the float 2.0 as the int 2); otherwise the default comes back and the key is reported
//   once. A stored value that a set would replace without it converting exactly to the new value's kind
//   is first copied to the table prefs_aside(key, kind, value, replaced_at), so it is never lost silently.
// - Keys and values are always bound as parameters, never spliced into SQL text.
//
// Does NOT: watch the file for changes made by another process (values are read once, at open), or
// store anything but ints, floats and strings.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class FileSyncer;

class SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.db";

  // Opens dataDir/settings.db, creating the folder and the file as needed.
  // A write waits up to busyWaitMs for another process that holds the file; after that it is kept in memory
  // and made later.
  static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& dataDir, int busyWaitMs = 5000);
  // A store that keeps its values for this run only.
  static std::unique_ptr<SettingsStore> InMemory();
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // reading
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;

  // writing: each call is in the file before it returns when the file can be written (see the top)
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  // Adds delta to the int at key (read as GetInt(key, start)), stopping at the ends of int; the new value.
  int AddInt(std::string_view key, int delta, int start = 0);
  // Tries again to write what an earlier failure left in memory only. True when nothing is left over.
  bool Flush();

  // where it lives
  bool persistent() const { return db_ != nullptr; }  // false: values are held in memory for now
  bool unwritten() const { return pending_ > 0; }     // some values are not on disk yet
  const std::filesystem::path& path() const { return path_; }
  // Where a damaged file found at open was moved, if one was.
  const std::optional<std::filesystem::path>& damagedCopy() const { return damagedCopy_; }

 private:
  using Value = std::variant<int, float, std::string>;
  struct Entry {
    Value value;
    bool stored = false;  // false while a failed write left it in memory only
    // A stored row whose value does not fit its kind: `value` holds its text, for messages.
    std::string oddKind;
    bool odd = false;
    bool asideFirst = false;  // the row on disk goes to prefs_aside before this value replaces it
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  enum class Attach { kOpen, kDamaged, kPassing };

  SettingsStore() = default;
  Attach OpenFile(std::string& problem);
  bool OpenReadOnly(std::string& problem);
  void LoadRows(sqlite3* db, int& rc);
  void CloseFile();
  void Set(std::string_view key, Value value);
  bool Write(std::string_view key, const Value& value, bool keepOldAside);
  void TryReattach();
  template <class T>
  T Get(std::string_view key, T defaultValue, const char* kind) const;
  bool Remove(std::string_view key);
  void RetryPending();
  void CountPending();
  void ReportWriteFailure(std::string_view key);
  void ReportUnreadable(std::string_view key, const Entry& e, const char* asKind) const;

  sqlite3* db_ = nullptr;
  std::unique_ptr<FileSyncer> syncer_;  // flushes the journal after each commit; made with db_
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* aside_ = nullptr;
  std::filesystem::path path_;
  std::optional<std::filesystem::path> damagedCopy_;
  std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> values_;
  std::unordered_set<std::string, KeyHash, std::equal_to<>> pendingDeletes_;
  size_t pending_ = 0;     // entries not stored plus deletes not made
  bool reattach_ = false;  // the file exists but could not be opened for writing: try again later
  bool writeFailureReported_ = false;
  int busyWaitMs_ = 5000;
  mutable std::unordered_set<std::string, KeyHash, std::equal_to<>> reportedKeys_;
};

}  // namespace engine
