#pragma once
// The one way a test gets a clean engine: an engine::Runtime made from the tests' description
// (headless, nothing drawn, silent, the shipped physics layers). Fixtures derive from EngineTest; a
// test that needs a fresh engine midway (a relaunch) calls StartEngine again. Whatever a layer or the
// game keeps process-wide is put back by the runtime itself, never listed here.
#include <gtest/gtest.h>

#include <memory>

#include "engine/runtime/Runtime.h"

namespace test_support {

inline engine::RuntimeDesc TestEngineDesc() {
  engine::RuntimeDesc d;
  d.draw = false;
  d.sound = false;
  d.physicsLayersFile = FARSHOT_CONTENT_DIR "/Physics/layers.json";
  return d;
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { StartEngine(); }
  void TearDown() override { StopEngine(); }

  // Ends the running engine (if any) and makes a clean one.
  void StartEngine(const engine::RuntimeDesc& desc = TestEngineDesc()) {
    runtime_.reset();
    runtime_ = std::make_unique<engine::Runtime>(desc);
  }
  void StopEngine() { runtime_.reset(); }
  engine::Runtime& runtime() { return *runtime_; }

 private:
  std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace test_support
