// What the player reads off the HUD, read back through the script's dump on the real executable: the
// ammunition and kill counters through a bot's raid level, the countdown ticking, the contract card,
// and the window rectangles that a script presses.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "Picture.h"
#include "RunFarshot.h"

namespace {

using nlohmann::json;

json Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  json j = json::parse(in, nullptr, false);
  return j;
}

const json* Object(const json& dump, const std::string& path) {
  for (const json& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

// The payloads of one event in the trace, by the frame that raised them.
std::vector<std::pair<int, std::string>> Raises(const std::string& out, const std::string& event) {
  std::vector<std::pair<int, std::string>> r;
  std::regex line("^F(\\d+) event " + event + "(?: (.*))?$");
  for (const std::string& l : e2e::Lines(out)) {
    std::smatch m;
    if (std::regex_match(l, m, line)) r.emplace_back(std::stoi(m[1]), m[2]);
  }
  return r;
}

// The latest payload raised before the frame, or "" when there was none yet; false when one was
// raised in that very frame (the dump may stand before or after it).
bool LatestBefore(const std::vector<std::pair<int, std::string>>& raises, int frame, std::string& out) {
  out.clear();
  for (auto& [f, payload] : raises) {
    if (f == frame) return false;
    if (f < frame) out = payload;
  }
  return true;
}

struct Dumps {
  std::filesystem::path dir;
  std::string script;
  int count = 0;
  void Every(double from, double to, double step) {
    for (double t = from; t <= to + 1e-9; t += step) {
      std::ostringstream line;
      line << "at " << t << " dump " << (dir / ("d" + std::to_string(count++) + ".json")).string() << "\n";
      script += line.str();
    }
  }
  json Get(int i) const { return Read(dir / ("d" + std::to_string(i) + ".json")); }
};

TEST(HudE2E, TheCountersFollowEveryShotReloadAndDeathOfABotRaid) {
  Dumps d{e2e::TempDir("hud")};
  d.Every(0.25, 30, 0.25);  // past the level's end: the dumps after the bot quits never happen
  e2e::WriteFile(d.dir / "s.txt", d.script);
  auto r = e2e::RunGame("--headless --bot --seed 1 --trace-events --data-dir " + e2e::Quote(d.dir.string()) +
                        " --script " + e2e::Quote((d.dir / "s.txt").string()));
  ASSERT_EQ(r.status, 0) << r.out;
  auto ammo = Raises(r.out, "onAmmoCountChange");
  auto living = Raises(r.out, "onEnemyCount");
  ASSERT_GE(ammo.size(), 6u);  // the full magazine, four shots, the reload, more shots
  ASSERT_FALSE(living.empty());
  ASSERT_FALSE(Raises(r.out, "onReloadSpeed").empty());

  std::vector<std::string> ammoSeen, killsSeen;
  int total = -1, checked = 0, reloading = 0;
  for (int i = 0; i < d.count; ++i) {
    json dump = d.Get(i);
    if (dump.is_discarded() || dump.value("scene", "") != "Game_Main_Raid") continue;
    int frame = dump["frame"];
    const json* a = Object(dump, "HUDCanvas/AmmoPanel/AmmoCounter");
    const json* k = Object(dump, "HUDCanvas/KillPanel/Enemy_Count");
    const json* bar = Object(dump, "HUDCanvas/ReloadBar");
    ASSERT_TRUE(a && k && bar) << "dump " << i;
    std::string shots, left;
    if (LatestBefore(ammo, frame, shots) && !shots.empty()) {
      EXPECT_EQ((*a)["text"], shots + "/4") << "frame " << frame;
      ++checked;
    }
    std::string kills = (*k)["text"];
    if (total < 0) total = std::stoi(kills.substr(kills.find('/') + 1));
    if (LatestBefore(living, frame, left))
      EXPECT_EQ(kills, std::to_string(left.empty() ? 0 : total - std::stoi(left)) + " / " + std::to_string(total))
          << "frame " << frame;
    if ((*bar)["active"]) {
      ++reloading;
      EXPECT_GT((*bar)["value"].get<float>(), 0.0f);
      EXPECT_LE((*bar)["value"].get<float>(), 1.0f);  // full in the reload's last frame
    }
    if (ammoSeen.empty() || ammoSeen.back() != (*a)["text"]) ammoSeen.push_back((*a)["text"]);
    if (killsSeen.empty() || killsSeen.back() != kills) killsSeen.push_back(kills);
  }
  EXPECT_GT(checked, 40);
  EXPECT_GT(reloading, 4);  // a 2.5 s reload seen every quarter second
  EXPECT_EQ(total, 5);
  // Every value the player saw, in order: the full magazine, four shots, the reload refilling it (how
  // many shots follow depends on how the bot's aim goes on the seed).
  std::vector<std::string> wantAmmo = {"4/4", "3/4", "2/4", "1/4", "0/4", "4/4"};
  ASSERT_GE(ammoSeen.size(), wantAmmo.size());
  std::vector<std::string> wantKills = {"0 / 5", "1 / 5", "2 / 5", "3 / 5", "4 / 5", "5 / 5"};
  EXPECT_EQ(std::vector<std::string>(ammoSeen.begin(), ammoSeen.begin() + std::min(ammoSeen.size(), wantAmmo.size())),
            wantAmmo);
  EXPECT_EQ(killsSeen, wantKills);
}

TEST(HudE2E, TheCountdownShowsEverySecondAndWarnsFromFive) {
  Dumps d{e2e::TempDir("timer")};
  std::string script = "at 0.5 raise onTimerSetActive true\n";
  for (int s = 8; s >= 0; --s) {
    double t = 1.0 + (8 - s);
    script += "at " + std::to_string(t) + " raise onTimerTick " + std::to_string(s) + "\n";
    script += "at " + std::to_string(t + 0.1) + " dump " +
              (d.dir / ("d" + std::to_string(d.count++) + ".json")).string() + "\n";
  }
  script += "at 10.5 quit\n";
  e2e::WriteFile(d.dir / "s.txt", script);
  auto r = e2e::RunGame("--headless --trace-events --data-dir " + e2e::Quote(d.dir.string()) + " --script " +
                        e2e::Quote((d.dir / "s.txt").string()));
  ASSERT_EQ(r.status, 0) << r.out;
  for (int i = 0; i < d.count; ++i) {
    json dump = d.Get(i);
    const json* timer = Object(dump, "HUDCanvas/TimerText");
    ASSERT_NE(timer, nullptr);
    int s = 8 - i;
    EXPECT_TRUE((*timer)["active"]) << s;
    EXPECT_EQ((*timer)["text"], "00:0" + std::to_string(s));
  }
  EXPECT_EQ(Raises(r.out, "onTimerTickSound").size(), 6u);  // 5, 4, 3, 2, 1 and 0
}

TEST(HudE2E, TheContractCardAndTheButtonsCanBeFoundByAScript) {
  auto dir = e2e::TempDir("card");
  e2e::WriteFile(dir / "s.txt", "at 0.5 dump " + (dir / "d.json").string() + "\nat 0.6 quit\n");
  auto r = e2e::RunGame("--headless --data-dir " + e2e::Quote(dir.string()) + " --script " +
                        e2e::Quote((dir / "s.txt").string()));
  ASSERT_EQ(r.status, 0) << r.out;
  json dump = Read(dir / "d.json");
  const json* card = Object(dump, "HUDCanvas/ContractPanel/Level");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ((*card)["text"], "CONTRACT 1");
  EXPECT_TRUE((*card)["active"]);
  const json* group = Object(dump, "HUDCanvas/HitMarker");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ((*group)["alpha"], 0.0);
  EXPECT_EQ((*group)["enabled"], true);
  EXPECT_EQ((*group)["fill"], 1.0);
  // The scope's close button: 150 units square, its centre 120 and 330 units in from the upper
  // right corner of a 1080 x 1920 reference, on a 540 x 960 window (origin lower left).
  const json* button = Object(dump, "PlayCanvas/TouchCanvas/ScopeShut/CloseButton");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ((*button)["interactable"], true);
  std::vector<double> rect = (*button)["screenRect"];
  ASSERT_EQ(rect.size(), 4u);
  EXPECT_NEAR(rect[0], 540 - 60 - 37.5, 0.01);
  EXPECT_NEAR(rect[1], 960 - 165 - 37.5, 0.01);
  EXPECT_NEAR(rect[2], 75, 0.01);
  EXPECT_NEAR(rect[3], 75, 0.01);
  // An object of the world has no window rectangle.
  const json* manager = Object(dump, "EventManager");
  ASSERT_NE(manager, nullptr);
  EXPECT_FALSE(manager->contains("screenRect"));
}

}  // namespace

namespace {

using e2e::Picture;

TEST(HudE2E, TheHudIsDrawnOverThePlayViewAndAHitFlashesItsEdgesRed) {
  auto dir = e2e::TempDir("hudshots");
  auto ready = (dir / "ready.png").string(), hit = (dir / "hit.png").string();
  e2e::WriteFile(dir / "s.txt", "at 3 screenshot " + ready + "\nat 3.2 raise onPlayerGetDamage 10\nat 3.4 screenshot " +
                                    hit + "\nat 3.5 quit\n");
  std::string cmd = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " + e2e::Quote(FARSHOT_EXE) +
                    " --headless --data-dir " + e2e::Quote(dir.string()) + " --script " +
                    e2e::Quote((dir / "s.txt").string()) + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  Picture a, b;
  ASSERT_TRUE(e2e::Load(ready, a)) << ready;
  ASSERT_TRUE(e2e::Load(hit, b)) << hit;
  // The three counters stand on dark cards against the bright sky, below the top's safe margin.
  EXPECT_GT(a.Luma(270, 20), 100.0f);  // the sky above the cards
  for (int x : {30, 150, 270, 400}) EXPECT_LT(a.Luma(x, 95), a.Luma(270, 20) - 40.0f) << x;
  auto bullet = a.At(48, 72);  // the gold cartridge of the ammunition card
  EXPECT_GT(bullet[0], 180);
  EXPECT_LT(bullet[2], 140);
  EXPECT_LT(a.Luma(270, 280), a.Luma(270, 20) - 40.0f);  // the contract card
  // The damage flash: the edges turn red, the middle keeps its colours.
  for (auto [x, y] : {std::pair{4, 480}, {535, 480}, {270, 4}, {270, 955}}) {
    auto c = b.At(x, y);
    EXPECT_GT(c[0], c[1] + 60) << x << "," << y;
  }
  EXPECT_LT(std::abs(b.Luma(270, 560) - a.Luma(270, 560)), 12.0f);
}

}  // namespace
