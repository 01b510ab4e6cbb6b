#pragma once
// How the simulated mediation SDK behaves: how slow it is, which loads and displays fail, whether the
// consent dialog applies, what its house adverts look like. Read from a data file of the content
// (content/Ads/simulated_sdk.json) and overridable one key at a time ("loadLatency=0.5"), so that tests
// and the command line reach every path.
//
// Counts of failures apply per format: "loadFailures": 2 makes the first two loads of each full-screen
// format fail (then they succeed); "noFill" makes every load fail with no fill.
#include <string>
#include <string_view>

namespace engine {

struct SimulatedSdkSettings {
  float initLatency = 0.3f;    // seconds of real time from Initialize to the initialised callback
  float loadLatency = 1.0f;    // seconds of real time from a load to its loaded (or failed) callback
  int loadFailures = 0;        // the first N loads of each full-screen format fail (network error)
  int displayFailures = 0;     // the first N shows of each full-screen format fail
  bool noFill = false;         // every load fails with no fill
  int consentDialogState = 2;  // 0 unknown, 1 the consent dialog applies, 2 it does not
  std::string countryCode = "DE";
  float closeDelay = 3.0f;     // seconds before a full-screen advert's close button appears
  float rewardSeconds = 5.0f;  // seconds a rewarded advert must stay up to earn its reward
  double interstitialRevenue = 0.012;
  double rewardedRevenue = 0.025;
  double bannerRevenue = 0.0008;
  std::string networkName = "House";
  // Prefabs of the house adverts and the debugger (resource paths); see HouseAdView for the names
  // the views look for inside them.
  std::string interstitialPrefab = "Prefabs/Ads/HouseInterstitial";
  std::string rewardedPrefab = "Prefabs/Ads/HouseRewarded";
  std::string bannerPrefab = "Prefabs/Ads/HouseBanner";
  std::string debuggerPrefab = "Prefabs/Ads/MediationDebugger";

  // Reads a settings file; keys it does not hold keep their values. False (with a message naming
  // the file and the key) on a missing or broken file or a value of the wrong kind; the settings
  // are then left as they were.
  bool LoadFile(const std::string& path, std::string& error);
  // One "key=value" override. False (with a message) for an unknown key or a value that does not
  // fit it.
  bool Apply(std::string_view assignment, std::string& error);
};

}  // namespace engine
