#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

// A fresh engine for each test, on the fixed 1/60 s clock.
class CoreTest : public test_support::EngineTest {
 protected:
  void Frames(int n) { engine::Engine::Get().StepFrames(n); }
};
