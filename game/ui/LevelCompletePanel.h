#pragma once
// LevelCompletePanel: the result screen of a level. Hidden until the level ends; on the first
// onLevelCompleted of the level it plays the result sequence (every wait in scaled time):
//
//   doSlowMotion(1.5), 1 s, onAim(false), the screen shows, 0.6 s, the success or failure form and the
//   result sound; on success increaseLevel, the weapon bar's fill (or, with the last weapon in use, the
//   pictures hidden), the two payouts (onLevelCoinEarningsAnimate with "Level_Wallet", then
//   onHeadshotCoinEarningsAnimate with "Headshot_Wallet"); 1.5 s; then the next button (success) or the
//   retry button (failure) - 3.1 s after the level's end.
//
// The weapon bar ("Gun_Fiil") grows by baseUpgradeSpeed per second of the one-second fill, so by at
// least 0.2 a won level; the claim panel opens during a fill that starts from a full bar (the sixth won
// level from a fresh store) and stays open until claimed. A claim empties the bar, moves "Weapon" on by
// one and shows the weapon after it; a claim during the fill ends that fill (its progress would
// otherwise be stored over the emptied bar and offer the next weapon one level later).
//
// The next button works once the fill is over (isUpgrade) and only once per screen: it raises
// onNextLevel and then asks for an interstitial, and every later press is ignored (a second onNextLevel
// would start a second transition and skip a level). The retry button raises onReloadLevel, also once.
//
//   { "type": "LevelCompletePanel", "levelText": "...", "failText": "...", "successPanel": "...",
//     "failPanel": "...", "weaponUpgradePanel": "...", "nextButton": "...", "retryButton": "...",
//     "claimButton": "...", "gunBG": "...", "gun": "...", "gunNameText": "...",
//     "levelSuccessSource": "...", "levelFailClip": "failure_sting" }
// on the screen's own object, which it hides on creation. The weapon pictures are the UI sprites of the
// catalogue's weaponImage ("Sprites/Weapons/Ranger" is the sprite "Weapons/Ranger").
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace farshot {

class LevelCompletePanel : public engine::Component {
 public:
  // ---- stored weapon progress ----
  static constexpr const char* kGunFillKey = "Gun_Fiil";
  static float Gun_Fiil();
  static void Gun_Fiil(float value);
  static int Weapon();
  static void Weapon(int value);

  // ---- designer fields ----
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> failText;
  engine::Ref<engine::GameObject> successPanel, failPanel;
  engine::Ref<engine::GameObject> weaponUpgradePanel;
  engine::Ref<engine::Button> nextButton, retryButton, claimButton;
  engine::Ref<engine::Image> gunBG, gun;
  engine::Ref<engine::Text> gunNameText;
  engine::Ref<engine::AudioSource> levelSuccessSource;
  std::shared_ptr<const engine::AudioClip> levelFailClip;  // played instead on failure, when set

  // ---- state ----
  bool isPanelOpened = false;
  float baseUpgradeSpeed = 0.2f;  // bar per second of the fill
  bool isUpgrade = false;         // the fill is over (or there is no further weapon)
  bool isLeaving() const { return leaving_; }
  bool fillRunning() const { return static_cast<bool>(fill_); }

  // Shows the weapon after the one in use (name and pictures); changes nothing with the last one in use.
  void GunDisplay();

  // ---- hooks ----
  void Awake() override;
  void OnDestroy() override;

  // ---- the buttons (bound on creation) ----
  void Claim();
  void Next();
  void Retry();

 private:
  void onLevelCompleted(bool isSuccess);
  void onEnemyEscape(engine::Transform* escapeT);
  engine::Routine LevelCompeletedCR(bool isSuccess);
  engine::Routine FillCR();
  void ClaimCheck();
  void NoNewWeapon();

  engine::RoutineHandle fill_;
  bool leaving_ = false;
  bool subscribed_ = false;
};

}  // namespace farshot
