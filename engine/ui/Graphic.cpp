/*
 * Answers where a graphic lies by asking UILayout anew on each call, storing no geometry here.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

Rect Graphic::rect() const {
  Rect r;
  Affine2 m;
  UILayout::Compute(gameObject(), r, m);
  return r;
}

Rect Graphic::screenRect() const { return UILayout::ScreenBounds(gameObject()); }

Canvas* Graphic::canvas() const {
  Canvas* top = nullptr;
  // Continues past the first canvas found, so the outermost one wins; without any canvas the
  // result is null.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) top = c;
  return top;
}

}  // namespace engine
