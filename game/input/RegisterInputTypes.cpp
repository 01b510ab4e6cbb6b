#include "game/input/RegisterInputTypes.h"

#include "engine/core/Prefab.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITypes.h"
#include "game/input/CanvasRatio.h"
#include "game/input/DragToAimParent.h"
#include "game/input/EasyJoystick.h"
#include "game/input/OnAimAddition.h"
#include "game/input/ReleaseToFireParent.h"
#include "game/input/ScopeShut.h"
#include "game/input/TouchToAimArea.h"

namespace farshot {

void RegisterInputTypes() {
  using engine::Registry;
  // The play canvas is a prefab of UI widgets: the engine types it uses are known wherever the game's
  // types are (both registrations may run again harmlessly).
  engine::RegisterCoreTypes();
  engine::RegisterUiTypes();

  // ---- the joystick and the touch area ----
  Registry::Component<TarnGames::EasyJoystick>("EasyJoystick")
      .Field("joystickRect", &TarnGames::EasyJoystick::joystickRect)
      .Field("ballRect", &TarnGames::EasyJoystick::ballRect)
      .Field("showJoystick", &TarnGames::EasyJoystick::showJoystick)
      .Field("limitMaxDelta", &TarnGames::EasyJoystick::limitMaxDelta)
      .Field("lerpJoystick", &TarnGames::EasyJoystick::lerpJoystick);
  Registry::Component<TouchToAimArea>("TouchToAimArea");

  // ---- the pieces that follow the aiming sequence ----
  Registry::Component<DragToAimParent>("DragToAimParent");
  Registry::Component<ReleaseToFireParent>("ReleaseToFireParent");
  Registry::Component<ScopeShut>("ScopeShut").Field("aimCloseButton", &ScopeShut::aimCloseButton);
  Registry::Component<OnAimAddition>("OnAimAddition");

  // ---- screen ratios ----
  Registry::Component<CanvasRatio>("CanvasRatio")
      .Field("canvasReferenceResolution", &CanvasRatio::canvasReferenceResolution);
}

}  // namespace farshot
