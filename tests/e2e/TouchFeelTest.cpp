// What the player feels, through the real executable: scripted touches at the real pointer path
// (the screen is 540 x 960; the middle is 270,480 and the scope button 480,795), read back from the
// event trace. Frame n of the trace is the script's time (n - 1) / 60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "RunFarshot.h"

namespace {

struct Event {
  int frame = 0;
  std::string text;  // "name payload"
};

std::vector<Event> Events(const std::string& out) {
  std::vector<Event> events;
  for (const auto& l : e2e::Lines(out)) {
    const auto sp = l.find(' ');
    if (l.size() < 2 || l[0] != 'F' || sp == std::string::npos) continue;
    const std::string rest = l.substr(sp + 1);
    if (rest.rfind("event ", 0) == 0) events.push_back({std::stoi(l.substr(1, sp - 1)), rest.substr(6)});
    if (rest.rfind("scene ", 0) == 0) events.push_back({std::stoi(l.substr(1, sp - 1)), rest});
  }
  return events;
}

size_t Count(const std::vector<Event>& ev, const std::string& prefix, size_t from = 0) {
  size_t n = 0;
  for (size_t i = from; i < ev.size(); ++i) n += ev[i].text.rfind(prefix, 0) == 0;
  return n;
}

long Find(const std::vector<Event>& ev, const std::string& prefix, size_t from = 0) {
  for (size_t i = from; i < ev.size(); ++i)
    if (ev[i].text.rfind(prefix, 0) == 0) return static_cast<long>(i);
  return -1;
}

// Runs the raid with the weapon of that number in hand and the script; the trace's events.
std::vector<Event> Play(int weapon, const std::string& script, const std::string& extra = "") {
  auto dir = e2e::TempDir("feel");
  e2e::Store(dir)->SetInt("Weapon", weapon);
  e2e::WriteFile(dir / "s.txt", script);
  auto r = e2e::RunGame("--headless --trace-events --data-dir " + e2e::Quote(dir.string()) + " --script " +
                        e2e::Quote((dir / "s.txt").string()) + " " + extra);
  EXPECT_EQ(r.status, 0) << r.out;
  return Events(r.out);
}

TEST(TouchFeelE2E, TheMachineGunFallsSilentWhenTheLevelEndsWithTheFingerDown) {
  auto ev = Play(3, "at 1 press 270 480\nat 2.5 raise onLevelCompleted true\nat 6 quit\n");
  const long end = Find(ev, "onLevelCompleted");
  ASSERT_GE(end, 0);
  EXPECT_GE(Count(ev, "onAttack"), 5u) << "it fired while held";
  EXPECT_EQ(Count(ev, "onAttack", size_t(end)), 0u) << "3.5 s after the level's end with the finger still down";
  EXPECT_EQ(Count(ev, "onCameraShake", size_t(end)), 0u);
}

// Shoot, close with the button within 0.9 s, press and release again inside the cool-down (nothing
// fires), then press once more: the press reaches the area and its release fires.
TEST(TouchFeelE2E, TheScopeDoesNotStickAfterAReleaseInTheCoolDown) {
  auto ev = Play(0,
                 "at 1 press 270 480\nat 1.5 release 270 480\n"
                 "at 1.7 press 480 795\nat 1.72 release 480 795\n"
                 "at 1.8 press 270 480\nat 2.2 release 270 480\n"
                 "at 2.6 press 270 480\nat 3.2 release 270 480\nat 4 quit\n");
  EXPECT_EQ(Count(ev, "onPlayerShoot"), 2u);
  EXPECT_EQ(Count(ev, "onAim true"), 3u) << "every press on the area raises the scope";
}

// A press during the 0.8 s grace after a shot keeps the scope open; its release is the next shot.
TEST(TouchFeelE2E, AFollowUpPressInTheGraceFiresTheNextShot) {
  auto ev = Play(
      0, "at 1 press 270 480\nat 1.5 release 270 480\nat 2.1 press 270 480\nat 2.6 release 270 480\nat 3.6 quit\n");
  const long first = Find(ev, "onPlayerShoot");
  ASSERT_GE(first, 0);
  const long second = Find(ev, "onPlayerShoot", size_t(first) + 1);
  ASSERT_GE(second, 0) << "the follow-up press fired";
  for (long i = first; i < second; ++i) EXPECT_NE(ev[size_t(i)].text, "onAim false") << "the scope closed in between";
}

// A retry raised during the headshot's slow motion: the next level runs at full speed, its lead-in
// taking its half second of 30 frames. The bot makes the headshot; the retry follows a half second in.
TEST(TouchFeelE2E, ARetryDuringTheBulletTimeStartsTheNextLevelAtFullSpeed) {
  auto probe = Play(0, "at 12 quit\n", "--bot");
  const long begin = Find(probe, "onHeadshotBulletTimeBegin");
  ASSERT_GE(begin, 0) << "the bot made no headshot to retry in";
  const double at = (probe[size_t(begin)].frame + 30 - 1) / 60.0;
  auto ev =
      Play(0, "at " + std::to_string(at) + " raise onReloadLevel\nat " + std::to_string(at + 4) + " quit\n", "--bot");
  const long retry = Find(ev, "onReloadLevel");
  ASSERT_GE(retry, 0);
  const long end = Find(ev, "onHeadshotBulletTimeEnd");
  ASSERT_TRUE(end < 0 || end > retry) << "the retry came while the bullet flew";
  const long scene = Find(ev, "scene 2 Game_Main_Raid", size_t(retry));
  ASSERT_GE(scene, 0);
  const long ready = Find(ev, "onTargetActive true", size_t(scene));
  ASSERT_GE(ready, 0);
  EXPECT_EQ(ev[size_t(ready)].frame - ev[size_t(scene)].frame, 30);
}

// The first second of a level shows it at rest: the camera does not swing while the level starts.
TEST(TouchFeelE2E, TheFirstSecondOfALevelShowsItAtRest) {
  auto dir = e2e::TempDir("rest");
  std::string script;
  for (int i = 1; i <= 10; ++i)
    script += "at " + std::to_string(0.1 * i) + " dump " + (dir / (std::to_string(i) + ".json")).string() + "\n";
  e2e::WriteFile(dir / "s.txt", script + "at 1.1 quit\n");
  auto r = e2e::RunGame("--headless --data-dir " + e2e::Quote(dir.string()) + " --script " +
                        e2e::Quote((dir / "s.txt").string()));
  ASSERT_EQ(r.status, 0) << r.out;
  int seen = 0;
  for (int i = 1; i <= 10; ++i) {
    std::ifstream in(dir / (std::to_string(i) + ".json"));
    const auto dump = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << i;
    for (const auto& o : dump["objects"]) {
      if (o["path"] != "PlayerPost/CameraRig/Camera") continue;
      ++seen;
      // |w| of the rotation's quaternion: 1 at rest facing the play area; 0.99996 is half a degree.
      EXPECT_GT(std::abs(o["quaternion"][3].get<double>()), 0.99996) << "at " << 0.1 * i << " s";
    }
  }
  EXPECT_GE(seen, 9);
}

}  // namespace
