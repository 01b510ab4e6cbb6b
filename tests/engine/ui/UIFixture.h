#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "tests/support/EngineTest.h"

// A fresh engine on a 540 x 960 screen (half the 1080 x 1920 reference) with the UI system installed.
class UITest : public test_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Screen::SetSize(540, 960);
  }
  void Frames(int n) { engine::Engine::Get().StepFrames(n); }

  engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    engine::GameObject* obj = engine::GameObject::Create(name);
    auto* c = obj->AddComponent<engine::Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
  }
  // A child with a rectangle anchored at the parent's lower-left corner, pivot at its own lower left:
  // its rectangle is (pos, pos + size) in reference units of the parent.
  engine::RectTransform* MakeRect(engine::Transform& parent, const std::string& name, engine::Vec2 pos,
                                  engine::Vec2 size) {
    engine::GameObject* obj = engine::GameObject::Create(name, &parent);
    auto* rt = obj->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
  }
  engine::Image* MakeImage(engine::Transform& parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size) {
    return MakeRect(parent, name, pos, size)->gameObject().AddComponent<engine::Image>();
  }
};

inline void ExpectRect(const engine::Rect& r, float x0, float y0, float x1, float y1) {
  EXPECT_NEAR(r.min.x, x0, 1e-3f);
  EXPECT_NEAR(r.min.y, y0, 1e-3f);
  EXPECT_NEAR(r.max.x, x1, 1e-3f);
  EXPECT_NEAR(r.max.y, y1, 1e-3f);
}
