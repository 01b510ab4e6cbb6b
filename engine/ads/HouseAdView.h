#pragma once
// One house advert on screen (or the banner): an instance of its prefab, kept across scene loads,
// shown and hidden by the simulated SDK. The view looks for these children by name, each optional:
//   "Close"     a Button; hidden until the close delay has passed, its click closes the advert
//   "Countdown" a Text; the whole seconds until the close button appears ("" once it has)
//   "Picture"   a Button; its click counts as a click on the advert
//   "Timer"     a Text; the whole seconds until the reward is earned, then "REWARD EARNED"
//   "Lines"     a Text; free text the owner sets (the debugger's listing)
//
// DOES NOT: decide anything; it reports clicks to its owner and shows the times it is given.
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Button;
class GameObject;
class Prefab;
class Text;

class HouseAdView {
 public:
  struct Listener {
    virtual ~Listener() = default;
    virtual void OnViewClosed(HouseAdView& view) = 0;
    virtual void OnViewClicked(HouseAdView& view) = 0;
  };

  HouseAdView(Listener& owner, std::string prefabPath);
  ~HouseAdView();
  HouseAdView(const HouseAdView&) = delete;
  HouseAdView& operator=(const HouseAdView&) = delete;

  // Shows the view (making its objects on the first show). False when its prefab cannot be loaded
  // (reported once); nothing is shown then.
  bool Show();
  void Hide();
  bool visible() const;

  // closeIn: seconds until the close button shows (≤ 0 shows it); rewardIn: seconds until the reward
  // (< 0: no timer). Texts change only when a whole second turns.
  void SetTimes(double closeIn, double rewardIn);
  void SetLines(const std::string& text);
  GameObject* root() const;

 private:
  void Build();
  void OnCloseClick();
  void OnPictureClick();
  void Unsubscribe();

  Listener& owner_;
  std::string prefabPath_;
  bool failed_ = false;
  Ref<GameObject> root_;
  Ref<Button> close_, picture_;
  Ref<Text> countdown_, timer_, lines_;
  int shownCloseSecond_ = -2, shownRewardSecond_ = -2;
};

}  // namespace engine
