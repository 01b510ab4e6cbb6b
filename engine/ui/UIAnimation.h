#pragma once
// UIAnimation: plays UI clips (UIClip) on its object, one at a time, by name or by clip. Playing
// starts the clip from its beginning and shows its first pose at once; a clip that wraps "once" ends
// holding its last pose. Stop leaves the object as it stands. Time is the game's scaled time, or
// unscaled time when unscaledTime is set. Clips advance in the engine's animation pass (UISystem),
// after the every-frame hooks, so a clip's values win over what those hooks wrote.
//
// A playing clip is held by the player, so it stays valid even when no list names it.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UIClip.h"

namespace engine {

class UIAnimation : public Component {
 public:
  // ---- designer fields ----
  std::shared_ptr<UIClip> clip;                // the default clip
  std::vector<std::shared_ptr<UIClip>> clips;  // every clip playable by name
  bool playAutomatically = true;               // play the default clip whenever enabled
  bool unscaledTime = false;

  // ---- playing ----
  bool Play();                                  // the default clip; false when there is none
  bool Play(std::string_view name);             // false (and nothing changes) for an unknown name
  void Play(const std::shared_ptr<UIClip>& c);  // a null clip stops
  void Stop();
  bool isPlaying() const { return playing_; }
  bool IsPlaying(std::string_view name) const;
  const UIClip* currentClip() const { return current_.get(); }
  float time() const { return time_; }

  // ---- clips ----
  UIClip* GetClip(std::string_view name) const;
  void AddClip(std::shared_ptr<UIClip> c);
  // Applies a clip's pose at a clip time (no playing state changes).
  void Sample(const UIClip& c, float t);

  // Advances the playing clip by dt seconds.
  void Advance(float dt);
  // Advances every enabled player by its own clock; called once per frame by the UI system.
  static void AdvanceAll();

  ~UIAnimation() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<UIClip> current_;
  float time_ = 0;
  bool playing_ = false;
};

}  // namespace engine
