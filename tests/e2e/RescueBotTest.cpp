// The roof and train levels on the real executable, opened from a store whose "last_scene" names
// them: the bot's rescues, a roof level left alone until its clock runs out, and a wasted shot at the
// railway crossing.
#include <gtest/gtest.h>

#include <regex>

#include "RunFarshot.h"

namespace {
// A fresh data folder whose store opens the application on `scene`.
std::filesystem::path StoreOpeningOn(int scene, const std::string& tag) {
  auto dir = e2e::TempDir(tag);
  e2e::Store(dir)->SetInt("last_scene", scene);
  return dir;
}

// The frame of the first trace line "F<frame> event <what>" (exactly), or -1.
int FrameOf(const std::string& out, const std::string& what) {
  for (const auto& l : e2e::Lines(out)) {
    const auto p = l.find(" event ");
    if (!l.empty() && l[0] == 'F' && p != std::string::npos && l.substr(p + 7) == what)
      return std::stoi(l.substr(1, p - 1));
  }
  return -1;
}

// The frame of the line "F<frame> scene <n> <name>", or -1.
int SceneFrame(const std::string& out, const std::string& scene) {
  std::smatch m;
  if (!std::regex_search(out, m, std::regex("F(\\d+) scene " + scene + "\n"))) return -1;
  return std::stoi(m[1]);
}

std::string Tail(const std::string& out) { return out.substr(out.size() > 3000 ? out.size() - 3000 : 0); }
}  // namespace

TEST(RescueBotE2E, TheBotWinsTheRoofAgainstTheClockFromAStoreThatOpensOnIt) {
  for (int seed : {1, 2, 3}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    auto dir = StoreOpeningOn(4, "roof");
    auto r = e2e::RunGame("--headless --bot --data-dir " + e2e::Quote(dir.string()) + " --seed " +
                          std::to_string(seed) + " --trace-events");
    ASSERT_EQ(r.status, 0) << Tail(r.out);
    const int loaded = SceneFrame(r.out, "4 Game_Roof");
    ASSERT_GE(loaded, 0) << Tail(r.out);
    // The first frame: the roof's scope, the 25 that gives way to 20, the clock shown.
    const int first = FrameOf(r.out, "onSniperCamera 0.25");
    EXPECT_EQ(first, loaded);
    EXPECT_EQ(FrameOf(r.out, "onTimerTick 25"), first);
    EXPECT_EQ(FrameOf(r.out, "onTimerTick 20"), first);
    EXPECT_EQ(FrameOf(r.out, "onTimerSetActive true"), first);
    // Aiming and the headline 0.9 s later.
    EXPECT_EQ(FrameOf(r.out, "onTargetActive true"), first + 54);
    EXPECT_EQ(FrameOf(r.out, "onActionText SAVE THE PRISIONER"), first + 54);
    // The first shot frees the prisoner and alarms everyone; the win comes half a second after the last kill.
    const int shot = FrameOf(r.out, "onPlayerShoot true");
    ASSERT_GT(shot, first + 54);
    EXPECT_EQ(FrameOf(r.out, "onPrisonerEscape"), shot);
    EXPECT_EQ(FrameOf(r.out, "onEnemyTrigger"), shot);
    const int last = FrameOf(r.out, "onEnemyCount 0");
    ASSERT_GT(last, 0) << Tail(r.out);
    EXPECT_EQ(FrameOf(r.out, "onLevelCompleted true"), last + 30);
    EXPECT_LT(last, first + 1200) << "inside the 20 s";
    EXPECT_EQ(FrameOf(r.out, "onLevelCompleted false"), -1);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        r.out, m, std::regex(R"(bot roof won kills=(\d+) headshots=(\d+) Level_Wallet=(\d+) Headshot_Wallet=(\d+))")))
        << Tail(r.out);
    EXPECT_EQ(std::stoi(m[3]), 100 * std::stoi(m[1]));
    EXPECT_EQ(std::stoi(m[4]), 50 * std::stoi(m[2]));
    auto store = e2e::Store(dir);
    EXPECT_EQ(store->GetInt("last_scene", -1), 4);
    EXPECT_EQ(store->GetInt("Level_Wallet", -1), std::stoi(m[3]));
  }
}

TEST(RescueBotE2E, ARoofLevelLeftAloneIsLostWhenItsTwentySecondsRunOut) {
  auto dir = StoreOpeningOn(4, "roof-idle");
  auto r = e2e::RunGame("--headless --data-dir " + e2e::Quote(dir.string()) + " --frames 1500 --trace-events");
  ASSERT_EQ(r.status, 0) << Tail(r.out);
  const int first = FrameOf(r.out, "onSniperCamera 0.25");
  ASSERT_GE(first, 0) << Tail(r.out);
  const int end = FrameOf(r.out, "onTimerEnd");
  EXPECT_EQ(end, first + 20 * 60) << "20 s of game time";
  EXPECT_EQ(FrameOf(r.out, "onTimerTick 0"), end);
  EXPECT_EQ(FrameOf(r.out, "onLevelCompleted false"), end);
  EXPECT_LT(r.out.find("event onTimerEnd"), r.out.find("event onLevelCompleted false"));
  EXPECT_EQ(FrameOf(r.out, "onLevelCompleted true"), -1);
}

TEST(RescueBotE2E, TheBotWaitsForTheTrainThenWinsTheCrossingWithOneShotAndTheRescueBonus) {
  for (int seed : {1, 2, 3}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    auto dir = StoreOpeningOn(3, "train");
    auto r = e2e::RunGame("--headless --bot --data-dir " + e2e::Quote(dir.string()) + " --seed " +
                          std::to_string(seed) + " --trace-events");
    ASSERT_EQ(r.status, 0) << Tail(r.out);
    const int first = SceneFrame(r.out, "3 Game_Train");
    ASSERT_GE(first, 0) << Tail(r.out);
    EXPECT_EQ(FrameOf(r.out, "onSniperCamera 0.3"), first);
    EXPECT_EQ(FrameOf(r.out, "onTargetActive true"), first + 48);
    EXPECT_EQ(FrameOf(r.out, "onActionText SAVE THE PRISIONER"), first + 48);
    // The train takes the two guards on the rails; the bot's one shot takes the last enemy.
    const int trainDone = FrameOf(r.out, "onEnemyCount 1");
    const int shot = FrameOf(r.out, "onPlayerShoot true");
    ASSERT_GT(trainDone, 0) << Tail(r.out);
    EXPECT_LT(FrameOf(r.out, "onEnemyCount 2"), trainDone);
    EXPECT_GT(shot, trainDone) << "no shot while two guards stood on the rails";
    EXPECT_EQ(FrameOf(r.out, "onEnemyCount 0"), shot);
    EXPECT_EQ(FrameOf(r.out, "onPrisonerEscape"), shot);
    EXPECT_EQ(FrameOf(r.out, "onLevelCompleted false"), -1);
    const int won = FrameOf(r.out, "onLevelCompleted true");
    EXPECT_GE(won - shot, 120);
    EXPECT_LE(won - shot, 121);
    std::smatch m;
    ASSERT_TRUE(
        std::regex_search(r.out, m, std::regex(R"(bot train won kills=(\d+) headshots=\d+ Level_Wallet=(\d+))")))
        << Tail(r.out);
    const int kills = std::stoi(m[1]);
    EXPECT_EQ(kills, 3);
    EXPECT_EQ(std::stoi(m[2]), 100 * kills + 300);
    EXPECT_EQ(e2e::Store(dir)->GetInt("Level_Wallet", -1), 100 * kills + 300);
  }
}

TEST(RescueBotE2E, AShotThatMissesAtTheCrossingLosesInTheFrameOfTheShot) {
  auto dir = StoreOpeningOn(3, "train-miss");
  // Press, drag the scope up into the sky, let go.
  std::string s = "at 1.5 press 270 300\n";
  for (int k = 1; k <= 10; ++k)
    s += "at " + std::to_string(1.5 + 0.03 * k) + " move 270 " + std::to_string(300 + 20 * k) + "\n";
  s += "at 2.2 release 270 500\nat 3 quit\n";
  e2e::WriteFile(dir / "miss.txt", s);
  auto r = e2e::RunGame("--headless --data-dir " + e2e::Quote(dir.string()) + " --trace-events --script " +
                        e2e::Quote((dir / "miss.txt").string()));
  ASSERT_EQ(r.status, 0) << Tail(r.out);
  const int shot = FrameOf(r.out, "onPlayerShoot false");
  ASSERT_GT(shot, 0) << Tail(r.out);
  EXPECT_EQ(FrameOf(r.out, "onEnemyTrigger"), shot);
  EXPECT_EQ(FrameOf(r.out, "onLevelCompleted false"), shot);
  EXPECT_LT(r.out.find("event onEnemyTrigger"), r.out.find("event onLevelCompleted false"));
  EXPECT_EQ(r.out.find("event onEnemyCount"), std::string::npos) << "nobody was hit";
}
