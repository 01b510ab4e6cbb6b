#pragma once
// The marksman as the player meets him: the shipped play canvas (touch area, joystick, scope button and
// aim canvases), the shipped camera rig and player, driven by scripted pointer events that enter where
// the device's do (the input system, hit-tested by the UI's event system) on a 540 x 960 screen. No
// relay: every press and release reaches the player through the touch area and the joystick.
#include "PlayerFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITypes.h"
#include "game/input/CanvasRatio.h"
#include "game/input/TouchToAimArea.h"
#include "game/player/Aim.h"
#include "game/player/CamStickControl.h"
#include "game/player/Player_Soldier.h"
#include "game/player/Weapon.h"

class PlayScreenTest : public PlayerTest {
 protected:
  engine::GameObject* canvas = nullptr;
  farshot::TouchToAimArea* area = nullptr;
  farshot::CamStickControl* rig = nullptr;
  farshot::Player_Soldier* player = nullptr;

  // The screen's middle, and the scope button in the upper right (120 x 330 reference units in).
  static constexpr float kX = 270, kY = 480;
  static constexpr float kCloseX = 480, kCloseY = 795;

  void SetUp() override {
    PlayerTest::SetUp();
    engine::Screen::SetSize(540, 960);
    engine::RegisterUiTypes();
    farshot::Aim::aimInfo = farshot::AimInfo{};
  }
  void TearDown() override {
    farshot::Aim::aimInfo = farshot::AimInfo{};
    PlayerTest::TearDown();
    farshot::CanvasRatio::ratioX = farshot::CanvasRatio::ratioY = 1;
  }

  // The play screen, the post's rig and player, and the level made ready for aiming.
  void Build(int weapon = 0) {
    engine::Prefs::SetInt("Weapon", weapon);
    canvas = Spawn("Prefabs/UI/PlayCanvas");
    ASSERT_NE(canvas, nullptr);
    area = canvas->GetComponentInChildren<farshot::TouchToAimArea>(true);
    rig = Spawn("Prefabs/CameraRig", {-1.05f, 1.72f, -1.5f})->GetComponent<farshot::CamStickControl>();
    player = Spawn("Prefabs/Player")->GetComponent<farshot::Player_Soldier>();
    ASSERT_NE(player, nullptr);
    Frames(2);
    farshot::EventManager::Fire_onTargetActive(true);
    Frames(1);
  }

  void Press(float x = kX, float y = kY) { engine::InputSystem::QueuePress(x, y); }
  void Move(float x, float y) { engine::InputSystem::QueueMove(x, y); }
  void Release(float x = kX, float y = kY) { engine::InputSystem::QueueRelease(x, y); }
  // A touch held for `frames` frames and released: the release lands in the frame after the last held one.
  void Touch(int frames, float x = kX, float y = kY) {
    Press(x, y);
    Frames(frames);
    Release(x, y);
    Frames(1);
  }
  void TapClose() {
    Press(kCloseX, kCloseY);
    Release(kCloseX, kCloseY);
    Frames(1);
  }
  bool Shown(const char* path) const {
    engine::Transform* t = canvas->transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t && t->gameObject().activeInHierarchy();
  }
};
