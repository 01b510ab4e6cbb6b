#pragma once
// The publisher kit's logger: warnings of the kit's managers, through the engine's log.
#include <string_view>

namespace Lumera::GameUtils {

class LumeLogger {
 public:
  static void LogWarning(std::string_view text);
};

}  // namespace Lumera::GameUtils
