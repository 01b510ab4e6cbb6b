/*
 * Keeps counters and revenue lists in memory and mirrors each event into SQLite while a database
 * is open. The memory side is updated first and does not depend on the file. db_ is the switch:
 * the insert methods return at once when it is null, and a failed open or table creation closes
 * the handle and so turns writing off. Open must come before the events that are to be stored.
 */
#include "game/services/kit/AnalyticsManager.h"

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Lumera::GameUtils {
namespace {

const char* FormatName(AnalyticsManager::Format f) {
  return f == AnalyticsManager::Banner ? "banner" : f == AnalyticsManager::Interstitial ? "interstitial" : "rewarded";
}

// A prepared statement that finalises itself.
struct Statement {
  sqlite3_stmt* s = nullptr;
  // A failed prepare leaves s null; Run checks for that, and sqlite3_finalize accepts null.
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  ~Statement() { sqlite3_finalize(s); }
  // SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive the call. The
  // SQLITE_STATIC binds elsewhere pass literals, which need no copy.
  void Text(int i, const std::string& v) { sqlite3_bind_text(s, i, v.c_str(), -1, SQLITE_TRANSIENT); }
  bool Run() { return s && sqlite3_step(s) == SQLITE_DONE; }
};

}  // namespace

AnalyticsManager::~AnalyticsManager() { Close(); }

bool AnalyticsManager::Open(const std::filesystem::path& file) {
  // Reopening drops the previous handle first, so it does not leak.
  Close();
  if (sqlite3_open(file.string().c_str(), &db_) != SQLITE_OK) {
    // sqlite3_open normally returns a handle even on failure, which supplies the message here and
    // still has to be closed.
    engine::Log::Warning("analytics: cannot open " + file.string() + " (" + sqlite3_errmsg(db_) +
                         "); this run's analytics stay in memory");
    Close();
    return false;
  }
  // A locked database is retried for up to 2000 ms before a statement gives up.
  sqlite3_busy_timeout(db_, 2000);
  Exec(
      "CREATE TABLE IF NOT EXISTS reports(at REAL, kind TEXT NOT NULL, level INTEGER, success INTEGER, score INTEGER);"
      "CREATE TABLE IF NOT EXISTS ad_events(at REAL, format TEXT NOT NULL, kind TEXT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS revenue(at REAL, format TEXT NOT NULL, revenue REAL, country_code TEXT, "
      "network_name TEXT, ad_unit_id TEXT, network_placement TEXT, placement TEXT, creative_id TEXT);");
  // Exec closes the database when the tables cannot be created, so a null handle here means
  // failure.
  return db_ != nullptr;
}

void AnalyticsManager::Close() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

void AnalyticsManager::Exec(const char* sql) {
  if (!db_) return;
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    engine::Log::Warning(std::string("analytics: ") + (error ? error : "write failed") +
                         "; this run's analytics stay in memory");
    sqlite3_free(error);
    Close();
  }
}

// A negative success or score means not applicable: its parameter stays unbound, which SQLite
// stores as NULL. A start report passes -1 for both.
void AnalyticsManager::InsertReport(const char* kind, int level, int success, int score) {
  if (!db_) return;
  Statement st(db_, "INSERT INTO reports(at, kind, level, success, score) VALUES(?, ?, ?, ?, ?)");
  sqlite3_bind_double(st.s, 1, engine::Time::realtimeSinceStartup());
  sqlite3_bind_text(st.s, 2, kind, -1, SQLITE_STATIC);
  sqlite3_bind_int(st.s, 3, level);
  if (success >= 0) sqlite3_bind_int(st.s, 4, success);
  if (score >= 0) sqlite3_bind_int(st.s, 5, score);
  st.Run();
}

void AnalyticsManager::InsertAdEvent(Format format, const char* kind) {
  if (!db_) return;
  Statement st(db_, "INSERT INTO ad_events(at, format, kind) VALUES(?, ?, ?)");
  sqlite3_bind_double(st.s, 1, engine::Time::realtimeSinceStartup());
  sqlite3_bind_text(st.s, 2, FormatName(format), -1, SQLITE_STATIC);
  sqlite3_bind_text(st.s, 3, kind, -1, SQLITE_STATIC);
  st.Run();
}

void AnalyticsManager::CountImpression(Format format) {
  ++impressions_[format];
  InsertAdEvent(format, "impression");
}

void AnalyticsManager::CountClick(Format format) {
  ++clicks_[format];
  InsertAdEvent(format, "click");
}

// The format picks the session list, which grows whether or not a database is open.
void AnalyticsManager::AddRevenue(Format format, const AdData& data) {
  (format == Banner ? bannerAdData : format == Interstitial ? interstitialAdData : rewardedAdData).push_back(data);
  if (!db_) return;
  Statement st(db_,
               "INSERT INTO revenue(at, format, revenue, country_code, network_name, ad_unit_id, network_placement, "
               "placement, creative_id) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)");
  sqlite3_bind_double(st.s, 1, engine::Time::realtimeSinceStartup());
  sqlite3_bind_text(st.s, 2, FormatName(format), -1, SQLITE_STATIC);
  sqlite3_bind_double(st.s, 3, data.revenue);
  st.Text(4, data.country_code);
  st.Text(5, data.network_name);
  st.Text(6, data.ad_unit_id);
  st.Text(7, data.network_placement);
  st.Text(8, data.placement);
  st.Text(9, data.creative_id);
  st.Run();
}

void AnalyticsManager::OnGameStarted(int level) {
  ++started_;
  // Kept for the end report, which is given no level: after OnGameStarted(7), OnGameFinished
  // writes level 7. Before any start it is 0.
  lastLevel_ = level;
  InsertReport("start", level, -1, -1);
}

void AnalyticsManager::OnGameFinished(bool success, int score) {
  ++finished_;
  InsertReport("end", lastLevel_, success ? 1 : 0, score);
}

}  // namespace Lumera::GameUtils
