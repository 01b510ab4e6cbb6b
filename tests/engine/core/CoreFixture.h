#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

// A fresh engine for each test, on the fixed 1/60 s clock.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Get().Reset();
    engine::SceneManager::Reset();
    engine::SceneManager::Install();
  }
  void TearDown() override {
    engine::Engine::Get().Reset();
    engine::SceneManager::Reset();
  }
  void Frames(int n) { engine::Engine::Get().StepFrames(n); }
};
