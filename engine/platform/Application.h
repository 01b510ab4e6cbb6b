#pragma once
// The running application: its version, a request to quit, and requests to open web addresses.
//
// Does NOT: quit by itself (the frame loop reads quitRequested() and ends the run), or start any program:
// OpenURL only records the address, which the platform layer may show; no shell ever sees it.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Application {
 public:
  // The game's version, fixed at build time (FARSHOT_VERSION).
  static std::string_view version();

  static void Quit() { quitRequested_ = true; }
  static bool quitRequested() { return quitRequested_; }

  static void OpenURL(std::string_view url) { openedURLs_.emplace_back(url); }
  // Every address asked for so far, oldest first.
  static const std::vector<std::string>& openedURLs() { return openedURLs_; }

  // Back to the state at start (tests and a fresh engine).
  static void Reset() {
    quitRequested_ = false;
    openedURLs_.clear();
  }

 private:
  static inline bool quitRequested_ = false;
  static inline std::vector<std::string> openedURLs_;
};

}  // namespace engine
