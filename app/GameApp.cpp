#include "app/GameApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Runtime.h"
#include "game/GameTypes.h"
#include "game/core/EventManager.h"
#include "tools/Bot.h"
#include "tools/SceneDump.h"

namespace farshot {

GameApp::GameApp(AppOptions options) : o_(std::move(options)) {}

GameApp::~GameApp() {
  bot_.reset();
  engine::Engine::Get().Quit();
  ads_.Uninstall();
  runtime_.reset();
  EventManager::SetTrace(nullptr);
  engine::Prefs::Close();
}

void GameApp::InstallTrace() {
  if (!o_.traceEvents) return;
  EventManager::SetTrace([](std::string_view name, const std::string& payload) {
    std::printf("F%d event %.*s%s%s\n", engine::Time::frameCount(), static_cast<int>(name.size()), name.data(),
                payload.empty() ? "" : " ", payload.c_str());
    std::fflush(stdout);
  });
  engine::SceneManager::AddLoadListener([](int index, const std::string& name) {
    std::printf("F%d scene %d %s\n", engine::Time::frameCount(), index, name.c_str());
    std::fflush(stdout);
  });
}

void GameApp::RegisterScriptCommands() {
  using C = ScriptRunner::Command;
  // The payload is the rest of the line (a text payload may hold spaces).
  auto payloadOf = [](const C& c) {
    std::string p;
    for (size_t i = 1; i < c.args.size(); ++i) p += (i > 1 ? " " : "") + c.args[i];
    return p;
  };
  script_.Register(
      "raise",
      [payloadOf](const C& c) -> std::string {
        if (c.args.empty()) return "takes an event name and its payload, if any";
        std::string err;
        return EventManager::CheckRaiseByName(c.args[0], payloadOf(c), err) ? std::string() : err;
      },
      [payloadOf](const C& c, std::string& err) { return EventManager::RaiseByName(c.args[0], payloadOf(c), err); });
  script_.Register("dump", ScriptRunner::Words(1, 1),
                   [](const C& c, std::string& err) { return DumpScene(c.args[0], err); });
  script_.Register("quit", ScriptRunner::Words(0, 0), [this](const C&, std::string&) {
    ended_ = true;
    return true;
  });
  // Scripted touches enter where SDL's do, so they take the same path to the game.
  auto xy = [](const C& c) { return engine::Vec2(std::stof(c.args[0]), std::stof(c.args[1])); };
  script_.Register("press", ScriptRunner::TwoNumbers(), [xy](const C& c, std::string&) {
    engine::InputSystem::QueuePress(xy(c).x, xy(c).y);
    return true;
  });
  script_.Register("move", ScriptRunner::TwoNumbers(), [xy](const C& c, std::string&) {
    engine::InputSystem::QueueMove(xy(c).x, xy(c).y);
    return true;
  });
  script_.Register("release", ScriptRunner::TwoNumbers(), [xy](const C& c, std::string&) {
    engine::InputSystem::QueueRelease(xy(c).x, xy(c).y);
    return true;
  });
  script_.Register("key", ScriptRunner::Words(1, 1), [](const C& c, std::string&) {
    engine::InputSystem::QueueKey(c.args[0]);
    return true;
  });
  script_.Register("screenshot", ScriptRunner::Words(1, 1), [this](const C& c, std::string& err) {
    if (!engine::RenderSystem::Get()->drawing()) {
      err = "nothing is drawn in this run (use SDL_VIDEODRIVER=offscreen for headless screenshots)";
      return false;
    }
    engine::RenderSystem::Get()->RequestScreenshot(c.args[0], [this](bool ok, const std::string& why) {
      if (!ok) {
        std::fprintf(stderr, "farshot: screenshot: %s\n", why.c_str());
        exitCode_ = 1;
        ended_ = true;
      }
    });
    return true;
  });
}

bool GameApp::Init(std::string& error) {
  std::string content = o_.contentDir.empty() ? std::string(FARSHOT_DEFAULT_CONTENT_DIR) : o_.contentDir;
  if (!std::filesystem::is_directory(content)) {
    error = "the content folder " + content + " does not exist";
    exitCode_ = 1;
    return false;
  }
  if (!AdsSetup::CheckOverrides(o_.adSettings, error)) {
    exitCode_ = 2;
    return false;
  }
  engine::SimulatedSdkSettings ads;
  if (!AdsSetup::LoadSettings(content, o_.adSettings, ads, error)) {
    exitCode_ = 1;
    return false;
  }
  engine::RuntimeDesc desc;
  desc.ads = ads;
  desc.headless = o_.headless;
  desc.width = o_.width;
  desc.height = o_.height;
  desc.contentDir = content;
  runtime_ = std::make_unique<engine::Runtime>(desc);
  RegisterGameTypes();
  engine::Random::Seed(o_.seed);

  std::filesystem::path data = o_.dataDir.empty() ? engine::DataDir::Default() : std::filesystem::path(o_.dataDir);
  engine::Prefs::Open(data);  // a damaged store is kept aside and reported; play goes on from defaults
  ads_.Install(data, o_.traceEvents);

  if (!engine::SceneManager::LoadSceneList(content)) {
    error = "cannot read the scene list in " + content;
    exitCode_ = 1;
    return false;
  }
  RegisterScriptCommands();
  if (!o_.script.empty()) {
    if (!script_.Load(o_.script, error)) {
      exitCode_ = 2;
      return false;
    }
    hasScript_ = true;
  }
  InstallTrace();
  if (o_.bot) bot_ = std::make_unique<Bot>(o_.botSkill, o_.botLevels);
  engine::SceneManager::LoadSceneAsync(0);  // the intro scene, with the level sequencer
  return true;
}

bool GameApp::StepFrame(std::string& error) {
  constexpr double kFrame = 1.0 / 60.0;
  if (hasScript_ && !script_.RunDue(engine::Time::realtimeSinceStartup(), error)) {
    exitCode_ = 1;
    ended_ = true;
    return false;
  }
  if (ended_) return true;
  if (bot_) {
    bot_->Tick();
    // A bot run ends half a second after it has left its last result screen.
    if (bot_->campaignDone() && ++framesAfterBot_ > 30 && o_.frames < 0) ended_ = true;
  }
  double dt = kFrame;
  engine::Window* window = engine::RenderSystem::Get()->window();
  if (!o_.headless && window && !window->headless()) {
    // A real display: the real clock. While minimised the game stands still and is silent.
    auto now = std::chrono::steady_clock::now();
    dt = frame_ == 0 ? kFrame : std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    if (window->minimised()) {
      engine::AudioListener::setPaused(true);
      engine::InputSystem::PumpSdlEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      lastFrame_ = std::chrono::steady_clock::now();
      return true;
    }
    engine::AudioListener::setPaused(false);
    if (window->closeRequested()) ended_ = true;
  }
  engine::Engine::Get().Step(dt);
  if (engine::Input::GetKeyDown("F12") && engine::RenderSystem::Get()->drawing())
    engine::RenderSystem::Get()->RequestScreenshot("farshot-" + std::to_string(engine::Time::frameCount()) + ".png");
  ++frame_;
  if (o_.frames >= 0 && frame_ >= o_.frames) ended_ = true;
  if (hasScript_ && script_.finished() && o_.frames < 0 && !o_.bot) ended_ = true;
  if (engine::Engine::Get().quitRequested()) ended_ = true;
  return true;
}

int GameApp::Run() {
  std::string error;
  while (!ended_) {
    if (!StepFrame(error)) {
      std::fprintf(stderr, "farshot: %s\n", error.c_str());
      return exitCode_;
    }
  }
  return exitCode_;
}

}  // namespace farshot
