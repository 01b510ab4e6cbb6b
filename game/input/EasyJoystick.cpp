/*
 * Pointer callbacks record where the finger and the base are, and a coroutine that lives as long
 * as the drag turns that into one report per frame. Both sides share cachedPos, deltaPos and
 * knobPos_: OnDrag derives the offset from finger moves, while Drag_CR in lerp mode moves the base
 * and derives the offset again. Reports are scaled by the travel that MeasureCR works out once
 * after Start.
 */
#include "game/input/EasyJoystick.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace TarnGames {

using engine::Vec2;

void EasyJoystick::Awake() { SetVisuals(false); }

void EasyJoystick::Start() { StartCoroutine(MeasureCR()); }

engine::Routine EasyJoystick::MeasureCR() {
  co_await engine::EndOfFrame();
  Vec2 reference{1080.0f, 1920.0f};
  if (const engine::Canvas* canvas = gameObject().GetComponentInParent<engine::Canvas>())
    reference = canvas->referenceResolution;
  // A 540 x 960 screen against 1080 x 1920 gives 0.5 on both axes; a reference side of zero or
  // less falls back to 1 rather than dividing by it.
  ratioX = reference.x > 0 ? static_cast<float>(engine::Screen::width()) / reference.x : 1.0f;
  ratioY = reference.y > 0 ? static_cast<float>(engine::Screen::height()) / reference.y : 1.0f;
  const engine::RectTransform* base = joystickRect.get();
  const engine::RectTransform* knob = ballRect.get();
  if (base && knob) {
    const Vec2 room{(base->sizeDelta.x - knob->sizeDelta.x) * ratioX, (base->sizeDelta.y - knob->sizeDelta.y) * ratioY};
    // For example, a 300 x 300 base and a 100 x 100 knob at ratio 0.5 leave 100 x 100 pixels of
    // room, so the travel is about 70.7.
    maxDeltaMag = 0.5f * glm::length(room);
  }
}

void EasyJoystick::OnPointerDown(engine::PointerEventData& e) { onPointerDown.Invoke(e.position); }

void EasyJoystick::OnPointerUp(engine::PointerEventData& e) { onPointerUp.Invoke(e.position); }

void EasyJoystick::OnPointerClick(engine::PointerEventData& e) {
  // OnEndDrag clears the flag, so a click is held back only if it arrives before the drag's end.
  if (!isDragging) onPointerClick.Invoke(e.position);
}

void EasyJoystick::OnBeginDrag(engine::PointerEventData& e) {
  isDragging = true;
  // A new drag starts at no offset: its first report is not the last drag's.
  deltaPos = Vec2(0.0f);
  knobPos_ = e.position;
  // Otherwise a drag that begins before the last one ended would leave two coroutines reporting
  // every frame.
  if (dragCR.running()) StopCoroutine(dragCR);
  dragCR = StartCoroutine(Drag_CR());
  cachedPos = e.position;
  if (showJoystick) {
    if (engine::RectTransform* base = joystickRect.get()) base->SetScreenPosition(e.position);
    PlaceKnob(e.position);
    SetVisuals(true);
  }
  onBeginDrag.Invoke();
}

void EasyJoystick::OnDrag(engine::PointerEventData& e) {
  deltaPos = e.position - cachedPos;
  if (!lerpJoystick && limitMaxDelta) {
    const float mag = glm::length(deltaPos);
    // With a travel of 50, an offset of (60, 80) has length 100 and is halved to (30, 40), keeping
    // its direction.
    if (mag > maxDeltaMag) deltaPos = mag > 0 ? deltaPos * (maxDeltaMag / mag) : Vec2(0.0f);
    PlaceKnob(cachedPos + deltaPos);
  } else {
    PlaceKnob(e.position);
  }
}

void EasyJoystick::OnEndDrag(engine::PointerEventData&) {
  isDragging = false;
  if (dragCR.running()) StopCoroutine(dragCR);
  // Hidden whatever showJoystick says now: it may have been switched off while the drag lasted.
  SetVisuals(false);
  onDragEnd.Invoke();
}

void EasyJoystick::OnPointerCancel(engine::PointerEventData& e) {
  if (isDragging) {
    isDragging = false;
    if (dragCR.running()) StopCoroutine(dragCR);
    SetVisuals(false);
    onDragEnd.Invoke();
  }
  onPointerCancel.Invoke(e.position);
}

Vec2 EasyJoystick::currentReport() const {
  if (maxDeltaMag <= 0) return Vec2(0.0f);
  return {deltaPos.x / maxDeltaMag, deltaPos.y / maxDeltaMag};
}

engine::Routine EasyJoystick::Drag_CR() {
  while (isDragging) {
    onDeltaJoystick.Invoke(currentReport());
    if (lerpJoystick) {
      const float dt = engine::Time::deltaTime();
      const engine::Vec3 knob(knobPos_, 0.0f);
      // At a frame time of 0.02 and 100 pixels behind, the lerp covers 10 and MoveTowards another
      // 0.2. The clamp keeps frames longer than 0.2 s from overshooting the knob, and the constant
      // step lets the base arrive instead of only getting nearer.
      engine::Vec3 base = engine::Lerp(engine::Vec3(cachedPos, 0.0f), knob, std::clamp(5.0f * dt, 0.0f, 1.0f));
      base = engine::MoveTowards(base, knob, 10.0f * dt);
      cachedPos = Vec2(base);
      // The finger is where the knob is: a finger held still sends no moves, yet its offset shrinks.
      deltaPos = knobPos_ - cachedPos;
      if (showJoystick)
        if (engine::RectTransform* base = joystickRect.get()) base->SetScreenPosition(cachedPos);
    }
    co_await engine::NextFrame();
  }
}

void EasyJoystick::PlaceKnob(Vec2 screen) {
  knobPos_ = screen;
  if (showJoystick)
    if (engine::RectTransform* knob = ballRect.get()) knob->SetScreenPosition(screen);
}

void EasyJoystick::SetVisuals(bool on) {
  if (engine::RectTransform* base = joystickRect.get()) base->gameObject().SetActive(on);
  if (engine::RectTransform* knob = ballRect.get()) knob->gameObject().SetActive(on);
}

}  // namespace TarnGames
