/*
 * Reads the simulated SDK's settings from a JSON file or from single key=value strings. Both ways
 * go through one table, kFields, which pairs each key with a function that checks a JSON value and
 * stores it. LoadFile and Apply write into a copy of the settings and assign it back only when
 * nothing failed, so a rejected input leaves the object as it was. A new setting needs a row in
 * the table to be settable.
 */
#include "engine/ads/SimulatedSdkSettings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// One settable value: its key and how to read it from JSON into a copy of the settings.
struct Field {
  const char* key;
  // Returns false without touching s when the value does not fit; Apply relies on this to try a
  // second reading on the same copy.
  bool (*read)(SimulatedSdkSettings& s, const Json& v);
};

// May write out even when it returns false (a negative number, for instance), so callers must test
// the result before using the value.
bool ReadNonNegative(const Json& v, double& out) {
  if (!v.is_number()) return false;
  out = v.get<double>();
  return std::isfinite(out) && out >= 0.0;
}

// M is a compile-time pointer to member, so each field gets a plain function that fits
// Field::read. Accepts 0 to 3600 inclusive.
template <float SimulatedSdkSettings::*M>
bool Seconds(SimulatedSdkSettings& s, const Json& v) {
  double d;
  if (!ReadNonNegative(v, d) || d > 3600.0) return false;
  s.*M = static_cast<float>(d);
  return true;
}

template <double SimulatedSdkSettings::*M>
bool Money(SimulatedSdkSettings& s, const Json& v) {
  double d;
  if (!ReadNonNegative(v, d)) return false;
  s.*M = d;
  return true;
}

template <int SimulatedSdkSettings::*M, int Max>
bool Count(SimulatedSdkSettings& s, const Json& v) {
  // A number written as 2.0 is not an integer to the JSON library and is refused.
  if (!v.is_number_integer()) return false;
  // Read wide and narrowed only after the range check: 3000000000 is refused instead of wrapping
  // in an int.
  const long long n = v.get<long long>();
  if (n < 0 || n > Max) return false;
  s.*M = static_cast<int>(n);
  return true;
}

template <std::string SimulatedSdkSettings::*M>
bool Text(SimulatedSdkSettings& s, const Json& v) {
  if (!v.is_string()) return false;
  s.*M = v.get<std::string>();
  return true;
}

bool NoFill(SimulatedSdkSettings& s, const Json& v) {
  if (!v.is_boolean()) return false;
  s.noFill = v.get<bool>();
  return true;
}

const Field kFields[] = {
    {"initLatency", Seconds<&SimulatedSdkSettings::initLatency>},
    {"loadLatency", Seconds<&SimulatedSdkSettings::loadLatency>},
    {"loadFailures", Count<&SimulatedSdkSettings::loadFailures, 1000000>},
    {"displayFailures", Count<&SimulatedSdkSettings::displayFailures, 1000000>},
    {"noFill", NoFill},
    {"consentDialogState", Count<&SimulatedSdkSettings::consentDialogState, 2>},
    {"countryCode", Text<&SimulatedSdkSettings::countryCode>},
    {"closeDelay", Seconds<&SimulatedSdkSettings::closeDelay>},
    {"rewardSeconds", Seconds<&SimulatedSdkSettings::rewardSeconds>},
    {"interstitialRevenue", Money<&SimulatedSdkSettings::interstitialRevenue>},
    {"rewardedRevenue", Money<&SimulatedSdkSettings::rewardedRevenue>},
    {"bannerRevenue", Money<&SimulatedSdkSettings::bannerRevenue>},
    {"networkName", Text<&SimulatedSdkSettings::networkName>},
    {"interstitialPrefab", Text<&SimulatedSdkSettings::interstitialPrefab>},
    {"rewardedPrefab", Text<&SimulatedSdkSettings::rewardedPrefab>},
    {"bannerPrefab", Text<&SimulatedSdkSettings::bannerPrefab>},
    {"debuggerPrefab", Text<&SimulatedSdkSettings::debuggerPrefab>},
};

const Field* FindField(std::string_view key) {
  for (const Field& f : kFields)
    if (key == f.key) return &f;
  return nullptr;
}

}  // namespace

bool SimulatedSdkSettings::LoadFile(const std::string& path, std::string& error) {
  Json j;
  if (!Resources::ReadJson(path, j, error)) return false;
  if (!j.is_object()) {
    error = path + ": expected an object of simulated SDK settings";
    return false;
  }
  // Starts from the current values, so keys absent from the file keep them.
  SimulatedSdkSettings copy = *this;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const Field* f = FindField(it.key());
    if (!f) {
      error = path + ": unknown simulated SDK setting \"" + it.key() + "\"";
      return false;
    }
    if (!f->read(copy, it.value())) {
      error = path + ": \"" + it.key() + "\" has a value that does not fit it";
      return false;
    }
  }
  *this = std::move(copy);
  return true;
}

bool SimulatedSdkSettings::Apply(std::string_view assignment, std::string& error) {
  // Only the first '=' splits, so the value may contain more of them; an empty key is refused.
  const size_t eq = assignment.find('=');
  if (eq == std::string_view::npos || eq == 0) {
    error = "an advert setting is written key=value";
    return false;
  }
  const std::string key(assignment.substr(0, eq));
  const std::string text(assignment.substr(eq + 1));
  const Field* f = FindField(key);
  if (!f) {
    error = "unknown advert setting \"" + key + "\"";
    return false;
  }
  // A number, true or false is read as such; anything else is text.
  Json value;
  try {
    value = Json::parse(text, nullptr, false);
  } catch (const Json::exception&) {  // numbers beyond double range
    value = Json();
  }
  // Unparsable text such as House or 007, and an empty value, become strings here.
  if (value.is_discarded() || value.is_object() || value.is_array() || value.is_null()) value = text;
  SimulatedSdkSettings copy = *this;
  // A text setting may look like a number: for networkName=42 the first read refuses the number,
  // and the second stores "42" exactly as typed.
  if (!f->read(copy, value) && !(value.is_number() && f->read(copy, Json(text)))) {
    error = "advert setting \"" + key + "\" does not take \"" + text + "\"";
    return false;
  }
  *this = std::move(copy);
  return true;
}

}  // namespace engine
