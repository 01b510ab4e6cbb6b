#pragma once
// HumanBone: the bones of a humanoid figure that code asks an animator for by role, not by name.
// Each role maps to a bone name (defaults below; a controller's "bones" map overrides them). The animator
// finds the bone by that name anywhere under its own object.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class HumanBone {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
  Count
};

inline constexpr int kHumanBoneCount = static_cast<int>(HumanBone::Count);

// The role's own name as written in data ("LeftUpperArm").
std::string_view HumanBoneName(HumanBone bone);
std::optional<HumanBone> HumanBoneFromName(std::string_view name);
// The bone name a figure uses for the role unless told otherwise ("UpperArm.L").
std::string_view DefaultHumanBoneObjectName(HumanBone bone);

// Bone names per role set on one animator; an empty name leaves the role to its controller.
struct HumanBoneNames {
  std::array<std::string, kHumanBoneCount> names;
  const std::string& operator[](HumanBone bone) const { return names[static_cast<size_t>(bone)]; }
  std::string& operator[](HumanBone bone) { return names[static_cast<size_t>(bone)]; }
};

}  // namespace engine
