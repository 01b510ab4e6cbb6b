/*
 * Prepares the simulated advert SDK's settings and connects the advert kit to a run. The two
 * static functions apply overrides through the same Apply call, while Install and Uninstall set
 * and clear state held by the kit's managers rather than by this object.
 */
#include "app/AdsSetup.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "game/services/kit/AdsManager.h"
#include "game/services/kit/LumeManager.h"

namespace farshot {

AdsSetup::~AdsSetup() { Uninstall(); }

bool AdsSetup::CheckOverrides(const std::vector<std::string>& overrides, std::string& error) {
  // A scratch object: the overrides are applied to it only to find a bad one, before the settings
  // file is read.
  engine::SimulatedSdkSettings s;
  for (const std::string& o : overrides)
    if (!s.Apply(o, error)) return false;
  return true;
}

bool AdsSetup::LoadSettings(const std::string& contentDir, const std::vector<std::string>& overrides,
                            engine::SimulatedSdkSettings& out, std::string& error) {
  if (!out.LoadFile(contentDir + "/Ads/simulated_sdk.json", error)) return false;
  // Applied after the file and in order, so an override replaces the file's value.
  for (const std::string& o : overrides)
    if (!out.Apply(o, error)) return false;
  return true;
}

void AdsSetup::Install(const std::filesystem::path& dataDir, bool trace) {
  Lumera::GameUtils::LumeManager::SetDataFolder(dataDir);
  if (trace)
    Lumera::GameUtils::AdsManager::SetTrace([](const char* format, const char* step) {
      std::printf("F%d ad %s %s\n", engine::Time::frameCount(), format, step);
      std::fflush(stdout);
    });
}

void AdsSetup::Uninstall() {
  // GameApp's destructor calls this and the member's own destructor calls it again, so it must
  // stay repeatable.
  Lumera::GameUtils::AdsManager::SetTrace(nullptr);
  Lumera::GameUtils::LumeManager::SetDataFolder({});
}

}  // namespace farshot
