#include "engine/platform/Application.h"

#ifndef FARSHOT_VERSION
#error "FARSHOT_VERSION is set by engine/platform/CMakeLists.txt"
#endif

namespace engine {

std::string_view Application::version() { return FARSHOT_VERSION; }

}  // namespace engine
