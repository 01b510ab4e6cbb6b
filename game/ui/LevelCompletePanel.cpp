/*
 * Runs the result screen as a chain of coroutines and button handlers around two stored values,
 * the weapon bar and the weapon index. onLevelCompleted starts LevelCompeletedCR, which shows a
 * form and, on a win, starts FillCR or NoNewWeapon; both of these end by setting isUpgrade, which
 * Next waits for. Claim may cut into a running fill and then has to do that part of its work.
 * leaving_ is shared by Next and Retry, so only one of them can leave the screen.
 */
#include "game/ui/LevelCompletePanel.h"

#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AdsManager.h"
#include "game/core/EventManager.h"
#include "game/core/Taptic.h"
#include "game/economy/UpgradeManager.h"
#include "game/economy/WeaponData.h"

namespace farshot {
namespace {

// A catalogue picture path ("Sprites/Weapons/Ranger") as the UI sprite name ("Weapons/Ranger").
std::string SpriteName(std::string_view path) {
  constexpr std::string_view kSprites = "Sprites/";
  // A path without the folder in front comes back unchanged.
  if (path.substr(0, kSprites.size()) == kSprites) path.remove_prefix(kSprites.size());
  return std::string(path);
}

void Show(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
void Show(const engine::Ref<engine::Button>& b, bool on) {
  if (b) b->gameObject().SetActive(on);
}

int CatalogueSize() { return static_cast<int>(WeaponData::GetAllWeapons().size()); }

}  // namespace

// Read from the preferences on every call, so the bar carries over from level to level; a missing
// key reads as an empty bar.
float LevelCompletePanel::Gun_Fiil() { return engine::Prefs::GetFloat(kGunFillKey, 0.0f); }
void LevelCompletePanel::Gun_Fiil(float value) { engine::Prefs::SetFloat(kGunFillKey, value); }
int LevelCompletePanel::Weapon() { return engine::Prefs::GetInt(WeaponData::kWeaponKey, 0); }
void LevelCompletePanel::Weapon(int value) { engine::Prefs::SetInt(WeaponData::kWeaponKey, value); }

void LevelCompletePanel::GunDisplay() {
  // With 4 weapons the last index is 3, and 3 + 1 == 4 leaves the name and pictures alone.
  if (Weapon() + 1 == CatalogueSize()) return;  // the last weapon is in use
  const WeaponData& next = WeaponData::GetNextWeapon();
  if (gunNameText) gunNameText->text = next.GetName();
  std::string sprite = SpriteName(next.GetSprite());
  // Both images get the same picture: gun is the one whose fillAmount grows, and gunBG stays
  // behind it as the whole shape.
  if (gun) gun->sprite = sprite;
  if (gunBG) gunBG->sprite = sprite;
}

void LevelCompletePanel::Awake() {
  GunDisplay();
  isPanelOpened = false;
  EventManager::onLevelCompleted.Add(this, &LevelCompletePanel::onLevelCompleted);
  if (claimButton) claimButton->onClick.Add(this, &LevelCompletePanel::Claim);
  if (nextButton) nextButton->onClick.Add(this, &LevelCompletePanel::Next);
  if (retryButton) retryButton->onClick.Add(this, &LevelCompletePanel::Retry);
  if (levelText) levelText->text = "Level " + std::to_string(engine::Prefs::GetInt("currentLevel", 1));
  EventManager::onEnemyEscape.Subscribe(this, &LevelCompletePanel::onEnemyEscape);
  subscribed_ = true;
  Show(weaponUpgradePanel, false);
  Show(nextButton, false);
  Show(retryButton, false);
  // The subscriptions above stay in force while the object is off, which is how onLevelCompleted
  // can switch it on again.
  gameObject().SetActive(false);
}

void LevelCompletePanel::OnDestroy() {
  // Only Awake sets the flag, so a panel destroyed before its Awake, or a second call, removes
  // nothing.
  if (!subscribed_) return;
  subscribed_ = false;
  EventManager::onEnemyEscape.Unsubscribe(this, &LevelCompletePanel::onEnemyEscape);
  EventManager::onLevelCompleted.Remove(this, &LevelCompletePanel::onLevelCompleted);
  if (claimButton) claimButton->onClick.Remove(this, &LevelCompletePanel::Claim);
  if (nextButton) nextButton->onClick.Remove(this, &LevelCompletePanel::Next);
  if (retryButton) retryButton->onClick.Remove(this, &LevelCompletePanel::Retry);
}

void LevelCompletePanel::onEnemyEscape(engine::Transform*) {
  // Only the wording changes here; showing the failure form is left to onLevelCompleted.
  if (failText) failText->text = "TARGET ESCAPED";
}

void LevelCompletePanel::onLevelCompleted(bool isSuccess) {
  if (isPanelOpened) return;  // the result may be raised again; the first one counts
  isPanelOpened = true;
  // Both forms are hidden first, so switching the object on shows neither until the routine has
  // chosen one.
  Show(successPanel, false);
  Show(failPanel, false);
  gameObject().SetActive(true);
  StartCoroutine(LevelCompeletedCR(isSuccess));
}

engine::Routine LevelCompletePanel::LevelCompeletedCR(bool isSuccess) {
  EventManager::Fire_doSlowMotion(1.5f);
  co_await engine::WaitSeconds(1.0f);
  EventManager::Fire_onAim(false);
  gameObject().SetActive(true);
  co_await engine::WaitSeconds(0.6f);

  Show(successPanel, isSuccess);
  Show(failPanel, !isSuccess);
  if (engine::AudioSource* s = levelSuccessSource.get()) {
    // On a win, or without a failure clip, the source plays the clip it already has.
    if (!isSuccess && levelFailClip) s->clip = levelFailClip;
    s->Play();
  }
  if (isSuccess) {
    EventManager::Fire_increaseLevel();
    if (Weapon() == CatalogueSize() - 1)
      NoNewWeapon();
    else
      fill_ = StartCoroutine(FillCR());
    EventManager::Fire_onLevelCoinEarningsAnimate(UpgradeManager::Level_Wallet());
    EventManager::Fire_onHeadshotCoinEarningsAnimate(UpgradeManager::Headshot_Wallet());
  }
  co_await engine::WaitSeconds(1.5f);

  Show(nextButton, isSuccess);
  Show(retryButton, !isSuccess);
}

engine::Routine LevelCompletePanel::FillCR() {
  float elapsed = 0;
  // The growing value stays local until the end, so ClaimCheck goes on reading the value stored
  // before this fill. A stored 0.8 grows to about 1.0 here without opening the claim panel; a fill
  // that starts with 1.0 or more in the store opens it on its first frame.
  float progress = Gun_Fiil();
  while (elapsed < 1.0f) {
    Taptic::Light();
    const float dt = engine::Time::deltaTime();
    progress += baseUpgradeSpeed * dt;
    if (gun) gun->fillAmount = progress;
    ClaimCheck();
    elapsed += dt;
    co_await engine::NextFrame();
  }
  // Reached only when the fill runs to its end; one stopped by Claim stores nothing.
  Gun_Fiil(progress);
  isUpgrade = true;
}

void LevelCompletePanel::ClaimCheck() {
  if (Gun_Fiil() >= 1.0f) Show(weaponUpgradePanel, true);
}

void LevelCompletePanel::NoNewWeapon() {
  // No fill runs with the last weapon in use, so the flag that Next waits for is set here.
  isUpgrade = true;
  if (gun) gun->setEnabled(false);
  if (gunBG) gunBG->setEnabled(false);
}

void LevelCompletePanel::Claim() {
  if (fill_) {
    // The running fill started from the full bar that this claim empties: it ends here.
    StopCoroutine(fill_);
    fill_ = {};
    // FillCR sets this at its end, which a stopped fill never reaches; without it Next would
    // ignore every press.
    isUpgrade = true;
  }
  Show(weaponUpgradePanel, false);
  Taptic::Heavy();
  Gun_Fiil(0.0f);
  if (gun) gun->fillAmount = Gun_Fiil();
  // The index moves before GunDisplay reads it: claiming from index 1 stores 2, and the display
  // then offers the weapon after 2, or stays as it is if 2 is the last.
  Weapon(Weapon() + 1);
  GunDisplay();
}

void LevelCompletePanel::Next() {
  if (!isUpgrade || leaving_) return;
  // Set before the events are raised, so a press that arrives while they are handled is already
  // ignored.
  leaving_ = true;
  if (nextButton) nextButton->interactable = false;
  EventManager::Fire_onNextLevel();
  AdsManager::ShowInterstitial({});
}

void LevelCompletePanel::Retry() {
  if (leaving_) return;
  leaving_ = true;
  if (retryButton) retryButton->interactable = false;
  EventManager::Fire_onReloadLevel();
}

}  // namespace farshot
