#include "tools/SceneDump.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace farshot {

bool DumpScene(const std::string& file, std::string& error) {
  using nlohmann::json;
  json objects = json::array();
  engine::Engine::Get().ForEachObject([&](engine::GameObject& o) {
    auto& t = o.transform();
    engine::Vec3 p = t.position();
    engine::Vec3 e = t.eulerAngles();
    engine::Quat q = t.rotation();
    json comps = json::array();
    for (auto& c : o.components())
      if (!c->isDestroying()) comps.push_back(c->typeName());
    objects.push_back({{"path", t.Path()},
                       {"tag", o.tag()},
                       {"layer", engine::LayerNames::LayerToName(o.layer())},
                       {"active", o.activeInHierarchy()},
                       {"position", {p.x, p.y, p.z}},
                       {"rotation", {e.x, e.y, e.z}},
                       {"quaternion", {q.x, q.y, q.z, q.w}},
                       {"components", comps}});
  });
  json doc = {{"frame", engine::Time::frameCount()},
              {"time", engine::Time::time()},
              {"scene", engine::SceneManager::activeSceneName()},
              {"objects", objects}};
  errno = 0;
  std::ofstream out(file);
  if (!out) {
    error = "cannot write " + file + (errno ? " (" + std::string(std::strerror(errno)) + ")" : "");
    return false;
  }
  out << doc.dump(1) << "\n";
  out.flush();
  if (!out) {
    error = "cannot write " + file + (errno ? " (" + std::string(std::strerror(errno)) + ")" : "");
    return false;
  }
  return true;
}

}  // namespace farshot
