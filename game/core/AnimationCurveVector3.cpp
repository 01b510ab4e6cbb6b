/*
 * Evaluates three curves at one parameter into a vector, and reads such a triple from a JSON
 * object. Reading checks every key and reports each problem, then returns false if there was any.
 */
#include "game/core/AnimationCurveVector3.h"

namespace farshot {

engine::Vec3 AnimationCurveVector3::GetValue(float t) {
  _value = engine::Vec3(x.Evaluate(t), y.Evaluate(t), z.Evaluate(t));
  return _value;
}

}  // namespace farshot

namespace engine {

bool FieldTraits<farshot::AnimationCurveVector3, void>::Read(const Json& j, farshot::AnimationCurveVector3& out,
                                                             LoadContext& c) {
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
    // Read stands left of && so that it still runs after an earlier key has failed.
    ok = FieldTraits<AnimationCurve>::Read(it.value(), *axis, c) && ok;
  }
  return ok;
}

}  // namespace engine
