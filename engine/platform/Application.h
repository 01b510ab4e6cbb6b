#pragma once
// The running application: its version, a request to quit, and requests to open web addresses.
//
// Does NOT: quit by itself (Quit asks the engine's frame loop to end the run after the current frame), or
// start any program: OpenURL only records the address, which the platform layer may show; no shell ever
// sees it.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Application {
 public:
  // The game's version, fixed at build time (FARSHOT_VERSION).
  static std::string_view version();

  // This engine has no editor: the game always runs as a player build.
  static constexpr bool isEditor() { return false; }

  // The same request as Engine::RequestQuit; Engine::Reset clears it.
  static void Quit();
  static bool quitRequested();

  static void OpenURL(std::string_view url) { openedURLs_.emplace_back(url); }
  // Every address asked for so far, oldest first.
  static const std::vector<std::string>& openedURLs() { return openedURLs_; }

  // Forgets the addresses asked for (tests and a fresh run).
  static void Reset() { openedURLs_.clear(); }

 private:
  static inline std::vector<std::string> openedURLs_;
};

}  // namespace engine
