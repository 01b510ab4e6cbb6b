// The game installed as a desktop game: cmake --install into a fresh prefix, then the installed executable
// run from another working directory finds the content installed beside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "RunFarshot.h"

namespace fs = std::filesystem;

// Installs the build into a temporary prefix, checks the files laid down there, then runs the
// installed executable twice from the root folder: once to play frames, once for its version line.
// Each step needs the one before, so a failed ASSERT returns at once and leaves the prefix, with
// install.log, on disk; only a run that gets to the end removes it.
TEST(InstallE2E, TheInstalledGameRunsFromAnywhereOnTheContentBesideIt) {
  fs::path prefix = e2e::TempDir("install");
  std::string install = "cmake --install " + e2e::Quote(FARSHOT_BUILD_DIR) + " --prefix " +
                        e2e::Quote(prefix.string()) + " > " + e2e::Quote((prefix / "install.log").string()) + " 2>&1";
  ASSERT_EQ(std::system(install.c_str()), 0) << install;
  const fs::path exe = prefix / "bin" / "farshot";
  const fs::path desktop = prefix / "share" / "applications" / "farshot.desktop";
  const fs::path icon = prefix / "share" / "icons" / "hicolor" / "256x256" / "apps" / "farshot.png";
  ASSERT_TRUE(fs::exists(exe));
  EXPECT_TRUE(fs::exists(prefix / "share" / "farshot" / "scenes.json"));
  EXPECT_TRUE(fs::exists(desktop));
  ASSERT_TRUE(fs::exists(icon));
  EXPECT_GT(fs::file_size(icon), 1000u);
  // The validator is optional: where the shell cannot find it, the desktop entry is only checked
  // for existence.
  if (std::system("command -v desktop-file-validate > /dev/null") == 0) {
    EXPECT_EQ(std::system(("desktop-file-validate " + e2e::Quote(desktop.string())).c_str()), 0);
  }

  // An inherited SDL_VIDEODRIVER is removed for this run, so the caller's choice of driver does
  // not reach the game.
  std::string run = "cd / && env -u SDL_VIDEODRIVER ALSOFT_DRIVERS=null " + e2e::Quote(exe.string()) +
                    " --headless --frames 200 --trace-events --data-dir " + e2e::Quote((prefix / "data").string());
  FILE* p = popen(run.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // Reading to end of file first keeps the game from blocking on a full pipe; zero means a normal
  // exit with code 0.
  EXPECT_EQ(pclose(p), 0) << out;
  // The content it found: the installed one, not the build's.
  FILE* v = popen(("cd / && " + e2e::Quote(exe.string()) + " --version").c_str(), "r");
  ASSERT_NE(v, nullptr);
  std::string version;
  while ((n = fread(buf, 1, sizeof buf, v)) > 0) version.append(buf, n);
  EXPECT_EQ(pclose(v), 0);
  // The closing newline pins the path's end, so a longer path starting the same way does not
  // match.
  EXPECT_NE(version.find("content " + (prefix / "share" / "farshot").string() + "\n"), std::string::npos) << version;
  auto scenes = e2e::Scenes(out);
  ASSERT_GE(scenes.size(), 3u) << out;
  EXPECT_EQ(scenes[2], "2 Game_Main_Raid");
  fs::remove_all(prefix);
}
