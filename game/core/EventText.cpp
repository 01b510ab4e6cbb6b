/*
 * Converts event payloads to text and back. The Append overloads add one value to the end of the
 * caller's string, and those for objects, components and attack records all end in AppendName,
 * which writes "none" for null. The Parse overloads trim their input first; the ones for several
 * values split it and hand each piece to the single-number ones. No state is kept between calls.
 */
#include "game/core/EventText.h"

#include <charconv>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace farshot::eventtext {
namespace {
template <class T>
void AppendNumber(std::string& out, T v) {
  // A new stream has default formatting, six significant digits, so 0.1234567f is written as
  // 0.123457 and does not read back exactly.
  std::ostringstream s;
  s << v;
  out += s.str();
}
void AppendName(std::string& out, const engine::GameObject* obj) { out += obj ? obj->name() : "none"; }
void AppendTarget(std::string& out, const DamagableRef& target) {
  const engine::Component* c = target.component();
  AppendName(out, c ? &c->gameObject() : nullptr);
}

// Splits on runs of spaces and tabs.
template <size_t N>
bool Split(std::string_view text, std::string_view (&parts)[N]) {
  text = Trim(text);
  for (size_t i = 0; i < N; ++i) {
    if (text.empty()) return false;
    size_t end = text.find_first_of(" \t");
    parts[i] = text.substr(0, end);
    // Trimming the rest swallows a whole run of separators, so "5   105" gives "5" and "105" with
    // no empty part between.
    text = end == std::string_view::npos ? std::string_view{} : Trim(text.substr(end));
  }
  // Text left over means too many parts: "1 2 3" fails for N = 2.
  return text.empty();
}
}  // namespace

void Append(std::string& out, bool v) { out += v ? "true" : "false"; }
void Append(std::string& out, int v) { AppendNumber(out, v); }
void Append(std::string& out, float v) { AppendNumber(out, v); }
void Append(std::string& out, const std::string& v) { out += v; }
void Append(std::string& out, SceneIndex v) { AppendNumber(out, static_cast<int>(v)); }
void Append(std::string& out, engine::Vec3 v) {
  AppendNumber(out, v.x);
  out += ' ';
  AppendNumber(out, v.y);
  out += ' ';
  AppendNumber(out, v.z);
}
void Append(std::string& out, const engine::Transform* v) { AppendName(out, v ? &v->gameObject() : nullptr); }
void Append(std::string& out, const engine::GameObject* v) { AppendName(out, v); }
void Append(std::string& out, const engine::Component* v) { AppendName(out, v ? &v->gameObject() : nullptr); }
void Append(std::string& out, const AimInfo& v) { AppendTarget(out, v.target); }
void Append(std::string& out, const AttackDef& v) { AppendTarget(out, v.aimInfo.target); }

std::string_view Trim(std::string_view s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  const size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

bool Parse(std::string_view text, bool& out) {
  text = Trim(text);
  // The comma stores the value and then returns true, since the result reports success and not the
  // parsed bool.
  if (text == "true") return out = true, true;
  if (text == "false") return out = false, true;
  return false;
}

bool Parse(std::string_view text, int& out) {
  text = Trim(text);
  // std::from_chars does not accept a leading plus sign, so one is dropped here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // Both checks are needed: ec catches overflow, and end catches trailing text. "12a" fails,
  // though out already holds 12 by then.
  return ec == std::errc() && end == text.data() + text.size();
}

bool Parse(std::string_view text, float& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out == out;  // no NaN
}

bool Parse(std::string_view text, std::string& out) {
  text = Trim(text);
  // The size check stops a lone quote from counting as both the opening and the closing one.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  out.assign(text);
  return true;
}

bool Parse(std::string_view text, SceneIndex& out) {
  text = Trim(text);
  static constexpr std::string_view names[] = {"Intro", "Transition", "Game_Main_Raid", "Game_Train", "Game_Roof"};
  // The position in names becomes the enum value, so the order must match SceneIndex.
  for (int i = 0; i < 5; ++i)
    if (text == names[i]) return out = static_cast<SceneIndex>(i), true;
  // Parsing into a local leaves out untouched when the number is no scene, such as 5.
  int v = -1;
  if (!Parse(text, v) || !IsSceneIndex(v)) return false;
  out = static_cast<SceneIndex>(v);
  return true;
}

bool Parse(std::string_view text, int& a, int& b) {
  std::string_view p[2];
  return Split(text, p) && Parse(p[0], a) && Parse(p[1], b);
}

bool Parse(std::string_view text, engine::Vec3& out) {
  std::string_view p[3];
  // Parts are stored as they parse, so a bad y leaves x already overwritten.
  return Split(text, p) && Parse(p[0], out.x) && Parse(p[1], out.y) && Parse(p[2], out.z);
}

}  // namespace farshot::eventtext
