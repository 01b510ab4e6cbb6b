/*
 * Sets up the single live kit manager. Awake claims s_current, copies the configuration and hands
 * its values to the sub-managers; OnDestroy gives the claim up and closes analytics. SetDataFolder
 * has to run before Awake, which reads the folder once.
 */
#include "game/services/kit/LumeManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/services/kit/BaseManager.h"

namespace Lumera::GameUtils {
namespace {
engine::Ref<LumeManager> s_current;
std::filesystem::path s_dataFolder;
}  // namespace

LumeManager* LumeManager::Current() { return s_current.get(); }
void LumeManager::SetDataFolder(std::filesystem::path folder) { s_dataFolder = std::move(folder); }

void LumeManager::Awake() {
  // One kit per run: a second one (the intro loaded again) gives way to the first.
  if (s_current && s_current.get() != this) {
    // Tells OnDestroy to leave early, since this object claimed nothing and opened nothing.
    duplicate_ = true;
    engine::GameObject::Destroy(&gameObject());
    return;
  }
  s_current = engine::Ref<LumeManager>(this);
  gameObject().DontDestroyOnLoad();
  if (lumeConfigAsset)
    config_ = *lumeConfigAsset;
  else
    engine::Log::Warning("kit: no configuration asset; adverts stay off");
  abTestingManager.samples = config_.abSamples;
  localizationManager.languages.clear();
  // Codes and flags pair up by index. With 3 codes and 2 flags the third language gets an empty
  // flag name instead of a read past the end.
  for (size_t i = 0; i < config_.languageCodes.size(); ++i)
    localizationManager.languages.push_back(
        {config_.languageCodes[i], i < config_.languageFlags.size() ? config_.languageFlags[i] : std::string()});
  if (!s_dataFolder.empty()) analyticsManager.Open(s_dataFolder / "analytics.db");
}

void LumeManager::OnDestroy() {
  if (duplicate_) return;
  if (s_current.get() == this) s_current.reset();
  if (BaseManager::LUMEMANAGER() == this) BaseManager::ForgetLumeManager();
  analyticsManager.Close();
}

}  // namespace Lumera::GameUtils
