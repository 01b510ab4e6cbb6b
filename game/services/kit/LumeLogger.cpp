/*
 * Passes warning text unchanged to the engine's log.
 */
#include "game/services/kit/LumeLogger.h"

#include "engine/core/Log.h"

namespace Lumera::GameUtils {

void LumeLogger::LogWarning(std::string_view text) { engine::Log::Warning(text); }

}  // namespace Lumera::GameUtils
