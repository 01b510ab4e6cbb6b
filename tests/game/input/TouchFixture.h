#pragma once
// A fresh engine on a 540 x 960 screen with the input and UI systems, a trace of every bus raise, and a
// small play screen built in code: a full-screen touch area over a joystick, the drag and release
// hints, the scope button and the addition element, each with a picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/GameTypes.h"
#include "game/core/EventManager.h"
#include "game/input/DragToAimParent.h"
#include "game/input/EasyJoystick.h"
#include "game/input/OnAimAddition.h"
#include "game/input/ReleaseToFireParent.h"
#include "game/input/ScopeShut.h"
#include "game/input/TouchToAimArea.h"
#include "game/player/Bullet.h"
#include "tests/support/EngineTest.h"

class TouchTest : public test_support::EngineTest {
 protected:
  std::vector<std::string> raised;   // "name payload" of every bus raise
  std::vector<std::string> reports;  // the joystick's reports

  void SetUp() override {
    EngineTest::SetUp();
    farshot::RegisterGameTypes();
    engine::Screen::SetSize(540, 960);
    farshot::EventManager::SetTrace([this](std::string_view name, const std::string& payload) {
      raised.push_back(payload.empty() ? std::string(name) : std::string(name) + " " + payload);
    });
  }
  void TearDown() override {
    farshot::EventManager::SetTrace(nullptr);
    EngineTest::TearDown();
    for (const auto& e : farshot::EventManager::Events())
      EXPECT_EQ(farshot::EventManager::HandlerCount(e.name), 0u) << e.name << " still holds a handler";
  }
  void Frames(int n) { engine::Engine::Get().StepFrames(n); }

  engine::GameObject* canvas = nullptr;
  TarnGames::EasyJoystick* joystick = nullptr;
  farshot::TouchToAimArea* area = nullptr;
  farshot::DragToAimParent* dragHint = nullptr;
  farshot::ReleaseToFireParent* releaseHint = nullptr;
  farshot::ScopeShut* scope = nullptr;
  farshot::OnAimAddition* addition = nullptr;
  engine::Button* closeButton = nullptr;

  // An object under the canvas with a rectangle of (pos, pos + size) reference units from the lower left.
  engine::GameObject* Rect(engine::Transform& parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size) {
    engine::GameObject* obj = engine::GameObject::Create(name, &parent);
    auto* rt = obj->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return obj;
  }

  // Builds the play screen. Components are added in data-file order: the object first, then its parts.
  void BuildPlayScreen() {
    canvas = engine::GameObject::Create("PlayCanvas");
    canvas->AddComponent<engine::Canvas>();

    engine::GameObject* js = Rect(canvas->transform(), "Joystick", {0, 0}, {1080, 1920});
    engine::GameObject* base = Rect(js->transform(), "Base", {0, 0}, {300, 300});
    base->AddComponent<engine::Image>()->raycastTarget = false;
    engine::GameObject* knob = Rect(js->transform(), "Knob", {0, 0}, {100, 100});
    knob->AddComponent<engine::Image>()->raycastTarget = false;
    joystick = js->AddComponent<TarnGames::EasyJoystick>();
    joystick->joystickRect = base->GetComponent<engine::RectTransform>();
    joystick->ballRect = knob->GetComponent<engine::RectTransform>();
    joystick->onPointerDown.Add(this, 1, [this](engine::Vec2 p) { reports.push_back("down " + Pos(p)); });
    joystick->onPointerUp.Add(this, 2, [this](engine::Vec2 p) { reports.push_back("up " + Pos(p)); });
    joystick->onBeginDrag.Add(this, 3, [this] { reports.push_back("begin"); });
    joystick->onDragEnd.Add(this, 4, [this] { reports.push_back("end"); });

    engine::GameObject* a = Rect(canvas->transform(), "TouchToAimArea", {0, 0}, {1080, 1920});
    a->AddComponent<engine::Image>()->color = {1, 1, 1, 0.3f};  // faint, so that "off" shows
    area = a->AddComponent<farshot::TouchToAimArea>();

    engine::GameObject* d = Rect(canvas->transform(), "DragToAim", {340, 300}, {400, 100});
    dragHint = d->AddComponent<farshot::DragToAimParent>();
    engine::GameObject* r = Rect(canvas->transform(), "ReleaseToFire", {340, 300}, {400, 100});
    releaseHint = r->AddComponent<farshot::ReleaseToFireParent>();

    // The scope button: on top of the touch area, in the upper right corner.
    engine::GameObject* s = Rect(canvas->transform(), "ScopeShut", {880, 1720}, {200, 200});
    engine::GameObject* b = Rect(s->transform(), "CloseButton", {0, 0}, {200, 200});
    b->AddComponent<engine::Image>();
    closeButton = b->AddComponent<engine::Button>();
    // Added inactive like a loaded piece's designer field: set before the component wakes.
    s->SetActive(false);
    scope = s->AddComponent<farshot::ScopeShut>();
    scope->aimCloseButton = closeButton;
    s->SetActive(true);

    engine::GameObject* x = Rect(canvas->transform(), "OnAimAddition", {0, 0}, {100, 100});
    addition = x->AddComponent<farshot::OnAimAddition>();
  }

  // The headshot bullet time's begin, raised on the bus (no bullet needed here).
  static void BulletTimeBegin() { farshot::EventManager::Fire_onHeadshotBulletTimeBegin<farshot::Bullet>(nullptr, {}); }

  static std::string Pos(engine::Vec2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }

  bool Shown(const engine::Component* c) const { return c->gameObject().activeSelf(); }
  // Off is see-through: the pictures stay enabled (they catch the area's touches) with alpha 0.
  bool AreaPicturesOn() const {
    for (size_t k = 0; k < area->images.size(); ++k) {
      const engine::Image* i = area->images[k].get();
      if (!i || !i->enabled() || i->color.a != area->imageAlphas[k]) return false;
    }
    return !area->images.empty();
  }
  int Count(const std::string& event) const {
    int n = 0;
    for (auto& r : raised) n += r == event;
    return n;
  }
};
