// Pictures of the roof and train levels from the marksman's post, drawn by the real executable with
// the offscreen driver: the prisoner's green outline shows where he is in the open view, and fills
// the scope once the marksman drags onto him.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>

#include "RunFarshot.h"

namespace {
// Pixels of the play view within a small distance of the prisoner's outline colour (#3bd16f), or -1
// when the file cannot be read. The HUD's cards along the top (the green health bar among them) are
// left out: rows from the top sixth of the picture do not count.
int OutlinePixels(const std::string& file) {
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 3);
  if (!px) return -1;
  int count = 0;
  for (int i = w * (h / 6); i < w * h; ++i) {
    const unsigned char* p = px + 3 * i;
    if (std::abs(p[0] - 0x3b) < 40 && std::abs(p[1] - 0xd1) < 40 && std::abs(p[2] - 0x6f) < 40) ++count;
  }
  stbi_image_free(px);
  return count;
}
}  // namespace

TEST(RescueScreenshotE2E, ThePrisonerIsMarkedInTheOpenViewAndFillsTheScopeOnHim) {
  struct Case {
    int scene;
    const char* name;
    int dragX, dragY;  // the drag from (400, 700) that brings the scope onto him
  };
  for (const Case& c : {Case{4, "roof", 0, -200}, Case{3, "train", -154, -146}}) {
    SCOPED_TRACE(c.name);
    auto dir = e2e::TempDir(std::string("shots-") + c.name);
    e2e::Store(dir)->SetInt("last_scene", c.scene);
    const std::string open = (dir / "open.png").string(), scope = (dir / "scope.png").string();
    std::string s = "at 1.5 screenshot " + open + "\nat 2 press 400 700\n";
    for (int k = 1; k <= 20; ++k)
      s += "at " + std::to_string(2 + 0.05 * k) + " move " + std::to_string(400 + c.dragX * k / 20) + " " +
           std::to_string(700 + c.dragY * k / 20) + "\n";
    s += "at 3.5 screenshot " + scope + "\nat 3.6 quit\n";
    e2e::WriteFile(dir / "s.txt", s);
    const std::string cmd = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " + e2e::Quote(FARSHOT_EXE) +
                            " --headless --data-dir " + e2e::Quote(dir.string()) + " --script " +
                            e2e::Quote((dir / "s.txt").string()) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const int inOpen = OutlinePixels(open), inScope = OutlinePixels(scope);
    ASSERT_GE(inOpen, 0) << open;
    ASSERT_GE(inScope, 0) << scope;
    EXPECT_GT(inOpen, 20) << "the prisoner shows from the post";
    // The outline is a line of fixed width: it grows with his figure's height, about as the scope zooms.
    EXPECT_GT(inScope, 5 * inOpen / 2) << "the scope on him shows him large";
  }
}
