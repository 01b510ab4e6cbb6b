#pragma once
// What the bus raised during a test, one "name payload" line a raise (the trace's own format), and
// what the log said; shared by the actor fixtures.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/EventManager.h"

class BusRecorder {
 public:
  // Starts recording every raise and every warning or error.
  void StartRecording() {
    farshot::EventManager::SetTrace([this](std::string_view name, const std::string& payload) {
      raised.push_back(payload.empty() ? std::string(name) : std::string(name) + " " + payload);
    });
    engine::Log::SetSink([this](engine::LogLevel l, std::string_view m) {
      if (l != engine::LogLevel::Info) log.emplace_back(m);
    });
  }

  int Raised(const std::string& line) const {
    int n = 0;
    for (auto& r : raised) n += r == line;
    return n;
  }
  int RaisedStartingWith(const std::string& prefix) const {
    int n = 0;
    for (auto& r : raised) n += r.rfind(prefix, 0) == 0;
    return n;
  }
  // Live objects with this name in play: switched-off ones (a pool's instances waiting for their
  // next use, made when the level loads) do not count.
  static int CountNamed(const std::string& name) {
    int n = 0;
    engine::Engine::Get().ForEachObject([&](engine::GameObject& o) { n += o.name() == name && o.activeInHierarchy(); });
    return n;
  }

  std::vector<std::string> raised;
  std::vector<std::string> log;
};
