#pragma once
#include "PlayerFixture.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/actors/Agent.h"
#include "game/economy/UpgradeManager.h"
#include "game/input/CanvasRatio.h"
#include "game/input/EasyJoystick.h"
#include "game/player/Aim.h"
#include "game/player/CamStickControl.h"
#include "game/player/Player_Soldier.h"
#include "game/player/Weapon.h"

// Something to shoot at: a body collider and a head collider on one object that takes damage.
struct ShotTarget : engine::Component, farshot::IDamagable {
  int hits = 0;
  bool lastWasBulletTime = false;
  void GetDamage(farshot::AttackDef& a) override {
    ++hits;
    lastWasBulletTime = a.isBulletTime;
  }
  bool IsFlesh() override { return true; }
};

// The shipped player and camera rig on the fixed clock, driven through the touch path (scripted
// presses, moves and releases in screen pixels) with the level's aiming allowed (onTargetActive).
class SoldierTest : public PlayerTest {
 protected:
  farshot::Player_Soldier* player = nullptr;
  farshot::CamStickControl* rig = nullptr;
  ShotTarget* target = nullptr;
  engine::Collider* body = nullptr;
  engine::Collider* head = nullptr;

  void SetUp() override {
    PlayerTest::SetUp();
    farshot::CanvasRatio::ratioX = farshot::CanvasRatio::ratioY = 1.0f;
    farshot::Aim::aimInfo = farshot::AimInfo{};
    rig = Spawn("Prefabs/CameraRig", {0, 1.72f, 0})->GetComponent<farshot::CamStickControl>();
    player = Spawn("Prefabs/Player", {0, 0, 0}, engine::Euler(0, 165, 0))->GetComponent<farshot::Player_Soldier>();
    ASSERT_NE(player, nullptr);
    engine::GameObject* t = engine::GameObject::Create("Target");
    t->transform().SetPosition({0, 1.0f, 40});
    target = t->AddComponent<ShotTarget>();
    engine::GameObject* b = engine::GameObject::Create("Body", &t->transform());
    b->setTag("DamageCollider");
    body = b->AddComponent<engine::BoxCollider>();
    engine::GameObject* h = engine::GameObject::Create("Head", &t->transform());
    h->transform().SetLocalPosition({0, 0.7f, 0});
    h->setTag("Head");
    head = h->AddComponent<engine::SphereCollider>();
    Frames(1);
    farshot::EventManager::Fire_onTargetActive(true);
  }
  void TearDown() override {
    farshot::Aim::aimInfo = farshot::AimInfo{};
    PlayerTest::TearDown();
  }

  // The aim probe's record: on the target's body or head, or nothing.
  void AimAt(engine::Collider* c) {
    farshot::AimInfo a;
    if (c) {
      a.damagePos = c->transform().position();
      a.target = farshot::DamagableRef(target);
      a.collider = engine::Ref<engine::Collider>(c);
    } else {
      a.damagePos = {0, 0, 300};
    }
    farshot::Aim::aimInfo = a;
  }

  void Press(float x = 540, float y = 900) { engine::InputSystem::QueuePress(x, y); }
  void Move(float x, float y) { engine::InputSystem::QueueMove(x, y); }
  void Release(float x = 540, float y = 900) { engine::InputSystem::QueueRelease(x, y); }
  // A touch held for `frames` frames and released: the release lands in the frame after the last held one.
  void Touch(int frames) {
    Press();
    Frames(frames);
    Release();
    Frames(1);
  }
  // Frames until the sniper may fire again (recoil over, more than 0.9 s since the shot).
  void CoolDown() { Frames(60); }
};
