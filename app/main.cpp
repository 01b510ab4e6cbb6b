// farshot: the game executable (a window, or --headless), with its development tools.
#include <cstdio>
#include <string>

#include "app/GameApp.h"
#include "app/Options.h"

int main(int argc, char** argv) {
  farshot::AppOptions options;
  std::string error;
  if (farshot::ParseOptions(argc, argv, options, error) != 0) {
    std::fprintf(stderr, "farshot: %s\n", error.c_str());
    return 2;
  }
  // Help and version are answered before a GameApp exists, so neither sets up the engine; help
  // wins when both are given.
  if (options.help) {
    std::fputs(farshot::UsageText(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("farshot %s\n", FARSHOT_VERSION);
    std::string content;
    // When no content is found, the line is left out and the status stays 0.
    if (farshot::FindContent(options.contentDir, content, error)) std::printf("content %s\n", content.c_str());
    return 0;
  }
  farshot::GameApp app(options);
  if (!app.Init(error)) {
    std::fprintf(stderr, "farshot: %s\n", error.c_str());
    // Init has set 1 or 2 by now, depending on what failed.
    return app.exitCode();
  }
  return app.Run();
}
