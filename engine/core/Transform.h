#pragma once
// Position, rotation and scale of a game object within the hierarchy. Owned by its GameObject.
// World rotation, position and scale are kept once worked out, until this transform or one above
// it changes (each change marks its subtree).
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform : public Object {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  ~Transform() override;

  GameObject& gameObject() const { return owner_; }

  // local pose
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkWorldStale();
  }
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    MarkWorldStale();
  }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkWorldStale();
  }
  Vec3 localEulerAngles() const { return ToEuler(localRotation_); }
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Euler(e)); }

  // world pose
  Vec3 position() const {
    if (positionStale_) UpdateWorldPosition();
    return worldPosition_;
  }
  void SetPosition(Vec3 p);
  Quat rotation() const {
    if (worldStale_) UpdateWorld();
    return worldRotation_;
  }
  void SetRotation(Quat q);
  Vec3 eulerAngles() const { return ToEuler(rotation()); }
  void SetEulerAngles(Vec3 e) { SetRotation(Euler(e)); }
  Vec3 lossyScale() const {
    if (worldStale_) UpdateWorld();
    return worldScale_;
  }
  void SetPositionAndRotation(Vec3 p, Quat q);
  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }
  Mat4 localToWorldMatrix() const;

  // conversions
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }

  // motion
  void Translate(Vec3 delta, Space space = Space::Self);
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void LookAt(Vec3 worldPoint, Vec3 worldUp = kUp);

  // hierarchy
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
  const std::vector<Transform*>& children() const { return children_; }
  Transform* root();
  // Finds a descendant by a path of child names separated by '/', e.g. "Body/Head".
  Transform* Find(std::string_view path) const;
  // Finds the first descendant (depth first) with this name.
  Transform* FindDeep(std::string_view name) const;
  bool IsChildOf(const Transform* other) const;
  // The path of names from the root down to this transform, separated by '/'.
  std::string Path() const;
  int GetSiblingIndex() const;

 private:
  // Marks the world values of this transform and its subtree out of date. A stale transform's
  // subtree is stale as well (bringing one up to date brings its parents up first), so the walk
  // stops at the first stale one.
  void MarkWorldStale() {
    if (!worldStale_) MarkSubtreeStale();
  }
  void MarkSubtreeStale();
  void UpdateWorld() const;          // rotation and scale, parents first
  void UpdateWorldPosition() const;  // the same sums as TransformPoint up the chain

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1};
  mutable Vec3 worldPosition_{0};
  mutable bool worldStale_ = true;     // worldRotation_ and worldScale_
  mutable bool positionStale_ = true;  // worldPosition_; stale whenever worldStale_ is
};

}  // namespace engine
