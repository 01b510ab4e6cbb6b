/*
 * Drives one instance of an advert prefab: the first Show builds it and later ones only switch it
 * on, Hide switches it off and the destructor destroys it. Build looks up the child widgets once
 * and hooks the buttons, whose clicks go on to the owner. SetTimes can be called every frame, as
 * it touches the widgets only when a displayed value changes.
 */
#include "engine/ads/HouseAdView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Yields an empty Ref when the child is missing or lacks the component, which is why each use
// below tests get() first.
template <class T>
Ref<T> Child(GameObject& root, std::string_view name) {
  Transform* t = root.transform().FindDeep(name);
  return Ref<T>(t ? t->gameObject().GetComponent<T>() : nullptr);
}

// Whole seconds left, rounded up (2.1 s shows 3), or -1 once the time is over.
int SecondsLeft(double t) { return t > 0 ? static_cast<int>(std::ceil(t)) : -1; }

}  // namespace

HouseAdView::HouseAdView(Listener& owner, std::string prefabPath) : owner_(owner), prefabPath_(std::move(prefabPath)) {}

// The buttons' handlers carry this pointer, so they are removed before the view goes; a later
// click would otherwise call into a dead object.
HouseAdView::~HouseAdView() {
  Unsubscribe();
  if (GameObject* r = root_.get()) GameObject::Destroy(r);
}

void HouseAdView::Unsubscribe() {
  if (Button* b = close_.get()) b->onClick.Remove(this, &HouseAdView::OnCloseClick);
  if (Button* b = picture_.get()) b->onClick.Remove(this, &HouseAdView::OnPictureClick);
}

void HouseAdView::Build() {
  auto prefab = Resources::Load<Prefab>(prefabPath_);
  if (!prefab) {
    Log::Error("advert view: no prefab \"" + prefabPath_ + "\"; the advert shows nothing");
    // Remembered so that later Show calls return false at once, without loading or logging again.
    failed_ = true;
    return;
  }
  GameObject* r = Prefab::Instantiate(*prefab);
  if (!r) {
    failed_ = true;
    return;
  }
  r->DontDestroyOnLoad();
  root_ = Ref<GameObject>(r);
  close_ = Child<Button>(*r, "Close");
  picture_ = Child<Button>(*r, "Picture");
  countdown_ = Child<Text>(*r, "Countdown");
  timer_ = Child<Text>(*r, "Timer");
  lines_ = Child<Text>(*r, "Lines");
  if (Button* b = close_.get()) b->onClick.Add(this, &HouseAdView::OnCloseClick);
  if (Button* b = picture_.get()) b->onClick.Add(this, &HouseAdView::OnPictureClick);
}

bool HouseAdView::Show() {
  if (!root_) {
    if (failed_) return false;
    Build();
    if (!root_) return false;
  }
  // SecondsLeft gives -1 or at least 1, so -2 matches neither and the next SetTimes refreshes the
  // widgets after a re-show.
  shownCloseSecond_ = shownRewardSecond_ = -2;
  root_->SetActive(true);
  return true;
}

void HouseAdView::Hide() {
  if (GameObject* r = root_.get()) r->SetActive(false);
}

bool HouseAdView::visible() const {
  GameObject* r = root_.get();
  return r && r->activeSelf();
}

GameObject* HouseAdView::root() const { return root_.get(); }

void HouseAdView::SetTimes(double closeIn, double rewardIn) {
  const int closeSecond = SecondsLeft(closeIn);
  if (closeSecond != shownCloseSecond_) {
    shownCloseSecond_ = closeSecond;
    // Button and countdown swap together: closeIn 0.4 shows 1 with the button hidden, closeIn 0
    // gives -1, which shows the button and empties the text.
    if (Button* b = close_.get()) b->gameObject().SetActive(closeSecond < 0);
    if (Text* t = countdown_.get()) t->text = closeSecond < 0 ? std::string() : std::to_string(closeSecond);
  }
  if (Text* t = timer_.get()) {
    const int rewardSecond = rewardIn < 0 ? -1 : SecondsLeft(rewardIn);
    if (rewardSecond != shownRewardSecond_) {
      shownRewardSecond_ = rewardSecond;
      t->text = rewardSecond < 0 ? std::string("REWARD EARNED") : "REWARD IN " + std::to_string(rewardSecond);
    }
  }
}

void HouseAdView::SetLines(const std::string& text) {
  if (Text* t = lines_.get()) t->text = text;
}

void HouseAdView::OnCloseClick() { owner_.OnViewClosed(*this); }
void HouseAdView::OnPictureClick() { owner_.OnViewClicked(*this); }

}  // namespace engine
