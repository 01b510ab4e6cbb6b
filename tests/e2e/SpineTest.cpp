// The level spine end to end: the real executable, real scenes from content/, a real settings.db.
#include <gtest/gtest.h>

#include "RunFarshot.h"

using e2e::RunGame;

// Runs the real executable in headless mode with scripts that raise game events at set times, then
// compares the scene lines of its trace with the expected order. What must outlast the run is read
// from the settings store in the same temporary data folder, once the process has ended. The
// restart test also fills that store beforehand. A new folder per data-using test matters, because
// stored values decide where a run starts.
TEST(SpineE2E, AFreshRunGoesThroughTheTransitionToTheRaidAndStoresIt) {
  auto dir = e2e::TempDir("fresh");
  auto r = RunGame("--headless --data-dir " + e2e::Quote(dir.string()) + " --frames 120 --trace-events");
  ASSERT_EQ(r.status, 0) << r.out;
  auto scenes = e2e::Scenes(r.out);
  // Stops here on a short list, since the indexes below would read past its end.
  ASSERT_GE(scenes.size(), 3u) << r.out;
  EXPECT_EQ(scenes[0], "0 Intro");
  EXPECT_EQ(scenes[1], "1 Transition");
  EXPECT_EQ(scenes[2], "2 Game_Main_Raid");
  auto store = e2e::Store(dir);
  // The fallback of -1 is no scene number, so a missing key cannot pass for a stored one.
  EXPECT_EQ(store->GetInt("last_scene", -1), 2);
}

// Each won level: increaseLevel, then the next button's onNextLevel, a second apart.
static std::string WinLevels(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    // WinLevels(3) raises its pairs at 1 and 1.1, 2 and 2.1, 3 and 3.1, and quits at 4, which
    // leaves the last scene 0.9 s to load.
    double t = 1.0 + i;
    s += "at " + std::to_string(t) + " raise increaseLevel\n";
    s += "at " + std::to_string(t + 0.1) + " raise onNextLevel\n";
  }
  s += "at " + std::to_string(1.0 + n) + " quit\n";
  return s;
}

TEST(SpineE2E, WinningEveryLevelWalksTheRotationThroughTheTransitionScene) {
  auto dir = e2e::TempDir("rotation");
  e2e::WriteFile(dir / "win.txt", WinLevels(10));
  auto r = RunGame("--headless --data-dir " + e2e::Quote(dir.string()) + " --trace-events --script " +
                   e2e::Quote((dir / "win.txt").string()));
  ASSERT_EQ(r.status, 0) << r.out;
  auto scenes = e2e::Scenes(r.out);
  std::vector<std::string> plays;
  // Starts at 1 because a play scene is checked against the entry before it.
  for (size_t i = 1; i < scenes.size(); ++i) {
    if (scenes[i] == "1 Transition") continue;
    EXPECT_EQ(scenes[i - 1], "1 Transition") << "play scene " << scenes[i] << " not reached through the transition";
    // Keeps the scene number only, which works while the play scenes have one digit.
    plays.push_back(scenes[i].substr(0, 1));
  }
  // Ten wins give eleven plays: the scene the run starts with and one after each win.
  std::vector<std::string> want = {"2", "2", "4", "3", "2", "4", "2", "3", "2", "4", "2"};
  EXPECT_EQ(plays, want) << r.out;
  auto store = e2e::Store(dir);
  EXPECT_EQ(store->GetInt("currentLevel", -1), 11);
  EXPECT_EQ(store->GetInt("Level_Loop_ID", -1), 1);
  EXPECT_EQ(store->GetInt("last_scene", -1), 2);
}

TEST(SpineE2E, ARetryReloadsTheSameSceneAndChangesNothingStored) {
  auto dir = e2e::TempDir("retry");
  e2e::WriteFile(dir / "s.txt", "at 1 raise onReloadLevel\nat 2 quit\n");
  auto r = RunGame("--headless --data-dir " + e2e::Quote(dir.string()) + " --trace-events --script " +
                   e2e::Quote((dir / "s.txt").string()));
  ASSERT_EQ(r.status, 0) << r.out;
  auto scenes = e2e::Scenes(r.out);
  std::vector<std::string> want = {"0 Intro", "1 Transition", "2 Game_Main_Raid", "1 Transition", "2 Game_Main_Raid"};
  EXPECT_EQ(scenes, want);
  auto store = e2e::Store(dir);
  // HasKey also notices a key written with its starting value, which a GetInt with a fallback
  // could miss.
  EXPECT_FALSE(store->HasKey("currentLevel"));
  EXPECT_FALSE(store->HasKey("Level_Loop_ID"));
  EXPECT_EQ(store->GetInt("last_scene", -1), 2);
}

TEST(SpineE2E, ARestartResumesTheStoredSceneWithThePositionCounterAtZero) {
  // Stored roof in list 0: after that level is won, list 0 position 1 (raid), then roof, then train.
  auto dir = e2e::TempDir("restart");
  {
    // The inner block drops the test's store before the executable opens the same folder.
    auto store = e2e::Store(dir);
    store->SetInt("last_scene", 4);
    store->SetInt("Level_Loop_ID", 0);
    store->SetInt("currentLevel", 3);
  }
  e2e::WriteFile(dir / "win.txt", WinLevels(3));
  auto r = RunGame("--headless --data-dir " + e2e::Quote(dir.string()) + " --trace-events --script " +
                   e2e::Quote((dir / "win.txt").string()));
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> plays;
  for (auto& s : e2e::Scenes(r.out))
    if (s != "1 Transition" && s != "0 Intro") plays.push_back(s.substr(0, 1));
  EXPECT_EQ(plays, (std::vector<std::string>{"4", "2", "4", "3"}));
}

TEST(SpineE2E, ABadArgumentOrScriptLineExitsWithStatusTwo) {
  EXPECT_EQ(RunGame("--frames lots").status, 2);
  auto dir = e2e::TempDir("badscript");
  // The first line is valid and the second is not, so the expected "bad.txt:2:" also shows that
  // lines are counted from 1.
  e2e::WriteFile(dir / "bad.txt", "at 1 raise onNextLevel\nat soon quit\n");
  auto r = RunGame("--headless --data-dir " + e2e::Quote(dir.string()) + " --script " +
                   e2e::Quote((dir / "bad.txt").string()));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("bad.txt:2:"), std::string::npos) << r.out;
  auto help = RunGame("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--trace-events"), std::string::npos);
}

TEST(SpineE2E, KillingTheProcessLosesNoValueWhoseSetHadReturned) {
  auto dir = e2e::TempDir("sigkill");
  // A long run; once the event raised at 2 s shows, the raid scene has long been stored. Kill it there.
  e2e::WriteFile(dir / "s.txt", "at 2 raise onTimerEnd\n");
  // The shell prints its own process id and exec then puts the game in its place under that id, so
  // the signal below hits the game and not a shell around it.
  std::string cmd = "echo $$; exec " + e2e::Quote(FARSHOT_EXE) +
                    " --headless --trace-events --frames 100000000 --data-dir " + e2e::Quote(dir.string()) +
                    " --script " + e2e::Quote((dir / "s.txt").string());
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char line[512];
  ASSERT_NE(fgets(line, sizeof line, p), nullptr);
  pid_t pid = static_cast<pid_t>(std::stol(line));
  bool seen = false;
  // Also ends when the output closes, in which case the event was not seen.
  while (fgets(line, sizeof line, p)) {
    if (std::string(line).find("event onTimerEnd") != std::string::npos) {
      seen = true;
      break;
    }
  }
  // Must come before pclose, which waits for the process to end and would otherwise sit through
  // the long run.
  kill(pid, SIGKILL);
  pclose(p);
  // Checked only after the kill, so a failure here leaves no game running.
  ASSERT_TRUE(seen);
  auto store = e2e::Store(dir);
  EXPECT_EQ(store->GetInt("last_scene", -1), 2);
}
