/*
 * Forwards each settings call to a single current store, which Open and Close replace. Callers
 * therefore never hold a store themselves, and the same calls work in memory or on a file.
 */
#include "engine/platform/Prefs.h"

#include <memory>

namespace engine {
namespace {

std::unique_ptr<SettingsStore>& Current() {
  // Made on first use, so a call during static initialization already finds a store.
  static std::unique_ptr<SettingsStore> store = SettingsStore::InMemory();
  return store;
}

}  // namespace

bool Prefs::Open(const std::filesystem::path& dataDir) {
  // The pointer is null from here until the assignment below, so nothing may call Store() in
  // between.
  Current().reset();  // the old file is closed before the new one opens (they may be the same file)
  Current() = SettingsStore::Open(dataDir);
  return Current()->persistent();
}

// The in-memory store is built first; the assignment then destroys the old one, whose destructor
// tries once more to write pending values.
void Prefs::Close() { Current() = SettingsStore::InMemory(); }

SettingsStore& Prefs::Store() { return *Current(); }

int Prefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
float Prefs::GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void Prefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
void Prefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
int Prefs::AddInt(std::string_view key, int delta, int start) { return Store().AddInt(key, delta, start); }
void Prefs::Save() { Store().Flush(); }

}  // namespace engine
