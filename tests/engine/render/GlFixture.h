#pragma once
// One hidden window with a GLES 3 context for every GL test in this executable (the offscreen
// driver under CTest). Tests that need GL skip, with the reason, when no context can be made.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"

namespace engine::test {

class GlFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    window_ = Window::Create(WindowDesc{.width = 540, .height = 960, .hidden = true}, error).release();
    if (!window_) skipReason_ = new std::string(error);
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
    delete skipReason_;
    skipReason_ = nullptr;
  }
  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no GL context: " << *skipReason_;
    window_->MakeCurrent();
  }

  Window& window() { return *window_; }

  // Where screenshots of the tests go, for a person to look at.
  static std::string ShotPath(const std::string& name) {
    const char* dir = getenv("FARSHOT_SHOT_DIR");
    return std::string(dir ? dir : ::testing::TempDir().c_str()) + "/" + name;
  }

  // The pixel at (x, y) from the lower left of RGBA rows read bottom row first.
  static Color Pixel(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
  }
  static float ColorDistance(Color a, Color b) { return glm::length(Vec3(a) - Vec3(b)); }

 private:
  static inline Window* window_ = nullptr;
  static inline std::string* skipReason_ = nullptr;
};

}  // namespace engine::test
