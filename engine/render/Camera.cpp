/*
 * Keeps a registry that each camera joins on construction and leaves on destruction. main() scans
 * it for the camera to draw through. math() copies lens, pose and screen size into a CameraMath
 * value, so a conversion uses the state of that moment.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {

std::vector<Camera*>& Cameras() {
  static auto* all = new std::vector<Camera*>();  // never destroyed: cameras may outlive statics at exit
  return *all;
}

}  // namespace

Camera::Camera() { Cameras().push_back(this); }

Camera::~Camera() { std::erase(Cameras(), this); }

const std::vector<Camera*>& Camera::All() { return Cameras(); }

Camera* Camera::main() {
  Camera* tagged = nullptr;
  Camera* any = nullptr;
  for (Camera* c : Cameras()) {
    if (c->isDestroying() || !c->isActiveAndEnabled()) continue;
    if (!any) any = c;
    // The strict comparison lets the earlier-created camera win a tie in depth; the untagged
    // fallback ignores depth.
    if (c->CompareTag("MainCamera") && (!tagged || c->depth < tagged->depth)) tagged = c;
  }
  return tagged ? tagged : any;
}

CameraMath Camera::math() const {
  CameraMath m;
  m.fieldOfView = fieldOfView;
  m.nearClip = nearClipPlane;
  m.farClip = farClipPlane;
  m.position = transform().position();
  m.rotation = transform().rotation();
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // On a 540 x 960 screen, a rect of (0, 0.5, 1, 0.5) becomes x 0, y 480, width 540, height 480.
  m.pixelRect = {rect.x * w, rect.y * h, rect.z * w, rect.w * h};
  m.drawRect = {drawRect.x, drawRect.y, drawRect.z, drawRect.w};
  return m;
}

int Camera::pixelWidth() const { return static_cast<int>(rect.z * static_cast<float>(Screen::width()) + 0.5f); }
int Camera::pixelHeight() const { return static_cast<int>(rect.w * static_cast<float>(Screen::height()) + 0.5f); }

}  // namespace engine
