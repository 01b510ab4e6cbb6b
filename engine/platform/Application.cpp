/*
 * Keeps no quit state of its own: both quit calls go to the engine, and the version is a
 * build-time macro.
 */
#include "engine/platform/Application.h"

#include "engine/core/Engine.h"

#ifndef FARSHOT_VERSION
#error "FARSHOT_VERSION is set by engine/platform/CMakeLists.txt"
#endif

namespace engine {

std::string_view Application::version() { return FARSHOT_VERSION; }

void Application::Quit() { Engine::Get().RequestQuit(); }

bool Application::quitRequested() { return Engine::Get().quitRequested(); }

}  // namespace engine
