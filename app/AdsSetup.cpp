#include "app/AdsSetup.h"

#include <cstdio>

#include "engine/ads/SimulatedMediationSdk.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/services/kit/AdsManager.h"
#include "game/services/kit/LumeManager.h"

namespace farshot {

AdsSetup::~AdsSetup() { Uninstall(); }

bool AdsSetup::CheckOverrides(const std::vector<std::string>& overrides, std::string& error) {
  engine::SimulatedSdkSettings s;
  for (const std::string& o : overrides)
    if (!s.Apply(o, error)) return false;
  return true;
}

bool AdsSetup::Install(const std::string& contentDir, const std::vector<std::string>& overrides,
                       const std::filesystem::path& dataDir, bool trace, std::string& error) {
  engine::SimulatedSdkSettings settings;
  if (!settings.LoadFile(contentDir + "/Ads/simulated_sdk.json", error)) return false;
  for (const std::string& o : overrides)
    if (!settings.Apply(o, error)) return false;
  sdk_ = std::make_shared<engine::SimulatedMediationSdk>(settings);
  engine::Engine::Get().AddSystem(sdk_.get());
  engine::MediationSdk::Set(sdk_);
  Lumera::GameUtils::LumeManager::SetDataFolder(dataDir);
  if (trace)
    Lumera::GameUtils::AdsManager::SetTrace([](const char* format, const char* step) {
      std::printf("F%d ad %s %s\n", engine::Time::frameCount(), format, step);
      std::fflush(stdout);
    });
  return true;
}

void AdsSetup::Uninstall() {
  Lumera::GameUtils::AdsManager::SetTrace(nullptr);
  if (!sdk_) return;
  engine::Engine::Get().RemoveSystem(sdk_.get());
  engine::MediationSdk::Set(nullptr);
  sdk_.reset();
}

}  // namespace farshot
