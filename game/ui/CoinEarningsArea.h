#pragma once
// CoinEarningsArea: one payout of a won level on the result screen (two areas: the level reward and,
// with isHeadshotCoinArea, the headshot bonus). On its own payout event with an amount n it shows
// itself, pays n into "Wallet" at once (before any animation, so leaving the screen early loses
// nothing), counts the amount up on earnedCoinText, and sends 20 coins, one a frame, flying from a
// scatter around its pivot up to a rise point and then home to coinLerpPos; every landing coin raises
// onCoinFinalAnimate with the stored wallet.
//
//   { "type": "CoinEarningsArea", "coinLerpPos": "...", "coinImagePrefab": "Prefabs/UI/Coin",
//     "earnedCoinText": "...", "isHeadshotCoinArea": false }
// on an object of the result screen; it hides itself on creation.
//
// Coin positions are screen pixels; the scatter and the rise are in reference units of the canvas
// (1080 x 1920), turned into pixels by the canvas ratios. The coins are made once, the first time
// they are needed, and hidden (not destroyed) when they land; a flight allocates nothing per frame.
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Prefab;
class RectTransform;
class Text;
}  // namespace engine

namespace farshot {

class CoinEarningsArea : public engine::Component {
 public:
  static constexpr int kCoins = 20;

  // ---- designer fields ----
  engine::Ref<engine::RectTransform> coinLerpPos;
  std::shared_ptr<engine::Prefab> coinImagePrefab;
  engine::Ref<engine::Text> earnedCoinText;
  bool isHeadshotCoinArea = false;

  // ---- state ----
  int cache = 0;     // amount shown so far
  float cache2 = 0;  // the count-up value behind cache
  int coinsLanded() const { return landed_; }
  int coinsFlying() const { return flying_; }

  // ---- hooks ----
  void Awake() override;
  void OnDestroy() override;

 private:
  struct Flight {
    engine::Ref<engine::GameObject> coin;
    engine::Vec3 targetScale{1.0f};
    engine::Vec3 scale{0.0f};
    engine::Vec3 position{0.0f};
    engine::Vec3 risePoint{0.0f};
    engine::Vec3 destination{0.0f};
    float elapsed = 0;
  };

  void onLevelCoinEarningsAnimate(int delta);
  void onHeadshotCoinEarningsAnimate(int delta);
  void Pay(int amount);
  engine::Routine CountUpCR(int amount);
  engine::Routine SpawnCR();
  engine::Routine FlightCR(int index);

  std::array<Flight, kCoins> flights_;
  int landed_ = 0;
  int flying_ = 0;
  bool subscribed_ = false;
};

}  // namespace farshot
