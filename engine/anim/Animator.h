#pragma once
// Animator: plays an AnimatorController's states on the bones under its object.
//
// Every frame the AnimationSystem (1) advances the state machine by the frame's scaled time × speed and
// writes the sampled (and cross-faded) local pose of every bone the clips animate, (2) calls
// OnAnimatorIK(0) on every component of this object, and (3) applies the look-at those hooks asked for.
// Look-at settings last one pass: set them in OnAnimatorIK every frame the figure should look.
//
// Bones are found by name under this object when a controller is set (and again on Rebind()): a clip
// track's path is tried as a path below this object, then a bare name anywhere below it. The human
// roles (GetBoneTransform) use the names in `bones`, else the controller's, else the defaults.
// Bones the clips do not animate are left alone, except the spine, neck and head, which the look-at turns
// and whose pose is therefore restored from their rest pose every frame.
//
// Speed 0 (or a paused game) freezes the pose and the state machine; Play still jumps.
// A switched-off animator (or object) writes nothing, so physics can own the bones (ragdolls).
//
// DOES NOT: root motion, layers beyond the base one, float/int/trigger parameters.

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateMachine.h"
#include "engine/anim/HumanBone.h"
#include "engine/anim/LookAtIK.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

class Animator : public Component {
 public:
  // ---- designer fields ----
  // "controller": a controller file under content/, e.g. "Anim/Enemy" (Anim/Enemy.json).
  std::shared_ptr<const AnimatorController> controller;
  float speed = 1.0f;
  // "bones": {"Head": "Skull", ...}: per-role bone names for this figure.
  HumanBoneNames bones;

  // ---- hooks ----
  void Awake() override;

  // ---- controller ----
  // Starts the controller in its default state with default bools and binds the bones.
  void SetController(std::shared_ptr<const AnimatorController> newController);
  bool hasController() const { return machine_.valid(); }

  // ---- parameters ----
  // An unknown name is ignored (and reads as false).
  void SetBool(std::string_view parameter, bool value);
  bool GetBool(std::string_view parameter) const;

  // ---- states of the base layer ----
  // Jumps at once to the state, from the given normalized time of its clip, ending any cross-fade.
  // An unknown state changes nothing, logs a warning and returns false.
  bool Play(std::string_view stateName, float normalizedTime = 0.0f);
  bool HasState(std::string_view stateName) const;
  // The state shown; during a cross-fade, still the one being left (see nextStateName).
  bool IsInState(std::string_view stateName) const;
  const std::string& currentStateName() const;
  const std::string& nextStateName() const;  // "" when not cross-fading
  bool isInTransition() const { return machine_.inTransition(); }
  // Of the state being entered (or the only one playing): 0 at its start, 1 after one pass.
  float normalizedTime() const { return machine_.targetNormalizedTime(); }

  // ---- bones ----
  // The bone playing the role, or null when the figure has none by that name.
  Transform* GetBoneTransform(HumanBone bone);
  // Finds the bones again (after the hierarchy changed) and takes their current local poses as rest.
  void Rebind();

  // ---- look-at IK (from OnAnimatorIK) ----
  void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f, float clampWeight = 0.5f);
  void SetLookAtPosition(Vec3 worldPoint);
  const LookAtSettings& lookAt() const { return lookAt_; }

  // ---- clip events ----
  // The events of the entered state's clip passed in this frame's update (at most kMaxEventsPerFrame).
  static constexpr int kMaxEventsPerFrame = 8;
  std::span<const AnimationEvent* const> eventsThisFrame() const {
    return {events_.data(), static_cast<size_t>(eventCount_)};
  }

  // ---- evaluation (called by AnimationSystem) ----
  void UpdatePose(float deltaTime);
  void ApplyIK();

 private:
  struct Bone {
    Ref<Transform> transform;
    Vec3 restPosition{0.0f};
    Quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  struct Pose {
    std::vector<Quat> rotations;
    std::vector<Vec3> positions;
  };
  int AddBone(Transform* t);
  void SampleState(int state, float time, Pose& out);
  void CopyPose(const Pose& from, Pose& to) const;

  AnimatorStateMachine machine_;
  bool bound_ = false;
  std::vector<Bone> bones_;
  std::vector<std::vector<int>> trackBones_;  // per state: the bone index of each clip track, -1 if missing
  std::array<Ref<Transform>, kHumanBoneCount> human_;
  Pose pose_, from_, snapshot_, shown_;
  std::vector<TrackPose> scratch_;
  std::array<const AnimationEvent*, kMaxEventsPerFrame> events_{};
  int eventCount_ = 0;
  LookAtSettings lookAt_;
};

}  // namespace engine
