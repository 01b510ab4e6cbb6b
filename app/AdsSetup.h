#pragma once
// The advert side of the executable: the simulated mediation SDK's settings from the content's file
// (content/Ads/simulated_sdk.json) and the command line's overrides (the runtime makes the SDK from
// them), the analytics folder handed to the kit, and the ad trace lines ("F<frame> ad <format> <step>")
// when the run traces events.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ads/SimulatedSdkSettings.h"

namespace farshot {

class AdsSetup {
 public:
  AdsSetup() = default;
  ~AdsSetup();
  AdsSetup(const AdsSetup&) = delete;
  AdsSetup& operator=(const AdsSetup&) = delete;

  // False with a message when an override names no setting or does not fit it (a bad argument).
  static bool CheckOverrides(const std::vector<std::string>& overrides, std::string& error);
  // The SDK's settings: the content's file, then the overrides. False with a message for a broken file.
  static bool LoadSettings(const std::string& contentDir, const std::vector<std::string>& overrides,
                           engine::SimulatedSdkSettings& out, std::string& error);
  // Hands the kit its analytics folder and, with trace, prints the ad steps.
  void Install(const std::filesystem::path& dataDir, bool trace);
  void Uninstall();
};

}  // namespace farshot
