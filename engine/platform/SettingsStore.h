#pragma once
// The persistent key-value store behind Prefs: one SQLite file, settings.db, in the data folder, holding
// one table prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value) where kind is "int", "float" or "string".
//
// Contracts:
// - Every Set/Delete is one transaction of its own and is on disk before it returns (WAL journal,
//   synchronous=FULL; see SettingsStore.cpp for why FULL).
// - Reading a key stored with another kind gives the default; so does a row the store cannot read.
// - Keys and values are always bound as parameters, never spliced into SQL text.
// - Opening never fails the game: a damaged or unusable file (not a database, a wrong schema, a read-only
//   file, a directory in its place...) is moved aside as settings.db.damaged-<n> (never overwriting an earlier
//   copy), reported once through the log, and the store starts from defaults in a fresh file. If no file can
//   be used at all, the store runs in memory for this run and says so once.
// - A write that fails later (disk full...) is reported once; the value still holds for this run.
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
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.db";

  // Opens dataDir/settings.db, creating the folder and the file as needed.
  static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& dataDir);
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

  // writing: each call is durable before it returns
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);

  // where it lives
  bool persistent() const { return db_ != nullptr; }  // false: values last for this run only
  const std::filesystem::path& path() const { return path_; }
  // Where a damaged file found at open was moved, if one was.
  const std::optional<std::filesystem::path>& damagedCopy() const { return damagedCopy_; }

 private:
  using Value = std::variant<int, float, std::string>;
  struct Entry {
    Value value;
    bool stored = false;  // false while a failed write left it in memory only
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  SettingsStore() = default;
  bool OpenFile(const std::filesystem::path& file, std::string& problem);
  void CloseFile();
  void Set(std::string_view key, Value value);
  bool Write(std::string_view key, const Value& value);
  void ReportWriteFailure(std::string_view key);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  std::filesystem::path path_;
  std::optional<std::filesystem::path> damagedCopy_;
  std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> values_;
  bool writeFailureReported_ = false;
};

}  // namespace engine
