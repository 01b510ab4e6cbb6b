/*
 * Keeps the economy values in the settings store and runs the panel that sells the two upgrades.
 * Awake finds the panel's parts, takes the prices from the stored levels and hooks up the buttons.
 * Once the level has completed, Update calls Refresh each frame to bring texts and buttons in line
 * with the store. A coin button calls a Buy method directly, while a rewarded button reaches the
 * same method through an advert callback that sets isRewarded first. The static instance lets that
 * callback find the live panel.
 */
#include "game/economy/UpgradeManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimation.h"
#include "game/core/AdsManager.h"
#include "game/core/EventManager.h"
#include "game/core/Taptic.h"

namespace farshot {

using engine::Prefs;

float UpgradeManager::Reload_Speed() { return Prefs::GetFloat(Keys::Reload_Speed, Defaults::Reload_Speed); }
void UpgradeManager::Reload_Speed(float value) { Prefs::SetFloat(Keys::Reload_Speed, value); }
int UpgradeManager::Reload_Speed_Level() {
  return Prefs::GetInt(Keys::Reload_Speed_Level, Defaults::Reload_Speed_Level);
}
void UpgradeManager::Reload_Speed_Level(int value) { Prefs::SetInt(Keys::Reload_Speed_Level, value); }
int UpgradeManager::Magazine_Capacity() { return Prefs::GetInt(Keys::Magazine_Capacity, Defaults::Magazine_Capacity); }
void UpgradeManager::Magazine_Capacity(int value) { Prefs::SetInt(Keys::Magazine_Capacity, value); }
int UpgradeManager::Magazine_Capacity_Level() {
  return Prefs::GetInt(Keys::Magazine_Capacity_Level, Defaults::Magazine_Capacity_Level);
}
void UpgradeManager::Magazine_Capacity_Level(int value) { Prefs::SetInt(Keys::Magazine_Capacity_Level, value); }
int UpgradeManager::Wallet() { return Prefs::GetInt(Keys::Wallet, Defaults::Wallet); }
void UpgradeManager::Wallet(int value) { Prefs::SetInt(Keys::Wallet, value); }
int UpgradeManager::Level_Wallet() { return Prefs::GetInt(Keys::Level_Wallet, Defaults::Level_Wallet); }
void UpgradeManager::Level_Wallet(int value) { Prefs::SetInt(Keys::Level_Wallet, value); }
int UpgradeManager::Headshot_Wallet() { return Prefs::GetInt(Keys::Headshot_Wallet, Defaults::Headshot_Wallet); }
void UpgradeManager::Headshot_Wallet(int value) { Prefs::SetInt(Keys::Headshot_Wallet, value); }

// Clamping keeps the index inside the table: a stored level of 9 gives costs[7] = 7000, and -2
// gives costs[0] = 0.
int UpgradeManager::CostAt(int level) { return costs[static_cast<size_t>(std::clamp(level, 0, kMaxLevel))]; }

void UpgradeManager::Awake() {
  // The newest panel wins, and the older one goes with its whole object. Its OnDestroy clears
  // instance only if that still points to itself, so it cannot wipe out the new panel's
  // registration.
  if (UpgradeManager* other = instance.get(); other && other != this) engine::GameObject::Destroy(&other->gameObject());
  instance = engine::Ref<UpgradeManager>(this);
  _audioSoruce = engine::Ref<engine::AudioSource>(gameObject().GetComponent<engine::AudioSource>());
  if (MagazineButton)
    MagazineAnimation =
        engine::Ref<engine::UIAnimation>(MagazineButton->gameObject().GetComponent<engine::UIAnimation>());
  if (ReloadSpeedButton)
    ReloadSpeedAnimation =
        engine::Ref<engine::UIAnimation>(ReloadSpeedButton->gameObject().GetComponent<engine::UIAnimation>());
  // The bus empties its public events with the scene; the subscription is still taken out on
  // destruction, since a panel may go before its scene does.
  EventManager::onLevelCompleted.Add(this, &UpgradeManager::onLevelCompleted);
  // Lets OnDestroy skip the removal when Awake never subscribed.
  subscribed_ = true;
  // Prices are held in fields and renewed only here and after a purchase, whereas Refresh reads
  // the levels from the store each time. Code that writes a level directly leaves the old price
  // showing.
  Reload_SpeedCost = CostAt(Reload_Speed_Level());
  Magazine_CapacityCost = CostAt(Magazine_Capacity_Level());
  if (ReloadSpeedButton) ReloadSpeedButton->onClick.Add(this, &UpgradeManager::BuyReloadSpeed);
  if (MagazineButton) MagazineButton->onClick.Add(this, &UpgradeManager::BuyMagazineCapacity);
  if (ReloadSpeedRewardedButton) ReloadSpeedRewardedButton->onClick.Add(this, &UpgradeManager::RewardedReloadSpeed);
  if (MagazineRewardedButton) MagazineRewardedButton->onClick.Add(this, &UpgradeManager::RewardedMagazineCapacity);
}

void UpgradeManager::OnDestroy() {
  if (subscribed_) EventManager::onLevelCompleted.Remove(this, &UpgradeManager::onLevelCompleted);
  subscribed_ = false;
  if (ReloadSpeedButton) ReloadSpeedButton->onClick.Remove(this, &UpgradeManager::BuyReloadSpeed);
  if (MagazineButton) MagazineButton->onClick.Remove(this, &UpgradeManager::BuyMagazineCapacity);
  if (ReloadSpeedRewardedButton) ReloadSpeedRewardedButton->onClick.Remove(this, &UpgradeManager::RewardedReloadSpeed);
  if (MagazineRewardedButton) MagazineRewardedButton->onClick.Remove(this, &UpgradeManager::RewardedMagazineCapacity);
  if (instance.get() == this) instance.reset();
}

// Success and failure both open the panel's refresh, and nothing in this class turns it off again.
void UpgradeManager::onLevelCompleted(bool) { isEndPanelOpen = true; }

void UpgradeManager::Update() {
  if (isEndPanelOpen) Refresh();
}

void UpgradeManager::ShowNumber(engine::Text* text, int value, const char* prefix, const char* suffix, int& shown) {
  // shown remembers the last number written to this text. It starts at -1, which no price in the
  // table equals, so the first price is written.
  if (!text || shown == value) return;
  shown = value;
  // The longest result, "Level " with an 11-character int, fits easily; snprintf would cut off
  // anything longer rather than overrun.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s%d%s", prefix, value, suffix);
  text->text = buf;
}

void UpgradeManager::Refresh() {
  const int wallet = Wallet();
  const int reloadLevel = Reload_Speed_Level(), magazineLevel = Magazine_Capacity_Level();
  // Texts first: the price and the level of each upgrade ("MAX" over the price at the top).
  auto price = [this](engine::Text* text, int level, int cost, int& shown) {
    // kShownMax (-2) differs from the table's prices and from the initial -1, so "MAX" is written
    // once and then left alone.
    if (level != kMaxLevel) return ShowNumber(text, cost, "", "$", shown);
    if (text && shown != kShownMax) text->text = "MAX";
    shown = kShownMax;
  };
  price(Reload_SpeedCostTxt.get(), reloadLevel, Reload_SpeedCost, shownReloadCost_);
  ShowNumber(Reload_Speed_LevelTxt.get(), reloadLevel, "Level ", "", shownReloadLevel_);
  price(Magazine_CapacityCostTxt.get(), magazineLevel, Magazine_CapacityCost, shownMagazineCost_);
  ShowNumber(Magazine_Capacity_LevelTxt.get(), magazineLevel, "Level ", "", shownMagazineLevel_);

  // Buttons: a coin button while the wallet holds the price, the rewarded one instead while it does not.
  auto buttons = [wallet](engine::Button* coin, engine::Button* rewarded, int cost) {
    // With 1000 coins at level 1 the price is 800: the coin button works and the rewarded one is
    // hidden. After buying, 200 coins face a price of 1400 and the two swap. SetActive is called
    // only when the state has to change.
    bool afford = wallet >= cost;
    if (coin) coin->interactable = afford;
    if (rewarded && rewarded->gameObject().activeSelf() == afford) rewarded->gameObject().SetActive(!afford);
  };
  buttons(MagazineButton.get(), MagazineRewardedButton.get(), Magazine_CapacityCost);
  buttons(ReloadSpeedButton.get(), ReloadSpeedRewardedButton.get(), Reload_SpeedCost);

  // The top level: no coin purchase.
  if (reloadLevel == kMaxLevel) {
    // This must follow the buttons step, which has just set interactable from the wallet alone and
    // would otherwise switch a topped-out button back on.
    isReloadUpgradeMax = true;
    if (ReloadSpeedButton) ReloadSpeedButton->interactable = false;
  }
  if (magazineLevel == kMaxLevel) {
    isMagazineUpgradeMax = true;
    if (MagazineButton) MagazineButton->interactable = false;
  }
}

// Only the effects are skipped while the animation runs; the calling Buy method carries on. A
// button without an animation gives the pulse and sound on every purchase.
void UpgradeManager::Feedback(engine::UIAnimation* animation) {
  if (animation && animation->isPlaying()) return;  // a quick second purchase goes through silently
  Taptic::Medium();
  if (animation) animation->Play();
  if (_audioSoruce) _audioSoruce->Play();
}

void UpgradeManager::BuyReloadSpeed() {
  // The mark is copied and cleared before the early return below. Otherwise a reward arriving at
  // the top level would leave it set and make the next coin purchase free, even one of the other
  // upgrade.
  const bool rewarded = isRewarded;
  isRewarded = false;
  // The flag is set only by Refresh, so the stored level is tested as well, in case a purchase
  // arrives before a refresh has seen the top level.
  if (isReloadUpgradeMax || Reload_Speed_Level() >= kMaxLevel) return;
  Feedback(ReloadSpeedAnimation.get());
  // Six purchases lead from level 1 to 7, taking the default 2.5 s down to 1.0 s. The step is
  // exact in binary floating point, so no rounding error builds up.
  Reload_Speed(Reload_Speed() - 0.25f);
  Reload_Speed_Level(Reload_Speed_Level() + 1);
  // Reload_SpeedCost still holds the price of the level being left, so the charge must come before
  // the next line renews it. The wallet is not compared with the price here; Refresh does that
  // through the coin button's interactable.
  if (!rewarded) Wallet(Wallet() - Reload_SpeedCost);
  Reload_SpeedCost = CostAt(Reload_Speed_Level());
  EventManager::Fire_onCoinFinalAnimate(Wallet());
}

// Follows the same order as BuyReloadSpeed: take the mark, test the top, raise value and level,
// charge the old price, then look up the new one.
void UpgradeManager::BuyMagazineCapacity() {
  const bool rewarded = isRewarded;
  isRewarded = false;
  if (isMagazineUpgradeMax || Magazine_Capacity_Level() >= kMaxLevel) return;
  Feedback(MagazineAnimation.get());
  // Starting from the default 4 shots at level 1, level 7 gives 10.
  Magazine_Capacity(Magazine_Capacity() + 1);
  Magazine_Capacity_Level(Magazine_Capacity_Level() + 1);
  if (!rewarded) Wallet(Wallet() - Magazine_CapacityCost);
  Magazine_CapacityCost = CostAt(Magazine_Capacity_Level());
  // Sent after the charge, so listeners get the final balance; a rewarded purchase reports it
  // unchanged.
  EventManager::Fire_onCoinFinalAnimate(Wallet());
}

// The reward may come after the panel has gone (the scene left during the advert): it then buys
// through whichever panel is live, or not at all.
void UpgradeManager::RewardedReloadSpeed() {
  // The callback captures nothing and looks up instance only when it runs, so it never holds a
  // pointer to a destroyed panel.
  AdsManager::ShowRewarded([] {
    if (UpgradeManager* m = instance.get()) {
      m->isRewarded = true;
      m->BuyReloadSpeed();
    }
  });
}

void UpgradeManager::RewardedMagazineCapacity() {
  AdsManager::ShowRewarded([] {
    if (UpgradeManager* m = instance.get()) {
      m->isRewarded = true;
      m->BuyMagazineCapacity();
    }
  });
}

}  // namespace farshot
