#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

using ApplicationTest = test_support::EngineTest;

TEST_F(ApplicationTest, VersionComesFromTheBuild) { EXPECT_FALSE(Application::version().empty()); }

// Quit is a request to the frame loop: no further frame runs once it is made.
TEST_F(ApplicationTest, QuitEndsTheFrameLoop) {
  EXPECT_FALSE(Application::quitRequested());
  int before = Time::frameCount();
  Engine::Get().StepFrames(2);
  Application::Quit();
  EXPECT_TRUE(Application::quitRequested());
  Engine::Get().StepFrames(5);
  EXPECT_EQ(Time::frameCount(), before + 2);
  StartEngine();
  EXPECT_FALSE(Application::quitRequested());
}

// Addresses are recorded as given, shell characters and all, and nothing runs them.
TEST_F(ApplicationTest, OpenUrlRecordsTheAddressOnly) {
  Application::OpenURL("https://example.com/privacy");
  Application::OpenURL("x; touch /tmp/farshot-open-url-ran");
  EXPECT_EQ(Application::openedURLs(),
            (std::vector<std::string>{"https://example.com/privacy", "x; touch /tmp/farshot-open-url-ran"}));
  EXPECT_FALSE(std::filesystem::exists("/tmp/farshot-open-url-ran"));
}

using ScreenTest = test_support::EngineTest;

TEST_F(ScreenTest, SizeAndSleepTimeout) {
  EXPECT_EQ(Screen::width(), 540);
  EXPECT_EQ(Screen::height(), 960);
  EXPECT_EQ(Screen::sleepTimeout(), Screen::SystemSetting);
  Screen::setSleepTimeout(Screen::NeverSleep);
  Screen::SetSize(1080, 0);
  EXPECT_EQ(Screen::sleepTimeout(), Screen::NeverSleep);
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1);
}

}  // namespace
}  // namespace engine
