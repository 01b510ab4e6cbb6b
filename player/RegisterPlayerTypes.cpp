/*
 * Registers the aiming component under a string name, together with five of its members, each as a
 * pair of string and member pointer.
 */
#include "core/GameTypes.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "player/Aim.h"

namespace farshot {

void RegisterPlayerTypes() {
  using engine::Registry;
  Registry::Component<Aim>("Aim")
      .Field("recoilVector", &Aim::recoilVector)
      .Field("aimIndicator", &Aim::aimIndicator)
      .Field("bulletImpacts", &Aim::bulletImpacts)
      .Field("bloodImpacts", &Aim::bloodImpacts)
      .Field("metalImpacts", &Aim::metalImpacts);
}

}  // namespace farshot
