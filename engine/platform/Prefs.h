#pragma once
// The game's settings: a static facade over one open SettingsStore.
// Before Open (and after Close) it works in memory, so code that runs early or in tests never needs a file.
// Open loads the file and replaces whatever was set in memory before: stored progress always wins.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/SettingsStore.h"

namespace engine {

class Prefs {
 public:
  // Opens dataDir/settings.db (see SettingsStore::Open). True if the values are kept on disk.
  static bool Open(const std::filesystem::path& dataDir);
  // Back to an empty in-memory store; the file keeps every value that was set.
  static void Close();

  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static bool HasKey(std::string_view key);

  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteKey(std::string_view key);
  // Adds delta to a counter, stopping at the ends of int; the new value.
  static int AddInt(std::string_view key, int delta, int start = 0);
  // Every set is already on disk when it returns unless the file could not take it (busy, full, read-only);
  // this tries those writes again.
  static void Save();

  // The store underneath, valid until the next Open or Close.
  static SettingsStore& Store();
};

}  // namespace engine
