/*
 * Ties string names to the input component types and to pointers to their members, all in one call
 * to the engine's registry.
 */
#include "core/GameTypes.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "input/CanvasRatio.h"
#include "input/DragToAimParent.h"
#include "input/EasyJoystick.h"
#include "input/OnAimAddition.h"
#include "input/ReleaseToFireParent.h"
#include "input/ScopeShut.h"
#include "input/TouchToAimArea.h"

namespace farshot {

// The strings are independent of the C++ names: renaming a member breaks the build here until its
// pointer is updated, but its string stays as it was. The joystick's string also leaves out its
// namespace.
void RegisterInputTypes() {
  using engine::Registry;

  // ---- the joystick and the touch area ----
  Registry::Component<TarnGames::EasyJoystick>("EasyJoystick")
      .Field("joystickRect", &TarnGames::EasyJoystick::joystickRect)
      .Field("ballRect", &TarnGames::EasyJoystick::ballRect)
      .Field("showJoystick", &TarnGames::EasyJoystick::showJoystick)
      .Field("limitMaxDelta", &TarnGames::EasyJoystick::limitMaxDelta)
      .Field("lerpJoystick", &TarnGames::EasyJoystick::lerpJoystick);
  // No field is chained here, so this call names the type alone.
  Registry::Component<TouchToAimArea>("TouchToAimArea");

  // ---- the pieces that follow the aiming sequence ----
  Registry::Component<DragToAimParent>("DragToAimParent");
  Registry::Component<ReleaseToFireParent>("ReleaseToFireParent");
  // The close button is the one member of this type given a name here.
  Registry::Component<ScopeShut>("ScopeShut").Field("aimCloseButton", &ScopeShut::aimCloseButton);
  Registry::Component<OnAimAddition>("OnAimAddition");

  // ---- screen ratios ----
  Registry::Component<CanvasRatio>("CanvasRatio").Field("canvasReferenceResolution", &CanvasRatio::canvasReferenceResolution);
}

}  // namespace farshot
