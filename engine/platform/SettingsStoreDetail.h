#pragma once
// What the settings store's two halves share (SettingsStore.cpp: the file, its opening, damage and
// reading; SettingsStoreValues.cpp: getting, setting and writing values): the report line, the kind
// names, one SQL statement run, and the exact conversions between the kinds. Not for other code.
#include <sqlite3.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"

namespace engine::settings_detail {

// Reported as errors: a shipped game that logs nothing else still tells that progress is at risk.
inline void Report(const std::string& msg) { Log::Error("settings: " + msg); }

inline const char* KindName(size_t index) {
  static const char* const names[] = {"int", "float", "string"};
  return names[index];
}

inline bool Exec(sqlite3* db, const char* sql, std::string& problem, int& rc) {
  char* err = nullptr;
  if ((rc = sqlite3_exec(db, sql, nullptr, nullptr, &err)) == SQLITE_OK) return true;
  problem = err ? err : sqlite3_errmsg(db);
  sqlite3_free(err);
  return false;
}

// Exact conversions between the kinds; nothing when the value would change.
inline std::optional<int> IntFromText(std::string_view s) {
  int v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}
inline std::optional<int> IntFromDouble(double d) {
  if (!std::isfinite(d) || d != std::floor(d) || d < INT_MIN || d > INT_MAX) return std::nullopt;
  return static_cast<int>(d);
}
inline std::optional<float> FloatFromDouble(double d) {
  float f = static_cast<float>(d);
  if (!std::isfinite(d) || static_cast<double>(f) != d) return std::nullopt;
  return f;
}
inline std::optional<double> DoubleFromText(std::string_view s) {
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}
inline std::string TextOf(float f) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, r.ptr);
}

}  // namespace engine::settings_detail
