#pragma once
// Payloads of the bus as text, for the development hooks of EventManager (the trace and raising by
// name). Not used on any path of the game itself.
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "game/core/AimInfo.h"
#include "game/core/AttackDef.h"
#include "game/core/SceneIndex.h"

namespace engine {
class Component;
class GameObject;
class Transform;
}  // namespace engine

namespace farshot::eventtext {

// ---- formatting (appends to out) ----
void Append(std::string& out, bool v);
void Append(std::string& out, int v);
void Append(std::string& out, float v);
void Append(std::string& out, const std::string& v);
void Append(std::string& out, SceneIndex v);
void Append(std::string& out, engine::Vec3 v);
void Append(std::string& out, const engine::Transform* v);
void Append(std::string& out, const engine::GameObject* v);
void Append(std::string& out, const engine::Component* v);
void Append(std::string& out, const AimInfo& v);
void Append(std::string& out, const AttackDef& v);

template <class... A>
std::string Format(const A&... values) {
  std::string out;
  bool first = true;
  auto one = [&](const auto& v) {
    if (!first) out += ' ';
    first = false;
    Append(out, v);
  };
  (one(values), ...);
  (void)one;
  return out;
}

// ---- parsing (the whole text must be used; false when it does not parse) ----
std::string_view Trim(std::string_view s);
bool Parse(std::string_view text, bool& out);
bool Parse(std::string_view text, int& out);
bool Parse(std::string_view text, float& out);
bool Parse(std::string_view text, std::string& out);
bool Parse(std::string_view text, SceneIndex& out);
bool Parse(std::string_view text, int& a, int& b);
bool Parse(std::string_view text, engine::Vec3& out);

}  // namespace farshot::eventtext
