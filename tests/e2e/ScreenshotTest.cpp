// Pictures of the raid scene from the player's post, taken by the real executable with the offscreen
// driver, as a reviewer would look at them.
#include <gtest/gtest.h>

#include "Picture.h"
#include "RunFarshot.h"

using e2e::Load;
using e2e::Picture;

TEST(ScreenshotE2E, TheReadyViewAndTheScopeDuringAPress) {
  auto dir = e2e::TempDir("shots");
  auto ready = (dir / "ready.png").string(), scope = (dir / "scope.png").string();
  e2e::WriteFile(dir / "s.txt", "at 1.5 screenshot " + ready +
                                    "\nat 2 press 270 400\nat 2.2 move 272 402\nat 3 screenshot " + scope +
                                    "\nat 3.2 quit\n");
  std::string cmd = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " + e2e::Quote(FARSHOT_EXE) +
                    " --headless --data-dir " + e2e::Quote(dir.string()) + " --script " +
                    e2e::Quote((dir / "s.txt").string()) + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  Picture a, b;
  ASSERT_TRUE(Load(ready, a)) << ready;
  ASSERT_TRUE(Load(scope, b)) << scope;
  EXPECT_EQ(a.w, 540);
  EXPECT_EQ(a.h, 960);
  // Ready: a bright daylight sky above, the ground below it differs from the sky.
  EXPECT_GT(a.Luma(270, 40), 90.0f);
  EXPECT_GT(std::abs(a.Luma(270, 40) - a.Luma(100, 900)), 10.0f);
  // Scoped: the dark surround in the corners, the lit circle of the scope in the middle.
  for (auto [x, y] : {std::pair{8, 8}, {531, 8}, {8, 951}, {531, 951}}) EXPECT_LT(b.Luma(x, y), 30.0f) << x << "," << y;
  EXPECT_GT(b.Luma(200, 420), 60.0f);
}
