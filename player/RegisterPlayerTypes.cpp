#include "core/GameTypes.h"
#include "engine/core/Registry.h"
#include "player/Aim.h"
#include "player/Aim_FPS.h"
#include "player/Aim_Sniper.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFieldTraits.h"

namespace farshot {

void RegisterPlayerTypes() {
  using engine::Registry;
  Registry::Component<Aim>("Aim")
      .Field("recoilVector", &Aim::recoilVector)
      .Field("aimIndicator", &Aim::aimIndicator)
      .Field("bulletImpacts", &Aim::bulletImpacts)
      .Field("bloodImpacts", &Aim::bloodImpacts)
      .Field("metalImpacts", &Aim::metalImpacts);

  // ---- the aim overlays: the sniper's scope and the machine gun's crosshair ----
  Registry::Component<Aim_Sniper>("Aim_Sniper")
      .Inherit<Aim>()
      .Field("aimClip", &Aim_Sniper::aimClip)
      .Field("aimEndClip", &Aim_Sniper::aimEndClip)
      .Field("hideClip", &Aim_Sniper::hideClip)
      .Field("aimTarget", &Aim_Sniper::aimTarget)
      .Field("aimOutside", &Aim_Sniper::aimOutside);
  Registry::Component<Aim_FPS>("Aim_FPS")
      .Inherit<Aim>()
      .Field("recoilIndicatorsParent", &Aim_FPS::recoilIndicatorsParent)
      .Field("spreadScale", &Aim_FPS::spreadScale);
}

}  // namespace farshot
