#pragma once
// Train: a vehicle that drives along its own forward direction at `speed` units per second of game
// time and kills every character it touches. It stands still while the headshot bullet time runs and
// goes on from the same place afterwards.
//
//   { "type": "Train", "speed": 6 }   (with a kinematic Rigidbody and a trigger BoxCollider on a layer
//                                       that meets the characters' bones, e.g. "Default")
//
// Does not: steer, stop at the end of its track, or harm anything that is not a character.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
}

namespace farshot {

class Agent;
class Bullet;
struct AimInfo;

class Train : public engine::Component {
 public:
  // ---- designer fields ----
  float speed = 0.0f;  // units per second of game time

  // ---- state ----
  bool isHeadShotBulletTime = false;  // the headshot sequence runs: the train stands still
  engine::Ref<Agent> agent;           // the last character it touched

  // ---- hooks ----
  void Awake() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnDestroy() override;

  // ---- bus ----
  void onHeadshotBulletTimeBegin(Bullet* bullet, AimInfo aimInfo);
  void onHeadshotBulletTimeEnd();
};

}  // namespace farshot
