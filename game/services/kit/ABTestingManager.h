#pragma once
// The kit's A/B tests: the player's sample is drawn once, on first use, from the samples the kit
// configuration names (each equally likely; "" is the control sample), and kept in the settings
// store under "Lume_ABSample" for every later run.
#include <string>
#include <vector>

namespace Lumera::GameUtils {

class ABTestingManager {
 public:
  // The samples to draw from; an empty list means every player is in the control sample.
  std::vector<std::string> samples;

  // The player's sample name ("" for the control sample).
  std::string GetPlayerSample();
  bool IsPlayerSample(const std::string& name);
};

}  // namespace Lumera::GameUtils
