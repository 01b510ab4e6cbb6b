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

Rect Graphic::screenRect() const {
  Rect r;
  Affine2 m;
  UILayout::Compute(gameObject(), r, m);
  Vec2 c[4] = {m.Apply(r.min), m.Apply({r.min.x, r.max.y}), m.Apply(r.max), m.Apply({r.max.x, r.min.y})};
  Rect b{c[0], c[0]};
  for (int i = 1; i < 4; ++i) {
    b.min = glm::min(b.min, c[i]);
    b.max = glm::max(b.max, c[i]);
  }
  return b;
}

Canvas* Graphic::canvas() const {
  Canvas* top = nullptr;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) top = c;
  return top;
}

}  // namespace engine
