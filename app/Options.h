#pragma once
// Command-line options of the farshot executable.
#include <cstdint>
#include <string>
#include <vector>

namespace farshot {

struct AppOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::string dataDir;     // empty: the platform's default data folder
  std::string contentDir;  // empty: the content folder the build was made from
  uint64_t seed = 1;
  int frames = -1;  // -1: until quit, the script or the bot ends
  bool traceEvents = false;
  std::string script;
  bool bot = false;
  float botSkill = 1.0f;
  std::vector<std::string> adSettings;  // simulated advert SDK overrides, "key=value"
  int botLevels = 0;                    // --levels: a campaign of that many levels; 0: one level
  int width = 540;
  int height = 960;
};

// 0 when the options are good; 2 with a message in error otherwise.
int ParseOptions(int argc, const char* const* argv, AppOptions& out, std::string& error);
const char* UsageText();

}  // namespace farshot
