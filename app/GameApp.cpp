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
  // The same conversion the check made: a line that passed the check cannot fail here.
  auto xy = [](const C& c) {
    engine::Vec2 p;
    ScriptRunner::Number(c.args[0], p.x);
    ScriptRunner::Number(c.args[1], p.y);
    return p;
  };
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

namespace {
// A path as shown in a message: a very long one is cut.
std::string Shown(const std::string& path) {
  constexpr size_t kMax = 120;
  return path.size() <= kMax ? path : path.substr(0, kMax) + "... (" + std::to_string(path.size()) + " characters)";
}

// Is dir a folder holding the game's content (its scene list)? Why not, in `why`.
bool IsContentFolder(const std::filesystem::path& dir, std::string& why) {
  std::error_code ec;
  bool folder = std::filesystem::is_directory(dir, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) return why = ec.message(), false;
  if (!folder) return why = "no such folder", false;
  if (!std::filesystem::is_regular_file(dir / "scenes.json", ec)) return why = "no scenes.json in it", false;
  return true;
}

}  // namespace

bool FindContent(const std::string& option, std::string& content, std::string& error) {
  std::string why;
  if (!option.empty()) {
    content = option;
    if (IsContentFolder(content, why)) return true;
    error = "the content folder " + Shown(content) + " cannot be used (" + why + ")";
    return false;
  }
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "farshot";
    if (IsContentFolder(installed, why)) return content = installed.string(), true;
  }
  content = FARSHOT_DEFAULT_CONTENT_DIR;
  if (IsContentFolder(content, why)) return true;
  error = "no content found beside the executable (" + (ec ? std::string("?") : exe.string()) +
          ") nor in the build's content folder " + content + "; give one with --content-dir";
  return false;
}

bool GameApp::Init(std::string& error) {
  std::string content;
  if (!FindContent(o_.contentDir, content, error)) {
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

  std::filesystem::path data;
  if (o_.dataDir.empty()) {
    data = engine::DataDir::Default();
  } else {
    // A folder asked for by name must be usable: a run that silently kept progress in memory would lose it.
    data = o_.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    bool folder = std::filesystem::is_directory(data, ec);
    if (!folder) {
      error = "the data folder " + Shown(o_.dataDir) + " cannot be used (" +
              (ec ? ec.message() : std::string("not a folder")) + ")";
      exitCode_ = 1;
      return false;
    }
  }
  engine::Prefs::Open(data);  // a damaged store is kept aside and reported; a passing failure keeps its values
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
    // A real display: the real clock. In the background (minimised, hidden, or another window has the
    // focus) the game stands still and is silent, as a phone game does; it goes on where it was on return.
    auto now = std::chrono::steady_clock::now();
    dt = frame_ == 0 ? kFrame : std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    if (window->inBackground()) {
      engine::AudioListener::setPaused(true);
      engine::InputSystem::PumpSdlEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      lastFrame_ = std::chrono::steady_clock::now();
      if (window->closeRequested()) ended_ = true;  // closing works from the background too
      return true;
    }
    engine::AudioListener::setPaused(false);
    if (window->closeRequested()) ended_ = true;
  }
  engine::Engine::Get().Step(dt);
  // A scene that cannot load would leave an empty level running forever: the run ends, and fails.
  if (const std::string& failure = engine::SceneManager::loadFailure(); !failure.empty()) {
    error = failure + "; see the errors above";
    exitCode_ = 1;
    ended_ = true;
    return false;
  }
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
