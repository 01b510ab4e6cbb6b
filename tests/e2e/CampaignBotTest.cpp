// The bot plays levels in a row on the real executable (--bot --levels N): through the result screens,
// paid, upgrading, claiming, on to the next level after a win and again after a loss.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "RunFarshot.h"

namespace {

constexpr std::array<int, 8> kCosts = {0, 800, 1400, 2300, 4500, 5000, 5500, 7000};

// What every campaign run must leave behind, read from its output and its store.
struct Campaign {
  std::vector<std::string> modes;  // per finished level
  std::vector<bool> won;
  std::vector<int> levels;   // level=<n> of each line
  int paid = 0;              // both payouts of every won level, from the trace
  std::vector<int> summary;  // levels, won, lost, wallet, weapon, reload_level, magazine_level
  bool hasSummary = false;
};

Campaign Read(const std::string& out) {
  Campaign c;
  std::regex line(
      R"(bot (\w+) (won|lost) kills=\d+ headshots=\d+ Level_Wallet=\d+ Headshot_Wallet=\d+ seconds=[\d.]+ level=(\d+))");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it) {
    c.modes.push_back((*it)[1]);
    c.won.push_back((*it)[2] == "won");
    c.levels.push_back(std::stoi((*it)[3]));
  }
  std::regex pay(R"(event on(Level|Headshot)CoinEarningsAnimate (\d+))");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), pay); it != std::sregex_iterator(); ++it)
    c.paid += std::stoi((*it)[2]);
  std::smatch m;
  c.hasSummary = std::regex_search(
      out, m,
      std::regex(
          R"(bot campaign levels=(\d+) won=(\d+) lost=(\d+) wallet=(-?\d+) weapon=(\d+) reload_level=(\d+) magazine_level=(\d+) seconds=)"));
  for (size_t i = 1; c.hasSummary && i < m.size(); ++i) c.summary.push_back(std::stoi(m[i]));
  return c;
}

int Spent(int level) {
  int sum = 0;
  for (int l = 1; l < level; ++l) sum += kCosts[static_cast<size_t>(l)];
  return sum;
}

// The stored values after a campaign agree with its own story.
void CheckStore(const std::filesystem::path& dir, const Campaign& c) {
  auto store = e2e::Store(dir);
  int wins = 0;
  for (bool w : c.won) wins += w ? 1 : 0;
  EXPECT_EQ(store->GetInt("currentLevel", -1), 1 + wins);
  int reload = store->GetInt("Reload_Speed_Level", 1), magazine = store->GetInt("Magazine_Capacity_Level", 1);
  EXPECT_EQ(store->GetInt("Wallet", -1), c.paid - Spent(reload) - Spent(magazine));
  EXPECT_NEAR(store->GetFloat("Reload_Speed", 2.5f), 2.5f - 0.25f * (reload - 1), 1e-4f);
  EXPECT_EQ(store->GetInt("Magazine_Capacity", 4), 4 + (magazine - 1));
  ASSERT_TRUE(c.hasSummary);
  EXPECT_EQ(c.summary[3], store->GetInt("Wallet", -1));
  EXPECT_EQ(c.summary[4], store->GetInt("Weapon", 0));
  EXPECT_EQ(c.summary[5], reload);
  EXPECT_EQ(c.summary[6], magazine);
  // Every won level adds at least a fifth to the weapon bar; a claim (after five) empties it.
  const int weapon = store->GetInt("Weapon", 0);
  const float fill = store->GetFloat("Gun_Fiil", 0);
  EXPECT_EQ(weapon, wins >= 6 ? 1 : 0);
  EXPECT_GE(fill, 0.2f * (wins - 5 * weapon - weapon) - 1e-3f);
  EXPECT_LT(fill, 0.21f * wins + 1e-3f);
}

}  // namespace

TEST(CampaignBotE2E, TwoRaidLevelsInARowArePaidUpgradedAndCloseWithTheCampaignLine) {
  auto dir = e2e::TempDir("campaign2");
  auto r =
      e2e::RunGame("--headless --bot --levels 2 --data-dir " + e2e::Quote(dir.string()) + " --seed 3 --trace-events");
  ASSERT_EQ(r.status, 0) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
  Campaign c = Read(r.out);
  ASSERT_EQ(c.modes.size(), 2u) << r.out;
  EXPECT_EQ(c.modes[0], "raid");
  EXPECT_EQ(c.levels[0], 1);
  ASSERT_TRUE(c.hasSummary) << r.out;
  EXPECT_EQ(c.summary[0], 2);
  EXPECT_EQ(c.summary[1] + c.summary[2], 2);
  // The next button was tapped once per won level, the retry button once per lost one.
  int wins = c.won[0] + c.won[1];
  std::regex next(R"(event onNextLevel)"), retry(R"(event onReloadLevel)");
  EXPECT_EQ(std::distance(std::sregex_iterator(r.out.begin(), r.out.end(), next), std::sregex_iterator()), wins);
  EXPECT_EQ(std::distance(std::sregex_iterator(r.out.begin(), r.out.end(), retry), std::sregex_iterator()), 2 - wins);
  CheckStore(dir, c);
}

TEST(CampaignBotE2E, EightLevelsWalkTheRotationThroughTheResultScreens) {
  auto dir = e2e::TempDir("campaign8");
  auto r =
      e2e::RunGame("--headless --bot --levels 8 --data-dir " + e2e::Quote(dir.string()) + " --seed 5 --trace-events");
  ASSERT_EQ(r.status, 0) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
  Campaign c = Read(r.out);
  ASSERT_EQ(c.modes.size(), 8u) << r.out;
  // The rotation when every level is won; a lost level is played again in the same mode.
  const std::vector<std::string> rotation = {"raid", "raid", "roof", "train", "raid", "roof", "raid", "train"};
  size_t at = 0;
  for (size_t i = 0; i < c.modes.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_LT(at, rotation.size());
    EXPECT_EQ(c.modes[i], rotation[at]);
    EXPECT_EQ(c.levels[i], static_cast<int>(at) + 1);
    if (c.won[i]) ++at;
  }
  CheckStore(dir, c);
}
