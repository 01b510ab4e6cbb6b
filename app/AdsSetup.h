#pragma once
// The advert side of the executable: the simulated mediation SDK made from the content's settings file
// (content/Ads/simulated_sdk.json) and the command line's overrides, installed for the run and joined
// to the frame loop; the build's SDK key and privacy address handed to the kit's ad service; the ad
// trace lines ("F<frame> ad <format> <step>") when the run traces events.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SimulatedMediationSdk;
}

namespace farshot {

class AdsSetup {
 public:
  AdsSetup() = default;
  ~AdsSetup();
  AdsSetup(const AdsSetup&) = delete;
  AdsSetup& operator=(const AdsSetup&) = delete;

  // False with a message when an override names no setting or does not fit it (a bad argument).
  static bool CheckOverrides(const std::vector<std::string>& overrides, std::string& error);
  // False with a message for a broken settings file or a bad override.
  bool Install(const std::string& contentDir, const std::vector<std::string>& overrides,
               const std::filesystem::path& dataDir, bool trace, std::string& error);
  void Uninstall();

 private:
  std::shared_ptr<engine::SimulatedMediationSdk> sdk_;
};

}  // namespace farshot
