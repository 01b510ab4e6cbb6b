// The bot plays the raid level through the touch path, as a person would, on the real executable.
#include <gtest/gtest.h>

#include <regex>

#include "RunFarshot.h"

namespace {
// The search resumes one character after each hit, so overlapping matches count as well: "aa" is
// found twice in "aaa".
int Count(const std::string& out, const std::string& what) {
  int n = 0;
  for (size_t p = out.find(what); p != std::string::npos; p = out.find(what, p + 1)) ++n;
  return n;
}
}  // namespace

TEST(BotE2E, TheBotWinsTheFirstRaidLevelAndIsPaidForEveryKillAndHeadshot) {
  for (int seed : {1, 2, 3}) {
    // Names the seed in each failure message. A failed ASSERT ends the whole test, so the seeds
    // after it do not run.
    SCOPED_TRACE("seed " + std::to_string(seed));
    auto dir = e2e::TempDir("bot");
    auto r = e2e::RunGame("--headless --bot --data-dir " + e2e::Quote(dir.string()) + " --seed " +
                          std::to_string(seed) + " --trace-events");
    ASSERT_EQ(r.status, 0) << r.out;
    std::smatch m;
    std::regex line(R"(bot raid won kills=(\d+) headshots=(\d+) Level_Wallet=(\d+) Headshot_Wallet=(\d+) seconds=)");
    // The match refers into the output string, which therefore has to outlive it. On failure at
    // most the last 3000 characters are printed.
    ASSERT_TRUE(std::regex_search(r.out, m, line)) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
    int kills = std::stoi(m[1]), headshots = std::stoi(m[2]);
    // Each kill pays 100 and each headshot 50, so 4 kills with 2 headshots expect 400 and 100.
    EXPECT_EQ(std::stoi(m[3]), 100 * kills);
    EXPECT_EQ(std::stoi(m[4]), 50 * headshots);
    // The level's story in the trace, in order.
    auto at = [&](const std::string& s) { return r.out.find(s); };
    ASSERT_NE(at("event onTargetActive true"), std::string::npos);
    // These compare first occurrences. An event that is absent gives npos, the largest value, so
    // it fails when it stands on the left.
    EXPECT_LT(at("event onTargetActive true"), at("event onPlayerShoot"));
    EXPECT_LT(at("event onPlayerShoot"), at("event onEnemyTrigger"));
    EXPECT_NE(at("event onEnemyCount 0"), std::string::npos);
    EXPECT_LT(at("event onEnemyCount 0"), at("event onLevelCompleted true"));
    EXPECT_LT(at("event onLevelCompleted true"), at("event increaseEnvironmenLevel"));
    // The first headshot plays the bullet time; later ones are plain shots.
    if (headshots > 0) {
      EXPECT_EQ(Count(r.out, "event onHeadshotBulletTimeBegin"), 1);
      EXPECT_LT(at("event onHeadshotBulletTimeBegin"), at("event onHeadshotBulletTimeEnd"));
    }
    auto store = e2e::Store(dir);
    // The default of -1 can't equal an expected value, so a key that was never saved fails the
    // check.
    EXPECT_EQ(store->GetInt("environmentLevel", -1), 2);
    EXPECT_EQ(store->GetInt("Level_Wallet", -1), 100 * kills);
    EXPECT_EQ(store->GetInt("Headshot_Wallet", -1), 50 * headshots);
  }
}
