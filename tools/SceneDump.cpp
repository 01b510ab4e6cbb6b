/*
 * Takes a snapshot of the running engine's objects as one JSON document. DumpScene walks the
 * objects, builds a record for each from its transform and components, and hands that record to
 * DumpSeenFields, which adds keys for the UI components it finds. The document is assembled in
 * memory before the file is opened, and a failed write comes back as false with a message in
 * error.
 */
#include "tools/SceneDump.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"

namespace farshot {

namespace {
// An object belongs to the UI when it has a rectangle, a graphic or a canvas of its own.
bool InUI(const engine::GameObject& obj) {
  return obj.GetComponent<engine::RectTransform>() || obj.GetComponent<engine::Graphic>() ||
         obj.GetComponent<engine::Canvas>();
}
}  // namespace

// Each lookup stands alone, so an object with both an image and a button gets the keys of both. A
// key is left out when its component is missing, so a reader must tell absent from zero or false.
void DumpSeenFields(const engine::GameObject& obj, nlohmann::json& record) {
  if (const auto* t = obj.GetComponent<engine::Text>()) record["text"] = t->text;
  if (const auto* i = obj.GetComponent<engine::Image>()) {
    record["fill"] = i->fillAmount;
    record["enabled"] = i->enabled();
  }
  if (const auto* s = obj.GetComponent<engine::Slider>()) record["value"] = s->value();
  if (const auto* g = obj.GetComponent<engine::CanvasGroup>()) record["alpha"] = g->alpha;
  if (const auto* b = obj.GetComponent<engine::Button>()) record["interactable"] = b->interactable;
  if (InUI(obj)) {
    engine::Rect r = engine::UILayout::ScreenBounds(obj);
    engine::Vec2 size = r.size();
    record["screenRect"] = {r.min.x, r.min.y, size.x, size.y};
  }
}

bool DumpScene(const std::string& file, std::string& error) {
  using nlohmann::json;
  json objects = json::array();
  engine::Engine::Get().ForEachObject([&](engine::GameObject& o) {
    auto& t = o.transform();
    engine::Vec3 p = t.position();
    engine::Vec3 e = t.eulerAngles();
    engine::Quat q = t.rotation();
    json comps = json::array();
    // Components already marked for destruction are left out, though the object still holds them.
    for (auto& c : o.components())
      if (!c->isDestroying()) comps.push_back(c->typeName());
    json record = {{"path", t.Path()},
                   {"tag", o.tag()},
                   {"layer", engine::LayerNames::LayerToName(o.layer())},
                   {"active", o.activeInHierarchy()},
                   {"position", {p.x, p.y, p.z}},
                   {"rotation", {e.x, e.y, e.z}},
                   {"quaternion", {q.x, q.y, q.z, q.w}},
                   {"components", comps}};
    DumpSeenFields(o, record);
    objects.push_back(std::move(record));
  });
  json doc = {{"frame", engine::Time::frameCount()},
              {"time", engine::Time::time()},
              {"scene", engine::SceneManager::activeSceneName()},
              {"objects", objects}};
  // Cleared so that a leftover code from an earlier call is not reported as the reason here; if it
  // stays 0, the message has no reason.
  errno = 0;
  std::ofstream out(file);
  if (!out) {
    error = "cannot write " + file + (errno ? " (" + std::string(std::strerror(errno)) + ")" : "");
    return false;
  }
  out << doc.dump(1) << "\n";
  // Pushes buffered text out now, so that a full disk, for example, shows in the stream state
  // tested next; the destructor would drop that failure silently.
  out.flush();
  if (!out) {
    error = "cannot write " + file + (errno ? " (" + std::string(std::strerror(errno)) + ")" : "");
    return false;
  }
  return true;
}

}  // namespace farshot
