#pragma once
// The gear on the play screen: a click opens the publisher kit's settings panel.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

namespace farshot {

class SettingsButton : public engine::Component {
 public:
  engine::Ref<engine::Button> button;  // the button on this object when none is set

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnClick();
};

}  // namespace farshot
