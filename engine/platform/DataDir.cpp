/*
 * Finds the data folder by trying the environment, then the user database, then the current
 * directory.
 */
#include "engine/platform/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

std::filesystem::path Base() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return xdg;
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    // The passwd record belongs to the C library and can be null for an unknown user; its string
    // is copied into a path before returning.
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : nullptr;
  }
  if (home && *home) return std::filesystem::path(home) / ".local" / "share";
  return {};
}

}  // namespace

std::filesystem::path DataDir::Default() {
  std::filesystem::path base = Base();
  std::filesystem::path dir = base.empty() ? std::filesystem::path("farshot-data") : base / "farshot";
  // The result is dropped, so the path comes back even when the folder could not be made.
  Ensure(dir);
  return dir;
}

bool DataDir::Ensure(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Decides the result alone, so a folder that already existed counts as success.
  return std::filesystem::is_directory(dir, ec);
}

}  // namespace engine
