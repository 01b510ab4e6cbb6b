#pragma once
// The publisher kit's configuration (content/Resources/Kit/LumeConfig.json): ad unit identifiers (an
// empty text switches that format off), the interstitial interval, the banner and remove-adverts
// switches, the user identifier given to the ad SDK, the A/B samples and the interface languages.
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace Lumera::GameUtils {

class LumeConfig : public engine::Asset {
 public:
  std::string AndroidInterstitial;
  std::string AndroidRewarded;
  std::string AndroidBanner;
  float InterstitialInterval = 15.0f;  // seconds of scaled time between interstitials
  bool BannerDisplayOnInit = false;
  std::string InAppRemoveAds;
  bool InAppRemoveAdsCanRemoveInBanner = false;
  std::string deviceKey;
  std::vector<std::string> abSamples;      // the A/B samples a player may be drawn into ("" is control)
  std::vector<std::string> languageCodes;  // the interface languages the content ships
  std::vector<std::string> languageFlags;  // their flag pictures (sprite names), in the same order
};

}  // namespace Lumera::GameUtils
