// The bot plays each raid layout on the real executable, picked by the stored "environmentLevel".
#include <gtest/gtest.h>

#include <regex>

#include "RunFarshot.h"

namespace {
constexpr int kMaxFrames = 60 * 60;  // a layout is played out within a minute at 60 frames a second
}  // namespace

TEST(RaidLayoutsBotE2E, TheBotWinsTheOutpostAndPlaysTheDepotAndTheVillageToAResultWithinAMinute) {
  struct Case {
    int counter, layout;
    bool mustWin;
  };
  // 5 is the doubled layout 1 of the counter's cycle.
  for (const Case& c : {Case{5, 1, true}, Case{2, 2, false}, Case{3, 3, false}}) {
    SCOPED_TRACE("environmentLevel " + std::to_string(c.counter));
    auto dir = e2e::TempDir("layouts");
    e2e::Store(dir)->SetInt("environmentLevel", c.counter);
    auto r = e2e::RunGame("--headless --bot --data-dir " + e2e::Quote(dir.string()) + " --seed 4 --trace-events");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string tail = r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
    EXPECT_NE(r.out.find("levelID " + std::to_string(c.layout)), std::string::npos) << tail;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex(R"(bot raid (won|lost) kills=(\d+) headshots=)"))) << tail;
    const bool won = m[1] == "won";
    if (c.mustWin) EXPECT_TRUE(won) << tail;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex(R"(F(\d+) event onLevelCompleted (true|false))"))) << tail;
    EXPECT_LE(std::stoi(m[1]), kMaxFrames);
    EXPECT_EQ(m[2] == "true", won);
    auto store = e2e::Store(dir);
    EXPECT_EQ(store->GetInt("environmentLevel", -1), won ? c.counter + 1 : c.counter);
  }
}
