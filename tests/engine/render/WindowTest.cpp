/*
 * Opens a hidden window on SDL's offscreen driver and checks its starting state, its reaction to
 * window events and its setters. Events are made up by the test and pushed through SDL, and the
 * window's state is read right after each push, without a polling loop. The steps share one
 * window, so each group starts from the state the last one left.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Window.h"

namespace engine {
namespace {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The driver has to be chosen before the window is created. One already set in the environment
    // is kept.
    if (!getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    window_ = Window::Create(WindowDesc{.hidden = true}, error);
    if (!window_) GTEST_SKIP() << "no window: " << error;
  }
  void Send(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // The event carries this window's own ID, as a real one from SDL would.
    e.window.windowID = SDL_GetWindowID(window_->sdlWindow());
    e.window.event = what;
    SDL_PushEvent(&e);
    SDL_FlushEvent(SDL_WINDOWEVENT);  // whoever polls would take it; the window heard it on the way in
  }
  std::unique_ptr<Window> window_;
};

TEST_F(WindowTest, OpensPortraitWithAGles3ContextAndFollowsItsEvents) {
  EXPECT_EQ(window_->width(), 540);
  EXPECT_EQ(window_->height(), 960);
  EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
  EXPECT_TRUE(window_->headless());
  EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);  // vsync off headless
  int major = 0, profile = 0;
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
  EXPECT_EQ(major, 3);
  EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_ES);

  EXPECT_FALSE(window_->minimised());
  Send(SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_TRUE(window_->minimised());
  Send(SDL_WINDOWEVENT_RESTORED);
  EXPECT_FALSE(window_->minimised());

  // Losing the focus puts the game in the background just as minimising does.
  EXPECT_FALSE(window_->inBackground());
  Send(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_FALSE(window_->focused());
  EXPECT_TRUE(window_->inBackground());
  Send(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_FALSE(window_->inBackground());
  // The focus has been regained by now, so minimising alone has to put the window in the
  // background.
  Send(SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_TRUE(window_->inBackground());
  Send(SDL_WINDOWEVENT_RESTORED);

  window_->SetSize(720, 1280);
  EXPECT_EQ(window_->width(), 720);
  EXPECT_EQ(window_->height(), 1280);

  window_->SetScreenSleep(false);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  window_->SetScreenSleep(true);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

}  // namespace
}  // namespace engine
