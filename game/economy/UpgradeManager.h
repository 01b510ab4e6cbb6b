#pragma once
// The stored economy values and the upgrade panel.
//
// Stored values: the wallet, the two level purses and the two upgrades. Each is a static property over
// the settings store: reading reads the store (nothing is cached), setting writes it at once. Name()
// reads, Name(value) writes.
//
// The panel (one per play scene, beside the result screen) sells a shorter reload and a larger
// magazine from one price table, up to level 7. From the level's end on it refreshes every frame: the
// prices ("800$", or "MAX" at the top) and levels ("Level 2"), each coin button interactable only while
// the wallet holds its price, and the rewarded button of an upgrade shown instead while it does not.
// A rewarded button asks for an advert whose reward is the purchase; a purchase run as a reward is
// never charged and a coin purchase always is (the reward mark lives only for the reward's purchase,
// so an advert closed early leaves nothing behind that would make a later coin purchase free).
// Every purchase announces the new wallet with onCoinFinalAnimate.
//
//   { "type": "UpgradeManager", "Reload_SpeedCostTxt": "...", "Reload_Speed_LevelTxt": "...",
//     "Magazine_CapacityCostTxt": "...", "Magazine_Capacity_LevelTxt": "...",
//     "ReloadSpeedButton": "...", "MagazineButton": "...",
//     "ReloadSpeedRewardedButton": "...", "MagazineRewardedButton": "..." }
//   with an AudioSource (the purchase sound) on the same object and a UIAnimation on each coin button.
//
// Texts are written only when what they show changes, so the per-frame refresh allocates nothing.
#include <array>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
class Button;
class Text;
class UIAnimation;
}  // namespace engine

namespace farshot {

class UpgradeManager : public engine::Component {
 public:
  // Keys of the settings store.
  struct Keys {
    static constexpr std::string_view Wallet = "Wallet";
    static constexpr std::string_view Pre_Wallet = "Pre_Wallet";  // the coin display's own; no property here
    static constexpr std::string_view Level_Wallet = "Level_Wallet";
    static constexpr std::string_view Headshot_Wallet = "Headshot_Wallet";
    static constexpr std::string_view Reload_Speed = "Reload_Speed";
    static constexpr std::string_view Reload_Speed_Level = "Reload_Speed_Level";
    static constexpr std::string_view Magazine_Capacity = "Magazine_Capacity";
    static constexpr std::string_view Magazine_Capacity_Level = "Magazine_Capacity_Level";
  };
  // What a fresh store reads.
  struct Defaults {
    static constexpr int Wallet = 0;
    static constexpr int Level_Wallet = 0;
    static constexpr int Headshot_Wallet = 0;
    static constexpr float Reload_Speed = 2.5f;  // seconds
    static constexpr int Reload_Speed_Level = 1;
    static constexpr int Magazine_Capacity = 4;  // shots
    static constexpr int Magazine_Capacity_Level = 1;
  };

  // Reload time in seconds.
  static float Reload_Speed();
  static void Reload_Speed(float value);
  static int Reload_Speed_Level();
  static void Reload_Speed_Level(int value);
  // Shots per magazine.
  static int Magazine_Capacity();
  static void Magazine_Capacity(int value);
  static int Magazine_Capacity_Level();
  static void Magazine_Capacity_Level(int value);
  // Coins owned.
  static int Wallet();
  static void Wallet(int value);
  // Level reward of the level being played (set to 0 before every scene load).
  static int Level_Wallet();
  static void Level_Wallet(int value);
  // Headshot bonus of the level being played (set to 0 with Level_Wallet).
  static int Headshot_Wallet();
  static void Headshot_Wallet(int value);

  // ---- the price table (by the upgrade's current level; level 7 is the top) ----
  static constexpr std::array<int, 8> costs = {0, 800, 1400, 2300, 4500, 5000, 5500, 7000};
  static constexpr int kMaxLevel = static_cast<int>(costs.size()) - 1;
  // The table entry at a level; a stored level outside the table reads as its nearest end.
  static int CostAt(int level);

  // ---- designer fields ----
  engine::Ref<engine::Text> Reload_SpeedCostTxt, Reload_Speed_LevelTxt;
  engine::Ref<engine::Text> Magazine_CapacityCostTxt, Magazine_Capacity_LevelTxt;
  engine::Ref<engine::Button> MagazineButton, ReloadSpeedButton;
  engine::Ref<engine::Button> MagazineRewardedButton, ReloadSpeedRewardedButton;

  // ---- state ----
  int Reload_SpeedCost = 0;
  int Magazine_CapacityCost = 0;
  engine::Ref<engine::UIAnimation> MagazineAnimation, ReloadSpeedAnimation;
  engine::Ref<engine::AudioSource> _audioSoruce;
  bool isRewarded = false;  // set only while a reward's purchase runs
  bool isEndPanelOpen = false;
  bool isReloadUpgradeMax = false, isMagazineUpgradeMax = false;

  static inline engine::Ref<UpgradeManager> instance;

  // ---- purchases ----
  void BuyReloadSpeed();
  void BuyMagazineCapacity();
  // The rewarded buttons: an advert whose reward is the purchase.
  void RewardedReloadSpeed();
  void RewardedMagazineCapacity();

  // ---- hooks ----
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // The refresh of texts and buttons (every frame once the level has ended).
  void Refresh();

 private:
  void onLevelCompleted(bool isSuccess);
  // Medium pulse, the button's animation and the purchase sound, unless its animation still plays.
  void Feedback(engine::UIAnimation* animation);
  void ShowNumber(engine::Text* text, int value, const char* prefix, const char* suffix, int& shown);

  static constexpr int kShownMax = -2;  // the price text shows "MAX"
  int shownReloadCost_ = -1, shownReloadLevel_ = -1, shownMagazineCost_ = -1, shownMagazineLevel_ = -1;
  bool subscribed_ = false;
};

}  // namespace farshot
