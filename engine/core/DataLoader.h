#pragma once
// Builds game objects from their data-file description:
//   { "name": "Enemy", "tag": "Agent", "layer": "Agent", "active": true,
//     "prefab": "Prefabs/Enemy",                 (optional: start from a prefab)
//     "position": [x, y, z], "rotation": [ex, ey, ez], "scale": [x, y, z],
//     "components": [ { "type": "Enemy", "speed": 2 } ],   (a type already on a prefab instance
//                                                           overrides that component's fields)
//     "children": [ ... ] }
#include <string>
#include <vector>

#include "engine/core/LoadContext.h"

namespace engine {

class GameObject;
class Transform;

class DataLoader {
 public:
  // Loads a scene file's "objects" into the active scene and awakens them. False when the file
  // could not be read or a root object could not be built; objects that could be built are kept either way.
  // Objects nest at most 64 deep (prefabs included), and a prefab that contains itself is refused.
  static bool LoadScene(const std::string& file, std::vector<GameObject*>* rootsOut = nullptr);
  // Builds one object tree without awakening it; every created object is appended to created.
  static GameObject* Build(const Json& desc, Transform* parent, LoadContext& ctx, std::vector<GameObject*>& created);
};

}  // namespace engine
