/*
 * Checks the settings held by Prefs and the folder that DataDir picks for them. Prefs is reached
 * through static calls and so shares one store across tests: it works in memory until Open gives
 * it a file, and returns to memory after Close. The DataDir tests change the process environment,
 * which Default reads on each call, so the fixture puts it back afterwards.
 */
#include <gtest/gtest.h>

#include "engine/platform/DataDir.h"
#include "engine/platform/Prefs.h"
#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

class PrefsTest : public ::testing::Test {
 protected:
  // Closes the shared store before `dir` is destroyed and before the next test uses it.
  void TearDown() override { Prefs::Close(); }
  test::TempDir dir;
};

TEST_F(PrefsTest, BeforeOpenValuesLiveInMemory) {
  Prefs::Close();
  EXPECT_FALSE(Prefs::Store().persistent());
  Prefs::SetInt("Wallet", 40);
  Prefs::SetFloat("Gun_Fiil", 0.25f);
  Prefs::SetString("s", "x");
  EXPECT_EQ(Prefs::GetInt("Wallet", 0), 40);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Gun_Fiil", 0), 0.25f);
  EXPECT_EQ(Prefs::GetString("s"), "x");
  Prefs::DeleteKey("s");
  EXPECT_FALSE(Prefs::HasKey("s"));
}

// What is stored on disk wins over what was set in memory before Open.
TEST_F(PrefsTest, OpenReadsTheFileAndWritesThrough) {
  ASSERT_TRUE(Prefs::Open(dir.path()));
  Prefs::SetInt("last_scene", 3);
  Prefs::Close();
  Prefs::SetInt("last_scene", 99);
  ASSERT_TRUE(Prefs::Open(dir.path()));
  EXPECT_EQ(Prefs::GetInt("last_scene", 2), 3);
  Prefs::SetInt("Wallet", 12);
  // A second store reads the file while Prefs is still open, so the value must have been written
  // without waiting for Close.
  EXPECT_EQ(SettingsStore::Open(dir.path())->GetInt("Wallet", 0), 12);
}

class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* v = std::getenv(name);
      // An empty optional marks a variable that was unset, so TearDown removes it again instead of
      // leaving it set to an empty string.
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  void TearDown() override {
    for (auto& [name, v] : saved_) v ? setenv(name, v->c_str(), 1) : unsetenv(name);
  }
  test::TempDir dir;
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(DataDirTest, FollowsXdgDataHomeAndCreatesTheFolder) {
  setenv("XDG_DATA_HOME", (dir.path() / "xdg").c_str(), 1);
  std::filesystem::path d = DataDir::Default();
  EXPECT_EQ(d, dir.path() / "xdg" / "farshot");
  EXPECT_TRUE(std::filesystem::is_directory(d));
}

// An unset, empty or relative XDG_DATA_HOME means ~/.local/share.
TEST_F(DataDirTest, FallsBackToHome) {
  setenv("HOME", dir.path().c_str(), 1);
  for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/path"}) {
    SCOPED_TRACE(xdg ? xdg : "unset");
    xdg ? setenv("XDG_DATA_HOME", xdg, 1) : unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataDir::Default(), dir.path() / ".local" / "share" / "farshot");
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / ".local" / "share" / "farshot"));
}

}  // namespace
}  // namespace engine
