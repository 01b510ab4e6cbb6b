#pragma once
// Where the game keeps what it writes (the settings store): $XDG_DATA_HOME/farshot, or
// ~/.local/share/farshot when XDG_DATA_HOME is unset, empty or not absolute.
#include <filesystem>

namespace engine {

class DataDir {
 public:
  // The default folder, created if missing. When neither XDG_DATA_HOME nor HOME gives a usable place, the
  // folder "farshot-data" under the current directory.
  static std::filesystem::path Default();
  // Creates `dir` (and its parents) if missing; true if it is a folder afterwards.
  static bool Ensure(const std::filesystem::path& dir);
};

}  // namespace engine
