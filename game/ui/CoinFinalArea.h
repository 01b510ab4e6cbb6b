#pragma once
// CoinFinalArea: the wallet display. It shows the amount it last showed ("Pre_Wallet") when it is made,
// and on every onCoinFinalAnimate (a landing coin, a purchase) stores and shows the new amount and
// replays coinGetAnimation from its start.
//
//   { "type": "CoinFinalArea", "coinCountText": "...", "coinGetAnimation": "..." }
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
class UIAnimation;
}  // namespace engine

namespace farshot {

class CoinFinalArea : public engine::Component {
 public:
  static constexpr const char* kPreWalletKey = "Pre_Wallet";

  // ---- designer fields ----
  engine::Ref<engine::Text> coinCountText;
  engine::Ref<engine::UIAnimation> coinGetAnimation;

  void Awake() override;
  void OnDestroy() override;

 private:
  void onCoinFinalAnimate(int finalCount);
  void ShowCount(int count);
  bool subscribed_ = false;
};

}  // namespace farshot
