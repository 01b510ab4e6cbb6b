// The village's bomber is the threat to stop first: the bot aims at him before any guard, careful or
// careless, and a bomber left alone ends the level at the post.
#include <gtest/gtest.h>

#include <regex>

#include "RunFarshot.h"

namespace {

std::string PlayVillage(const std::string& args) {
  auto dir = e2e::TempDir("bomber");
  e2e::Store(dir)->SetInt("environmentLevel", 3);
  auto r = e2e::RunGame("--headless --trace-events --data-dir " + e2e::Quote(dir.string()) + " " + args);
  EXPECT_EQ(r.status, 0) << r.out;
  return r.out;
}

TEST(BomberFirstE2E, TheBotShootsAtTheBomberBeforeAnyGuard) {
  for (const char* skill : {"1", "0.2"}) {
    for (const char* seed : {"1", "2"}) {
      SCOPED_TRACE(std::string("skill ") + skill + ", seed " + seed);
      const std::string out = PlayVillage(std::string("--bot --seed ") + seed + " --bot-skill " + skill);
      // No guard is struck while the bomber runs: the first strike on anyone (a miss is "onAttack
      // none", the enemies' shots "onAttack Player") is on him, or the bomber ends the level first.
      std::smatch m;
      if (std::regex_search(out, m, std::regex(R"(event onAttack (Bomber|Guard_\d+|Target))")))
        EXPECT_EQ(m[1], "Bomber");
      else
        EXPECT_NE(out.find("event onPlayerDeath"), std::string::npos) << out;
    }
  }
}

TEST(BomberFirstE2E, ABomberLeftAloneKillsTheMarksmanAtThePost) {
  const std::string out = PlayVillage("--frames 1500");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(F(\d+) event onPlayerDeath)"))) << out;
  EXPECT_LT(std::stoi(m[1]), 60 * 16) << "within his run and his dance";
  EXPECT_NE(out.find("event onLevelCompleted false"), std::string::npos);
}

}  // namespace
