#include "engine/anim/LookAtIK.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

namespace {

// The world rotation that turns `from` onto `to` by the shortest arc (both non-zero).
Quat FromTo(Vec3 from, Vec3 to) { return glm::rotation(glm::normalize(from), glm::normalize(to)); }

// The direction to look along: toward the point, kept inside the cone about the figure's forward.
Vec3 ClampedDirection(const LookAtSettings& s, const Transform* figure, Vec3 eye) {
  Vec3 dir = s.position - eye;
  if (glm::length(dir) < kEpsilon || !figure) return dir;
  const Vec3 axis = figure->forward();
  const float maxAngle = 180.0f * (1.0f - Clamp01(s.clampWeight));
  const float angle = Angle(axis, dir);
  if (angle <= maxAngle + 1e-4f) return dir;
  if (maxAngle <= 0.0f) return axis;
  // opposite directions have no unique arc: swing round the figure's up
  Quat full = angle > 179.9f ? AngleAxis(180.0f, figure->up()) : FromTo(axis, dir);
  return Slerp(Identity(), full, maxAngle / angle) * axis;
}

// Turns `bone` in world space by `fraction` of the arc from its forward to `dir`.
void TurnToward(Transform& bone, Vec3 dir, float fraction) {
  if (fraction <= 0.0f || glm::length(dir) < kEpsilon) return;
  const Quat turn = Slerp(Identity(), FromTo(bone.forward(), dir), fraction);
  bone.SetRotation(turn * bone.rotation());
}

}  // namespace

void SolveLookAt(const LookAtSettings& s, const LookAtBones& b) {
  const float weight = Clamp01(s.weight);
  if (weight <= 0.0f) return;

  Transform* top = nullptr;  // the uppermost spine bone: its forward is the chest's facing
  int spineCount = 0;
  for (Transform* t : b.spine)
    if (t) top = t, ++spineCount;
  const Transform* eyeBone = b.head ? b.head : top;
  if (!eyeBone) return;

  // body: at most half of the turn. The same world rotation on each spine bone adds up down the chain
  // (a child inherits its parent's turn), so each takes an even share of the chest's arc.
  const float body = weight * Clamp01(s.bodyWeight) * 0.5f;
  if (body > 0.0f && top) {
    const Vec3 dir = ClampedDirection(s, b.figure, eyeBone->position());
    if (glm::length(dir) >= kEpsilon) {
      const Quat step = Slerp(Identity(), FromTo(top->forward(), dir), body / static_cast<float>(spineCount));
      for (Transform* t : b.spine)
        if (t) t->SetRotation(step * t->rotation());
    }
  }

  // head: the neck takes half of the head's share, the head turns the rest of the way
  const float head = weight * Clamp01(s.headWeight);
  if (head > 0.0f) {
    if (b.neck && b.head) TurnToward(*b.neck, ClampedDirection(s, b.figure, b.head->position()), head * 0.5f);
    if (b.head) TurnToward(*b.head, ClampedDirection(s, b.figure, b.head->position()), head);
  }
}

}  // namespace engine
