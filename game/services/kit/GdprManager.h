#pragma once
// The kit's consent screen: our own overlay asking whether adverts may be personalised, with accept
// and decline. The answer is stored (the data manager's advertising-consent flag) and the close
// callback runs once the screen is gone.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Lumera::GameUtils {

class GdprManager : public engine::Component {
 public:
  // ---- designer fields ----
  engine::Ref<engine::GameObject> screen;  // the overlay, hidden until Show
  engine::Ref<engine::Button> bAccept;
  engine::Ref<engine::Button> bDecline;

  void Show(std::function<void()> onClose);
  bool isShown() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnAccept() { Close(true); }
  void OnDecline() { Close(false); }
  void Close(bool consent);
  std::function<void()> onClose_;
};

}  // namespace Lumera::GameUtils
