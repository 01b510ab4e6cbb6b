// The content tool render_icons: a model drawn offscreen by the game's renderer into a PNG whose
// background is transparent, from an icon list; a bad list is refused with its file named.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <string>

#include "RunFarshot.h"

namespace {

struct Rgba {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  const unsigned char* At(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }  // top row 0
};

bool Load(const std::string& file, Rgba& out) {
  int n = 0;
  stbi_set_flip_vertically_on_load(0);
  unsigned char* data = stbi_load(file.c_str(), &out.w, &out.h, &n, 4);
  if (!data) return false;
  out.px.assign(data, data + static_cast<size_t>(out.w) * out.h * 4);
  stbi_image_free(data);
  return true;
}

int RunTool(const std::string& args, std::string& out) {
  std::string cmd = "ALSOFT_DRIVERS=null " + e2e::Quote(FARSHOT_RENDER_ICONS_EXE) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  char buf[512];
  while (p && fgets(buf, sizeof buf, p)) out += buf;
  int status = p ? pclose(p) : -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(RenderIconsE2E, AWeaponAndTheCoinAreDrawnOverATransparentBackground) {
  auto dir = e2e::TempDir("icons");
  std::string rifle = (dir / "rifle.png").string(), coin = (dir / "coin.png").string();
  e2e::WriteFile(dir / "list.json", R"({ "defaults": { "size": [160, 70], "fieldOfView": 14 },
    "icons": [ { "prefab": "Prefabs/Weapons/Ranger", "output": ")" +
                                        rifle + R"(" },
               { "prefab": "Prefabs/Props/CoinModel", "output": ")" +
                                        coin + R"(", "size": [64, 64], "yaw": 0, "pitch": 0 } ] })");
  std::string out;
  ASSERT_EQ(RunTool(e2e::Quote((dir / "list.json").string()), out), 0) << out;
  Rgba a, b;
  ASSERT_TRUE(Load(rifle, a)) << out;
  ASSERT_TRUE(Load(coin, b)) << out;
  EXPECT_EQ(a.w, 160);
  EXPECT_EQ(a.h, 70);
  // The corners are empty; the model fills a fair part of the picture, fully covered where it stands.
  for (auto [x, y] : {std::pair{0, 0}, {159, 0}, {0, 69}, {159, 69}}) EXPECT_EQ(a.At(x, y)[3], 0) << x << "," << y;
  int opaque = 0;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) opaque += a.At(x, y)[3] == 255;
  EXPECT_GT(opaque, a.w * a.h / 10);
  // Framed: the model reaches across most of the width.
  int left = a.w, right = -1;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x)
      if (a.At(x, y)[3] > 128) left = std::min(left, x), right = std::max(right, x);
  EXPECT_GT(right - left, a.w * 3 / 4);
  // The coin's face is opaque gold in the middle.
  const unsigned char* mid = b.At(32, 32);
  EXPECT_EQ(mid[3], 255);
  EXPECT_GT(mid[0], 150);  // gold: strong red and green, little blue
  EXPECT_GT(mid[1], 90);
  EXPECT_GT(mid[0] - mid[2], 80);
}

TEST(RenderIconsE2E, AListWithoutItsPrefabIsRefusedNamingTheFile) {
  auto dir = e2e::TempDir("icons-bad");
  e2e::WriteFile(dir / "bad.json", R"({ "icons": [ { "output": "x.png" } ] })");
  std::string out;
  EXPECT_EQ(RunTool(e2e::Quote((dir / "bad.json").string()), out), 2);
  EXPECT_NE(out.find("bad.json"), std::string::npos) << out;
  EXPECT_NE(out.find("\"prefab\""), std::string::npos) << out;
}
