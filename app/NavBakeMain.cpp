// farshot_navbake [CONTENT_DIR]: bakes the navigation meshes of the raid layouts into the content
// folder (the build's own content folder when none is given). Exit status 1 when a layout failed.
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/runtime/Runtime.h"
#include "game/GameTypes.h"
#include "tools/NavMeshBake.h"

int main(int argc, char** argv) {
  const std::string content = argc > 1 ? argv[1] : FARSHOT_DEFAULT_CONTENT_DIR;
  int status = 0;
  {
    engine::RuntimeDesc desc;  // the physics layer names the layouts refer to
    desc.contentDir = content;
    desc.draw = false;
    desc.sound = false;
    engine::Runtime runtime(desc);
    farshot::RegisterGameTypes();
    for (const farshot::NavMeshBakeLine& line : farshot::NavMeshBake::BakeLayouts()) {
      if (line.error.empty()) {
        std::printf("%s: %d polygons -> %s\n", line.layoutId.c_str(), line.polygons, line.file.c_str());
      } else {
        std::fprintf(stderr, "%s: %s\n", line.layoutId.c_str(), line.error.c_str());
        status = 1;
      }
    }
  }
  return status;
}
