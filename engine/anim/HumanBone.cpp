/*
 * Translates human roles to and from their data names and gives each role's default bone name, all
 * from one constant table.
 */
#include "engine/anim/HumanBone.h"

namespace engine {

namespace {

struct Names {
  std::string_view role;
  std::string_view object;
};

// Rows are indexed by the enum's value, so they must follow the order of HumanBone; LeftUpperArm
// is 5 and finds the sixth row.
constexpr std::array<Names, kHumanBoneCount> kNames = {{
    {"Hips", "Hips"},
    {"Spine", "Spine"},
    {"Chest", "Chest"},
    {"Neck", "Neck"},
    {"Head", "Head"},
    {"LeftUpperArm", "UpperArm.L"},
    {"LeftLowerArm", "LowerArm.L"},
    {"LeftHand", "Hand.L"},
    {"RightUpperArm", "UpperArm.R"},
    {"RightLowerArm", "LowerArm.R"},
    {"RightHand", "Hand.R"},
    {"LeftUpperLeg", "UpperLeg.L"},
    {"LeftLowerLeg", "LowerLeg.L"},
    {"LeftFoot", "Foot.L"},
    {"RightUpperLeg", "UpperLeg.R"},
    {"RightLowerLeg", "LowerLeg.R"},
    {"RightFoot", "Foot.R"},
}};

}  // namespace

std::string_view HumanBoneName(HumanBone bone) {
  const int i = static_cast<int>(bone);
  // Count and other values outside the table give an empty view.
  return i >= 0 && i < kHumanBoneCount ? kNames[static_cast<size_t>(i)].role : std::string_view();
}

std::optional<HumanBone> HumanBoneFromName(std::string_view name) {
  // Matches the whole name, case included; an unknown name gives nullopt.
  for (int i = 0; i < kHumanBoneCount; ++i)
    if (kNames[static_cast<size_t>(i)].role == name) return static_cast<HumanBone>(i);
  return std::nullopt;
}

std::string_view DefaultHumanBoneObjectName(HumanBone bone) {
  const int i = static_cast<int>(bone);
  return i >= 0 && i < kHumanBoneCount ? kNames[static_cast<size_t>(i)].object : std::string_view();
}

}  // namespace engine
