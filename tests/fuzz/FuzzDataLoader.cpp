// Any bytes as a scene file, through the loader the game uses: reading the JSON, building objects with
// fields of every kind, prefabs of the shipped content (and their references), then destroying it all.
// Nothing may crash, overflow the stack or leak.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/DataLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"

namespace {
using namespace engine;

struct FuzzThing : Asset {
  float amount = 1;
  std::vector<int> counts;
};
struct FuzzPart : Component {
  bool on = false;
  int count = 0;
  unsigned char small = 0;
  float speed = 1;
  float hitPoints = 10;
  std::string label;
  Vec2 v2;
  Vec3 size{1, 1, 1};
  Vec4 colour;
  Quat turn;
  std::vector<float> list;
  std::array<int, 3> triple{};
  Ref<Transform> target;
  Ref<GameObject> other;
  std::vector<Ref<GameObject>> points;
  std::shared_ptr<FuzzThing> thing;
  std::shared_ptr<Prefab> spawn;
};

std::string& ScenePath() {
  static std::string path;
  return path;
}

void SetUp() {
  Log::SetSink([](LogLevel, std::string_view) {});
  Resources::SetContentDir(FARSHOT_CONTENT_DIR);
  RegisterCoreTypes();
  Registry::Asset<FuzzThing>("FuzzThing").Field("amount", &FuzzThing::amount).Field("counts", &FuzzThing::counts);
  Registry::Component<FuzzPart>("FuzzPart")
      .Field("on", &FuzzPart::on)
      .Field("count", &FuzzPart::count)
      .Field("small", &FuzzPart::small)
      .Field("speed", &FuzzPart::speed)
      .Field("hitPoints", &FuzzPart::hitPoints, Limits::Above(0))
      .Field("label", &FuzzPart::label)
      .Field("v2", &FuzzPart::v2)
      .Field("size", &FuzzPart::size, Limits::AtLeast(0, 1e4))
      .Field("colour", &FuzzPart::colour)
      .Field("turn", &FuzzPart::turn)
      .Field("list", &FuzzPart::list)
      .Field("triple", &FuzzPart::triple)
      .Field("target", &FuzzPart::target)
      .Field("other", &FuzzPart::other)
      .Field("points", &FuzzPart::points)
      .Field("thing", &FuzzPart::thing)
      .Field("spawn", &FuzzPart::spawn);
  char name[] = "/tmp/farshot-fuzz-scene-XXXXXX";
  int fd = mkstemp(name);
  if (fd >= 0) close(fd);
  ScenePath() = name;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (SetUp(), true);
  (void)ready;
  if (std::FILE* f = std::fopen(ScenePath().c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  DataLoader::LoadScene(ScenePath());
  // Asset files take the same bytes too: a resource read as any registered asset type.
  Json j;
  std::string err;
  if (Resources::ReadJson(ScenePath(), j, err) && j.is_object()) {
    LoadContext ctx(ScenePath());
    std::vector<GameObject*> made;
    DataLoader::Build(j, nullptr, ctx, made);
    ctx.RunDeferred();
  }
  Engine::Get().Reset();
  return 0;
}
