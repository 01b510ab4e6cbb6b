/*
 * Gives animator tests a fresh bone chain, captured log lines and helpers that load a controller,
 * step the engine and read bone angles. SetUp leaves the animator without a controller, so a test
 * calls UseController before it expects clips to play. Poses are read after Frames, since stepping
 * the engine is what advances them.
 */
#pragma once
// A small figure for animator tests: Figure (with an Animator) > Hips > Spine > Chest > Head, facing +Z,
// on an engine with the animation system installed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

namespace anim_test {

class FigureTest : public test_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    figure = engine::GameObject::Create("Figure");
    // Offsets are local and add up: 1 + 0.1 + 0.2 + 0.3 puts the head 1.6 above the figure's
    // origin.
    hips = Bone("Hips", &figure->transform(), {0, 1, 0});
    spine = Bone("Spine", hips, {0, 0.1f, 0});
    chest = Bone("Chest", spine, {0, 0.2f, 0});
    head = Bone("Head", chest, {0, 0.3f, 0});
    animator = figure->AddComponent<engine::Animator>();
  }
  void TearDown() override {
    // The base teardown runs while the sink can still write to log. The sink captures this, so it
    // must be removed before the fixture is destroyed.
    EngineTest::TearDown();
    engine::Log::SetSink(nullptr);
    engine::Resources::SetContentDir(".");
  }

  static engine::Transform* Bone(const char* name, engine::Transform* parent, engine::Vec3 at) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    o->transform().SetLocalPosition(at);
    return &o->transform();
  }
  // A failed ASSERT leaves this helper, not the calling test, which then runs on with its previous
  // controller.
  void UseController(const std::string& file) {
    std::string error;
    auto c = engine::AnimatorController::LoadShared(std::string(FARSHOT_TEST_DATA_DIR) + "/" + file, error);
    ASSERT_TRUE(c) << error;
    animator->SetController(c);
  }
  static void Frames(int n) { engine::Engine::Get().StepFrames(n); }
  // degrees the bone's local forward is pitched down
  static float Pitch(const engine::Transform* t) {
    const engine::Vec3 f = t->localRotation() * engine::kForward;
    return engine::kRad2Deg * std::atan2(-f.y, f.z);
  }
  static float Yaw(const engine::Transform* t) {
    const engine::Vec3 f = t->localRotation() * engine::kForward;
    return engine::kRad2Deg * std::atan2(f.x, f.z);
  }

  std::vector<std::string> log;
  engine::GameObject* figure = nullptr;
  engine::Transform* hips = nullptr;
  engine::Transform* spine = nullptr;
  engine::Transform* chest = nullptr;
  engine::Transform* head = nullptr;
  engine::Animator* animator = nullptr;
};

}  // namespace anim_test
