#pragma once
// The kit's analytics: impressions and clicks per advert format, the session's paid impressions
// (three AdData lists), and the game's start and end reports. Everything is recorded locally, in
// analytics.db (SQLite) beside the settings store, and never sent anywhere. Without a database (none
// set, or one that cannot be opened, reported once) the counts and lists live in memory only.
//
// Tables: reports(at, kind 'start'|'end', level, success, score), ad_events(at, format, kind
// 'impression'|'click'), revenue(at, format, revenue, country_code, network_name, ad_unit_id,
// network_placement, placement, creative_id). Every write is one parameterised statement.
#include <filesystem>
#include <string>
#include <vector>

#include "game/services/kit/AdData.h"

struct sqlite3;

namespace Lumera::GameUtils {

class AnalyticsManager {
 public:
  enum Format { Banner = 0, Interstitial = 1, Rewarded = 2 };

  AnalyticsManager() = default;
  ~AnalyticsManager();
  AnalyticsManager(const AnalyticsManager&) = delete;
  AnalyticsManager& operator=(const AnalyticsManager&) = delete;

  // Opens (creating) the database file; false, reported, when it cannot: play goes on in memory.
  bool Open(const std::filesystem::path& file);
  void Close();

  // ---- adverts ----
  void CountImpression(Format format);
  void CountClick(Format format);
  void AddRevenue(Format format, const AdData& data);
  int impressions(Format f) const { return impressions_[f]; }
  int clicks(Format f) const { return clicks_[f]; }
  // The session's paid impressions of each format.
  std::vector<AdData> bannerAdData, interstitialAdData, rewardedAdData;

  // ---- play ----
  void OnGameStarted(int level);
  void OnGameFinished(bool success, int score);
  int gamesStarted() const { return started_; }
  int gamesFinished() const { return finished_; }

 private:
  void Exec(const char* sql);
  void InsertReport(const char* kind, int level, int success, int score);
  void InsertAdEvent(Format format, const char* kind);

  sqlite3* db_ = nullptr;
  int impressions_[3] = {0, 0, 0}, clicks_[3] = {0, 0, 0};
  int started_ = 0, finished_ = 0, lastLevel_ = 0;
};

}  // namespace Lumera::GameUtils
