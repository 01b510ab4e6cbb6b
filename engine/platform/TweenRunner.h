#pragma once
// The hidden object that steps every tween in the every-frame hooks. Made by the first tween, kept across
// scene loads; destroying it (Engine::Reset) ends every tween.
#include "engine/core/Component.h"

namespace engine {

class TweenRunner : public Component {
 public:
  // Makes the runner object if there is none.
  static void Ensure();

  void Update() override;
  void OnDestroy() override;
};

}  // namespace engine
