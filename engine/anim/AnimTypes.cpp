/*
 * Teaches the field loader to read two animation types from JSON, a shared controller and a table
 * of bone names, and registers Animator with the fields that use them. Both readers build their
 * result in a local and move it out at the end, so a refused value leaves the field unchanged.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"

namespace engine {

// "Anim/Enemy": a controller file under the content folder (".json" implied).
template <>
struct FieldTraits<std::shared_ptr<const AnimatorController>> {
  static bool Read(const Json& j, std::shared_ptr<const AnimatorController>& out, LoadContext& c) {
    // Null is a valid value that clears the controller.
    if (j.is_null()) return out.reset(), true;
    if (!j.is_string() || j.get_ref<const std::string&>().empty())
      return c.Error("a controller path under content/, e.g. \"Anim/Enemy\", or null"), false;
    std::string path = Resources::ContentDir() + "/" + j.get<std::string>();
    // The size test comes first because size() - 5 would wrap around on a shorter path.
    // "Anim/Enemy" and "Anim/Enemy.json" lead to the same file.
    if (path.size() < 5 || path.compare(path.size() - 5, 5, ".json") != 0) path += ".json";
    std::string why;
    auto controller = AnimatorController::LoadShared(path, why);
    if (!controller) return c.Error("a readable controller (" + why + ")"), false;
    out = std::move(controller);
    return true;
  }
};

// {"Head": "Skull", "LeftUpperArm": "Arm_L"}: bone names by human role.
template <>
struct FieldTraits<HumanBoneNames> {
  static bool Read(const Json& j, HumanBoneNames& out, LoadContext& c) {
    if (!j.is_object()) return c.Error("{\"Head\": bone name, ...}"), false;
    // Starts empty, so the object read replaces the whole table instead of merging into it.
    HumanBoneNames names;
    for (auto it = j.begin(); it != j.end(); ++it) {
      // Puts the role's key in the place reported by errors raised in this pass.
      LoadContext::Scope s(c, it.key());
      auto role = HumanBoneFromName(it.key());
      if (!role) return c.Error("a human bone role (Hips, Spine, Chest, Neck, Head, LeftUpperArm, ...)"), false;
      if (!it.value().is_string()) return c.Error("a bone name (text)"), false;
      names[*role] = it.value().get<std::string>();
    }
    out = std::move(names);
    return true;
  }
};

void RegisterAnimTypes() {
  Registry::Component<Animator>("Animator")
      .Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed, Limits::AtLeast(0, 100))
      .Field("bones", &Animator::bones);
}

}  // namespace engine
