#pragma once
// Position, rotation and scale of a game object within the hierarchy. Owned by its GameObject.
// World values are computed from the parent chain on demand (hierarchies here are shallow).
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
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) { localRotation_ = glm::normalize(q); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }
  Vec3 localEulerAngles() const { return ToEuler(localRotation_); }
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Euler(e)); }

  // world pose
  Vec3 position() const;
  void SetPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(Quat q);
  Vec3 eulerAngles() const { return ToEuler(rotation()); }
  void SetEulerAngles(Vec3 e) { SetRotation(Euler(e)); }
  Vec3 lossyScale() const;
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
  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
};

}  // namespace engine
