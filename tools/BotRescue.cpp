#include "tools/BotRescue.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/actors/Enemy.h"
#include "game/actors/Prisoner.h"
#include "game/actors/explosionBarrel.h"

namespace farshot::bot {
namespace {
// A blast reaches a character when one of its colliders touches the sphere: the bot counts on the
// middle of the figure well inside it, and keeps the prisoner and the marksman well outside.
constexpr float kFigureMiddle = 1.0f;   // metres above the feet
constexpr float kSureInside = 0.8f;     // metres inside the radius
constexpr float kSafelyOutside = 2.0f;  // metres beyond it
constexpr float kBarrelMiddle = 0.45f;  // metres above the barrel's foot

bool Alive(const Agent& a) { return !a.isDeath && a.gameObject().activeInHierarchy(); }

engine::Vec3 Middle(const Agent& a) { return a.transform().position() + engine::Vec3(0, kFigureMiddle, 0); }

struct Level {
  std::vector<Enemy*> enemies;  // alive
  std::vector<Agent*> spared;   // the prisoner and the marksman
  std::vector<explosionBarrel*> barrels;
};

// The lists are kept between looks, made before main (the bot looks every frame; the benchmarks count
// what a frame allocates).
Level g_level = [] {
  Level made;
  made.enemies.reserve(64);
  made.spared.reserve(8);
  made.barrels.reserve(32);
  return made;
}();

const Level& Look() {
  Level& l = g_level;
  l.enemies.clear();
  l.spared.clear();
  l.barrels.clear();
  engine::Engine::Get().ForEachObject([&](engine::GameObject& o) {
    if (!o.activeInHierarchy()) return;
    if (Enemy* e = o.GetComponent<Enemy>(); e && Alive(*e)) l.enemies.push_back(e);
    if (Agent* a = o.GetComponent<Agent>(); a && Alive(*a) && (IsPrisoner(a) || a->CompareTag("Player")))
      l.spared.push_back(a);
    if (explosionBarrel* b = o.GetComponent<explosionBarrel>(); b && b->explosionFX) l.barrels.push_back(b);
  });
  return l;
}

// True when this barrel's blast takes every enemy and nobody who must live.
bool EndsThemAll(const explosionBarrel& b, const Level& l) {
  const engine::Vec3 at = b.transform().position();
  const float r = static_cast<float>(b.explosionRadius);
  for (const Enemy* e : l.enemies)
    if (engine::Length(Middle(*e) - at) > r - kSureInside) return false;
  for (const Agent* a : l.spared)
    if (engine::Length(Middle(*a) - at) < r + kSafelyOutside) return false;
  return true;
}

}  // namespace

bool IsPrisoner(const engine::Component* c) { return c && c->gameObject().GetComponent<Prisoner>() != nullptr; }

engine::Component* ChooseTrainShot() {
  const Level& l = Look();
  if (l.enemies.empty()) return nullptr;
  if (l.enemies.size() == 1) return l.enemies.front();
  for (explosionBarrel* b : l.barrels)
    if (EndsThemAll(*b, l)) return b;
  return nullptr;  // no shot ends them all yet: wait for the train
}

engine::Vec3 RescueAimPoint(const engine::Component& target) {
  if (auto* a = dynamic_cast<const Agent*>(&target)) return a->GetAimPos();
  return target.transform().position() + engine::Vec3(0, kBarrelMiddle, 0);
}

}  // namespace farshot::bot
