// render_icons: the content tool that draws models into pictures (see tools/IconRenderer.h for the
// icon list format).
//
//   render_icons [--content DIR] [LIST.json ...]
//
// Without lists it runs every content/Icons/*.json. Lists are named relative to the working folder;
// the prefabs and outputs inside them are relative to the content folder. Draws offscreen
// (SDL_VIDEODRIVER=offscreen unless set), so it needs no display. Exit status 0, 1 when an icon fails,
// 2 for bad arguments.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/EngineLayers.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RenderSystem.h"
#include "game/GameTypes.h"
#include "tools/IconRenderer.h"

int main(int argc, char** argv) {
  std::string content = FARSHOT_DEFAULT_CONTENT_DIR;
  std::vector<std::string> lists;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--content" && i + 1 < argc) {
      content = argv[++i];
    } else if (a == "--help" || a == "-h") {
      std::printf("usage: render_icons [--content DIR] [LIST.json ...]\n");
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "render_icons: unknown option %s\n", a.c_str());
      return 2;
    } else {
      lists.push_back(a);
    }
  }
  if (lists.empty()) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(content) / "Icons", ec))
      if (e.path().extension() == ".json") lists.push_back(e.path().string());
    std::sort(lists.begin(), lists.end());
  }
  std::vector<farshot::IconJob> jobs;
  for (const std::string& l : lists) {
    std::string error;
    if (!farshot::IconRenderer::ReadList(l, jobs, error)) {
      std::fprintf(stderr, "render_icons: %s\n", error.c_str());
      return 2;
    }
  }
  if (jobs.empty()) {
    std::fprintf(stderr, "render_icons: no icons to draw\n");
    return 2;
  }

  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::Engine::Get().Reset();
  engine::SceneManager::Reset();
  engine::Resources::SetContentDir(content);
  engine::RegisterCoreTypes();
  farshot::EngineLayersDesc desc;
  farshot::IconRenderer::SurfaceSize(jobs, desc.width, desc.height);
  int status = 0;
  {
    farshot::EngineLayers layers(desc);
    farshot::RegisterGameTypes();
    engine::Renderer* renderer = layers.render().renderer();
    if (!renderer) {
      std::fprintf(stderr, "render_icons: nothing can be drawn here (%s)\n", layers.render().error().c_str());
      status = 1;
    } else {
      farshot::IconRenderer icons(*renderer);
      for (const farshot::IconJob& job : jobs) {
        std::string error;
        if (icons.RenderToFile(job, content, error)) {
          std::printf("%s -> %s (%dx%d)\n", job.prefab.c_str(), job.output.c_str(), job.width, job.height);
        } else {
          std::fprintf(stderr, "render_icons: %s\n", error.c_str());
          status = 1;
        }
      }
    }
    engine::Engine::Get().Quit();
    engine::Engine::Get().Reset();
  }
  return status;
}
