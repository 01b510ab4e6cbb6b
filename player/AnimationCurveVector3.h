#pragma once
// Three designer curves evaluated as one 3-vector curve (x, y and z each a curve of the same parameter).
// Written in data as {"x": <curve>, "y": <curve>, "z": <curve>}, each in the curve's own data form; a
// missing axis stays an empty curve, which gives 0.
#include "engine/anim/AnimationCurve.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"

namespace farshot {

struct AnimationCurveVector3 {
  engine::Vec3 _value{0.0f};  // the result of the last evaluation
  engine::AnimationCurve x;
  engine::AnimationCurve y;
  engine::AnimationCurve z;

  engine::Vec3 GetValue(float t) {
    _value = engine::Vec3(x.Evaluate(t), y.Evaluate(t), z.Evaluate(t));
    return _value;
  }
};

}  // namespace farshot

namespace engine {

template <>
struct FieldTraits<farshot::AnimationCurveVector3, void> {
  static bool Read(const Json& j, farshot::AnimationCurveVector3& out, LoadContext& c) {
    if (!j.is_object()) return c.Error("an object {\"x\": curve, \"y\": curve, \"z\": curve}"), false;
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      LoadContext::Scope s(c, it.key());
      AnimationCurve* axis = it.key() == "x" ? &out.x : it.key() == "y" ? &out.y : it.key() == "z" ? &out.z : nullptr;
      if (!axis) {
        c.Error("one of the keys x, y, z");
        ok = false;
        continue;
      }
      ok = FieldTraits<AnimationCurve>::Read(it.value(), *axis, c) && ok;
    }
    return ok;
  }
};

}  // namespace engine
