// The executable facing bad arguments, bad scripts and broken content: a clear message on stderr and the
// exit status the usage text promises (2 for bad arguments or a bad script, 1 for a failure), never a
// crash, a hang or an endless empty level.
#include <gtest/gtest.h>

#include <filesystem>

#include "RunFarshot.h"

using e2e::Quote;
using e2e::RunGame;

namespace {

// Feeds bad command lines, scripts and scene files to the real executable and judges a run by its
// exit status and by a piece of text that must occur in the joined stdout and stderr. Tests build
// tables of rows, and the fixture runs them one after another. Its helpers return argument
// fragments that begin with a space, so rows can simply join them. The scene test breaks a copy of
// the content folder, so the shipped one stays as it was.
struct Case {
  const char* what;
  std::string args;
  int status;
  std::string message;
};

class RobustnessE2E : public ::testing::Test {
 protected:
  // Made when the fixture is built, and gtest builds a new fixture for each test, so tests share
  // no files.
  std::filesystem::path dir = e2e::TempDir("robust");
  std::string data() const { return " --data-dir " + Quote((dir / "data").string()); }
  // The rows of a table are built before Check runs the first one, so two scripts in one table
  // need different names, or the later text would replace the earlier.
  std::string Script(const std::string& name, const std::string& text) {
    e2e::WriteFile(dir / name, text);
    return " --script " + Quote((dir / name).string());
  }
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // The frame limit ends a run that wrongly accepts its bad argument.
      auto r = RunGame("--headless --frames 600 " + c.args);
      EXPECT_EQ(r.status, c.status) << r.out;
      // An empty message is found at position 0, so such a row tests only the status and the
      // length.
      EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
      EXPECT_LT(r.out.size(), 4000u);  // no argument is echoed whole
    }
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(RobustnessE2E, BadArgumentsAreRefusedWithAClearMessage) {
  // Longer than the 4,000 characters Check allows, so a message repeating the whole path fails its
  // row.
  const std::string longPath(5000, 'd');
  std::filesystem::create_directories(dir / "locked" / "inside");
  // 1e60 is above the largest float, about 3.4e38, and is refused, while 1e-50 is below the
  // smallest and becomes 0, which is in range.
  Check({
      {"a data folder of 5,000 characters", "--data-dir " + longPath, 2, "--data-dir is too long for a path: ddd"},
      {"a content folder of 5,000 characters", data() + " --content-dir " + longPath, 2,
       "--content-dir is too long for a path"},
      {"a path whose name is too long", "--data-dir " + Quote((dir / std::string(300, 'n')).string()), 1,
       "cannot be used (File name too long)"},
      {"an empty data folder", "--data-dir ''", 2, "--data-dir needs a folder, not an empty text"},
      {"a content folder with no scenes", data() + " --content-dir " + Quote(dir.string()), 1,
       "cannot be used (no scenes.json in it)"},
      {"a bot skill that is not a number", data() + " --bot-skill nan", 2, "--bot-skill takes a number from 0 to 1"},
      {"a bot skill beyond float", data() + " --bot-skill 1e60", 2, "--bot-skill takes a number from 0 to 1"},
      {"a tiny bot skill is a skill of 0", data() + " --bot-skill 1e-50 --frames 1", 0, ""},
  });
}

TEST_F(RobustnessE2E, BadScriptsAreRefusedBeforeTheRunStarts) {
  // The 900-digit word makes a line of 908 characters, under the limit of 1000, so it gets as far
  // as the time check. The last script is valid and fails only when its dump is written, hence
  // status 1.
  Check({
      {"a folder as the script", data() + " --script " + Quote(dir.string()), 2, "is a folder, not a script"},
      {"a script that never ends", data() + " --script /dev/zero", 2, "the line is longer than 1000 characters"},
      {"a press beyond float", data() + Script("far.txt", "at 0.1 press 1e39 5\n"), 2,
       "press: '1e39' is not a number a float holds"},
      {"a press of no number", data() + Script("nan.txt", "at 0.1 press nan 5\n"), 2, "press: 'nan' is not a number"},
      {"a long word is cut in the message", data() + Script("long.txt", "at " + std::string(900, '9') + " quit\n"), 2,
       "is not a time in seconds"},
      {"a dump to a full device", data() + Script("full.txt", "at 0.1 dump /dev/full\n"), 1,
       "dump: cannot write /dev/full (No space left on device)"},
  });
}

// Content copied from the shipped folder with one play scene broken: the run ends at that scene.
TEST_F(RobustnessE2E, APlaySceneThatCannotLoadEndsTheRunWithStatusOne) {
  namespace fs = std::filesystem;
  const fs::path shipped = FARSHOT_CONTENT;
  struct Breakage {
    const char* what;
    void (*apply)(const fs::path& scene);
    const char* message;
  };
  const Breakage breakages[] = {
      {"not JSON", [](const fs::path& s) { e2e::WriteFile(s, "{ \"objects\": [ "); }, "not valid JSON at line 1"},
      {"a number beyond double", [](const fs::path& s) { e2e::WriteFile(s, "{ \"objects\": [ 1e400 ] }"); },
       "not valid JSON at line 1"},
      {"a folder",
       [](const fs::path& s) {
         // The file has to go first, since a folder cannot be created under a name a file holds.
         fs::remove(s);
         fs::create_directory(s);
       },
       "is a folder, not a file"},
  };
  for (const Breakage& b : breakages) {
    SCOPED_TRACE(b.what);
    fs::path content = dir / "content";
    // Without this the copy would stop at the files of the previous row.
    fs::remove_all(content);
    fs::copy(shipped, content, fs::copy_options::recursive);
    b.apply(content / "Scenes" / "Game_Main_Raid.json");
    for (const char* mode : {" --frames 600", " --bot"}) {
      auto r = RunGame("--headless" + data() + " --content-dir " + Quote(content.string()) + mode);
      EXPECT_EQ(r.status, 1) << mode << "\n" << r.out;
      EXPECT_NE(r.out.find(b.message), std::string::npos) << r.out;
      EXPECT_NE(r.out.find("farshot: the scene Game_Main_Raid"), std::string::npos) << r.out;
    }
  }
}

TEST_F(RobustnessE2E, TheVersionIsPrinted) {
  auto r = RunGame("--version");
  EXPECT_EQ(r.status, 0);
  // With no newline in the output, npos + 1 wraps to 0 and the empty text fails the comparison.
  EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), std::string("farshot ") + FARSHOT_VERSION_TEXT + "\n");
  EXPECT_NE(r.out.find("content " + std::string(FARSHOT_CONTENT) + "\n"), std::string::npos) << r.out;
}

}  // namespace
