#include "tools/BotCampaign.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/UpgradeManager.h"
#include "game/ui/LevelCompletePanel.h"

namespace farshot {
namespace {

constexpr int kFramesBetweenTaps = 12;

LevelCompletePanel* FindPanel() {
  LevelCompletePanel* found = nullptr;
  engine::Engine::Get().ForEachObject([&](engine::GameObject& o) {
    if (!found && o.activeInHierarchy())
      if (auto* p = o.GetComponent<LevelCompletePanel>()) found = p;
  });
  return found;
}

// A button a player could tap now: on screen and interactable.
bool Tappable(engine::Button* b) { return b && b->gameObject().activeInHierarchy() && b->IsInteractable(); }
bool Showing(engine::GameObject* o) { return o && o->activeInHierarchy(); }

}  // namespace

void BotCampaign::LevelFinished(bool won) {
  lastWon_ = won;
  (won ? won_ : lost_) += 1;
  step_ = Step::WaitButtons;
  wait_ = 0;
}

void BotCampaign::SceneLoaded() {
  if (step_ == Step::Confirm) Leaving();  // the tap took and the screen went at once
  if (step_ == Step::Left) step_ = Step::Playing;
}

void BotCampaign::Leaving() {
  step_ = Step::Left;
  if (levelsFinished() < levels_ || done_) return;
  done_ = true;
  if (!summary_) return;
  std::printf(
      "bot campaign levels=%d won=%d lost=%d wallet=%d weapon=%d reload_level=%d magazine_level=%d seconds=%.1f\n",
      levelsFinished(), won_, lost_, UpgradeManager::Wallet(), LevelCompletePanel::Weapon(),
      UpgradeManager::Reload_Speed_Level(), UpgradeManager::Magazine_Capacity_Level(), engine::Time::time());
  std::fflush(stdout);
}

void BotCampaign::Tap(engine::Button& button) {
  engine::RectTransform* rt = button.gameObject().GetComponent<engine::RectTransform>();
  engine::Rect r = rt ? rt->screenRect() : engine::Rect{};
  tapAt_ = (r.min + r.max) * 0.5f;
  engine::InputSystem::QueuePress(tapAt_.x, tapAt_.y);
  releasePending_ = true;
  wait_ = kFramesBetweenTaps;
}

void BotCampaign::Tick() {
  if (releasePending_) {
    // A tap: the finger goes down one frame and up the next.
    engine::InputSystem::QueueRelease(tapAt_.x, tapAt_.y);
    releasePending_ = false;
    return;
  }
  if (wait_ > 0 && --wait_ > 0) return;
  if (step_ == Step::Playing || step_ == Step::Left || done_) return;
  LevelCompletePanel* panel = FindPanel();
  if (!panel && step_ == Step::Confirm) return Leaving();  // the screen has gone with its scene
  if (!panel) return;
  engine::Button* next = panel->nextButton.get();
  engine::Button* retry = panel->retryButton.get();
  engine::Button* leave = lastWon_ ? next : retry;

  switch (step_) {
    case Step::WaitButtons:
      // The claim panel may open during the weapon bar's fill: claim as soon as it offers a weapon.
      if (Showing(panel->weaponUpgradePanel.get()) && Tappable(panel->claimButton.get()))
        return Tap(*panel->claimButton);
      if (Tappable(leave)) step_ = Step::Upgrade;
      return;

    case Step::Upgrade: {
      step_ = Step::Leave;
      UpgradeManager* shop = UpgradeManager::instance.get();
      if (!shop) return;
      engine::Button* reload = shop->ReloadSpeedButton.get();
      engine::Button* magazine = shop->MagazineButton.get();
      bool canReload = Tappable(reload), canMagazine = Tappable(magazine);
      if (canReload && (!canMagazine || shop->Reload_SpeedCost <= shop->Magazine_CapacityCost)) return Tap(*reload);
      if (canMagazine) return Tap(*magazine);
      return;
    }

    case Step::Leave:
      if (!Tappable(leave)) return;
      if (!summary_ && levelsFinished() >= levels_) {
        // The one-level run stays on its screen: the level's purses stay as the level left them.
        step_ = Step::Left;
        done_ = true;
        return;
      }
      Tap(*leave);
      step_ = Step::Confirm;
      confirmFrames_ = 0;
      return;

    case Step::Confirm:
      // A tap that did not take is tried again; the button itself acts only once.
      if (panel->isLeaving()) return Leaving();
      if (++confirmFrames_ > 30) step_ = Step::Leave;
      return;

    default:
      return;
  }
}

}  // namespace farshot
