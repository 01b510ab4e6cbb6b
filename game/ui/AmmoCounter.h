#pragma once
// AmmoCounter: the shots left in the magazine over the magazine's size, as "3/4". The size is the
// stored "Magazine_Capacity" read at every change, so an upgrade shows from the next change on.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace farshot {

class AmmoCounter : public engine::Component {
 public:
  engine::Ref<engine::Text> ammoText;  // the text on its own object, taken on creation

  void Awake() override;
  void OnDestroy() override;

  // ---- bus ----
  void onAmmoCountChange(int count);
};

}  // namespace farshot
