// Adverts in a real campaign: the bot plays twelve levels through the result screens with the shipped
// simulated SDK (house adverts) and closes every advert as a person does. From the outside (the trace
// and the store) the run shows the pacing: the first interstitial request of the run is skipped; an
// advert shows only after the next button, never during play; game time stands still while it is up;
// interstitials come at least the interval apart; the analytics keep a start and an end per level.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <regex>
#include <string>
#include <vector>

#include "RunFarshot.h"

namespace {

struct Line {
  int frame;
  std::string what;  // the rest after "F<frame> "
};

std::vector<Line> Parse(const std::string& out) {
  std::vector<Line> lines;
  std::regex re(R"(^F(\d+) (.*)$)");
  for (const std::string& l : e2e::Lines(out)) {
    std::smatch m;
    if (std::regex_match(l, m, re)) lines.push_back({std::stoi(m[1]), m[2]});
  }
  return lines;
}

int Count(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  int n = -1;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    n = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  return n;
}

TEST(AdvertsE2E, ACampaignShowsPacedAdvertsOnlyBetweenLevelsWithGameTimeStopped) {
  constexpr int kLevels = 12;
  constexpr int kIntervalFrames = 15 * 60;  // the control sample's 15 s, at 60 frames a second at most
  auto dir = e2e::TempDir("adverts");
  e2e::Store(dir)->SetString("Lume_ABSample", "");  // the control sample: 15 s between interstitials
  auto r = e2e::RunGame("--headless --bot --levels " + std::to_string(kLevels) +
                        " --seed 2 --trace-events --data-dir " + e2e::Quote(dir.string()));
  ASSERT_EQ(r.status, 0) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
  ASSERT_NE(r.out.find("bot campaign levels=12"), std::string::npos);
  const std::vector<Line> lines = Parse(r.out);

  int requests = 0, shown = 0, lastClose = -1, openedAt = -1, sceneAt = -1;
  bool playing = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    if (l.what.rfind("scene ", 0) == 0) sceneAt = l.frame;
    if (l.what == "event onTargetActive true") playing = true;
    if (l.what.rfind("event onLevelCompleted", 0) == 0) playing = false;
    if (l.what == "ad interstitial request") {
      ++requests;
      ASSERT_LT(i + 1, lines.size());
      if (requests == 1) EXPECT_EQ(lines[i + 1].what, "ad interstitial skipped") << "the run's first request";
    }
    if (l.what == "ad interstitial shown" || l.what == "ad rewarded shown") {
      ++shown;
      EXPECT_FALSE(playing) << "an advert during play at frame " << l.frame;
      if (lastClose >= 0)
        EXPECT_GE(l.frame - lastClose, kIntervalFrames) << "too soon after the last, frame " << l.frame;
      openedAt = l.frame;
    }
    // The next level loads under the advert (the next button does not wait for it): the old screen's
    // last frames and the new level's creation and first frame raise their events; once the new level
    // stands, nothing moves until the advert closes.
    const bool levelStands = openedAt >= 0 && sceneAt > openedAt && l.frame > sceneAt + 1;
    if (levelStands && l.what.rfind("event ", 0) == 0)
      ADD_FAILURE() << "the game went on under the advert: " << l.what << " at frame " << l.frame;
    if (l.what == "ad interstitial closed" || l.what == "ad rewarded closed") {
      EXPECT_GE(openedAt, 0);
      lastClose = l.frame;
      openedAt = -1;
    }
  }
  EXPECT_EQ(requests, kLevels) << "one request per next button";
  EXPECT_GE(shown, 3);
  EXPECT_LT(shown, requests) << "the first request is always skipped";
  EXPECT_EQ(openedAt, -1) << "every advert was closed";

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "analytics.db").string().c_str(), &db), SQLITE_OK);
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM reports WHERE kind = 'end'"), kLevels);
  const int starts = Count(db, "SELECT COUNT(*) FROM reports WHERE kind = 'start'");
  EXPECT_GE(starts, kLevels);
  EXPECT_LE(starts, kLevels + 1) << "the level the last next button opened may have started";
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM ad_events WHERE format = 'interstitial' AND kind = 'impression'"), shown);
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM revenue WHERE format = 'interstitial'"), shown);
  sqlite3_close(db);
}

}  // namespace
