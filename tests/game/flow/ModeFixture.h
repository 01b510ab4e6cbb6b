#pragma once
// A fresh engine on the fixed 1/60 s clock, an empty in-memory settings store, and a trace that
// records every raise as "name payload" together with the frame it came in. Afterwards no handler
// may be left on any event.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "game/GameTypes.h"
#include "game/core/EventManager.h"
#include "game/flow/GamesManager.h"
#include "tests/support/EngineTest.h"

// A mode with nothing of its own, to see the base at work; it notes when its time ran out.
struct PlainMode : farshot::GamesManager {
  std::vector<std::string>* log = nullptr;
  void onPlayerTimeEnd() override {
    if (log) log->push_back("onPlayerTimeEnd");
  }
};

class ModeTest : public test_support::EngineTest {
 protected:
  std::vector<std::string> raised;  // "name payload"
  std::vector<int> frames;          // the frame of each entry of raised

  void SetUp() override {
    engine::Prefs::Close();
    EngineTest::SetUp();
    farshot::RegisterGameTypes();
    farshot::EventManager::SetTrace([this](std::string_view name, const std::string& payload) {
      Note(payload.empty() ? std::string(name) : std::string(name) + " " + payload);
    });
  }
  void TearDown() override {
    farshot::EventManager::SetTrace(nullptr);
    EngineTest::TearDown();
    engine::Prefs::Close();
    for (const auto& e : farshot::EventManager::Events())
      EXPECT_EQ(farshot::EventManager::HandlerCount(e.name), 0u) << e.name << " still holds a handler";
    EXPECT_EQ(farshot::GamesManager::GameCreated.count(), 0u);
  }

  void Note(std::string entry) {
    raised.push_back(std::move(entry));
    frames.push_back(engine::Time::frameCount());
  }
  void Frames(int n) { engine::Engine::Get().StepFrames(n); }

  template <class T>
  T* Make(const char* name = "Mode") {
    return engine::GameObject::Create(name)->AddComponent<T>();
  }
  PlainMode* MakePlain() {
    PlainMode* m = Make<PlainMode>();
    m->log = &raised;
    return m;
  }

  // The entries that start with prefix, in order.
  std::vector<std::string> Only(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const auto& r : raised)
      if (r.rfind(prefix, 0) == 0) out.push_back(r);
    return out;
  }
  size_t Count(std::string_view entry) const { return std::count(raised.begin(), raised.end(), entry); }
  // The frame of the first entry equal to entry, or -1.
  int FrameOf(std::string_view entry) const {
    for (size_t i = 0; i < raised.size(); ++i)
      if (raised[i] == entry) return frames[i];
    return -1;
  }
};
