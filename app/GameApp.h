#pragma once
// The game's run: set-up of the engine layers, the content and the store, the frame loop (the fixed
// 1/60 s clock headless, the real clock in a window), and the development tools (trace, script, bot).
#include <chrono>
#include <memory>
#include <string>

#include "app/AdsSetup.h"
#include "app/Options.h"
#include "tools/ScriptRunner.h"

namespace engine {
class Runtime;
}

namespace farshot {

// The content a run uses: `option` (--content-dir) when given; else the content installed beside the
// executable (<prefix>/bin/farshot reads <prefix>/share/farshot); else the content folder the build was
// made from. False with the reason in error when none holds a scene list.
bool FindContent(const std::string& option, std::string& content, std::string& error);

class GameApp {
 public:
  explicit GameApp(AppOptions options);
  ~GameApp();

  // Prepares everything; false (with a message) when the run cannot start. The exit status for a
  // failure is in exitCode().
  bool Init(std::string& error);
  // Runs frames until the end; returns the exit status.
  int Run();
  int exitCode() const { return exitCode_; }

  // One frame (used by Run and by tests that drive the game frame by frame).
  bool StepFrame(std::string& error);
  bool ended() const { return ended_; }

 private:
  void RegisterScriptCommands();
  void InstallTrace();

  AppOptions o_;
  ScriptRunner script_;
  AdsSetup ads_;
  bool hasScript_ = false;
  bool ended_ = false;
  int exitCode_ = 0;
  int frame_ = 0;
  std::chrono::steady_clock::time_point lastFrame_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<class Bot> bot_;
  int framesAfterBot_ = 0;
};

}  // namespace farshot
