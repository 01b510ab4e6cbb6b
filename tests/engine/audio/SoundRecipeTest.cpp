/*
 * Loads sound recipes from JSON through Resources and checks the clips they make. The fixture
 * points the content directory at the shipped content and collects each log message in `log`,
 * whatever its level, so a test can demand silence or an exact message. Shipped recipes are
 * compared by length and checksum; faulty ones are written to a temporary directory and must give
 * a recipe object that has no clip. The last case asks for an absent sound through a designer
 * field and through ClipLibrary.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

// FNV-1a over the samples' little-endian bytes.
uint64_t Checksum(std::span<const int16_t> pcm) {
  // An empty span returns this starting value unchanged. The multiplications below wrap modulo
  // 2^64, which unsigned arithmetic guarantees and the hash relies on.
  uint64_t h = 14695981039346656037ull;
  for (int16_t s : pcm) {
    // Made unsigned first so that the shift brings in no sign bits: -2 becomes 0xfffe and is
    // hashed as 0xfe, then 0xff. Taking the bytes by arithmetic instead of from memory gives the
    // same checksum on a machine of either byte order.
    auto u = static_cast<uint16_t>(s);
    h = (h ^ (u & 0xffu)) * 1099511628211ull;
    h = (h ^ (u >> 8)) * 1099511628211ull;
  }
  return h;
}

struct Shipped {
  const char* name;
  // Samples, not seconds: at the 44100 Hz the test demands, the 52920 of sniper_shot last 1.2 s.
  int samples;
  uint64_t checksum;
};

// What the game's sounds were when they were written in code: every shipped recipe must make exactly
// these samples.
constexpr Shipped kShipped[] = {
    {"sniper_shot", 52920, 0xb56068753d0ae304ull},   {"machine_gun_shot", 8820, 0x6570a54de5f74f0bull},
    {"bolt_action", 26460, 0xa6342d38032a92feull},   {"magazine_reload", 39690, 0xc93fc33c81f00c13ull},
    {"scope_raise", 15435, 0x1f48f43c308ee111ull},   {"bullet_impact", 13230, 0xaa2226489457d0bdull},
    {"explosion", 88200, 0xea0c0fdfc51264fcull},     {"coin", 19845, 0x358be2ae7bc04831ull},
    {"timer_tick", 2646, 0xbdfdae9ae92f04d3ull},     {"warning_tick", 6615, 0x3eafdf1af6e51e6full},
    {"success_sting", 44100, 0x6a81f4ecc4ba3e31ull}, {"failure_sting", 57329, 0xb7f1b825e3e82545ull},
};

class SoundRecipeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAudioTypes();
    Resources::SetContentDir(FARSHOT_CONTENT_DIR);
    // The sink captures this fixture, so it must not outlive it; TearDown takes it away before
    // `log` is destroyed.
    Log::SetSink([this](LogLevel, std::string_view m) { log.emplace_back(m); });
  }
  void TearDown() override {
    Log::SetSink(nullptr);
    Resources::SetContentDir(".");
  }
  std::vector<std::string> log;
};

// Works from both sides: the file count catches a recipe added without a row in kShipped, and the
// loop catches a row whose recipe is absent or sounds different.
TEST_F(SoundRecipeTest, ShippedRecipesMakeTheSamplesTheGameAlwaysHad) {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(std::string(FARSHOT_CONTENT_DIR) + "/Resources/Sounds"))
    if (e.path().extension() == ".json") files.push_back(e.path().stem().string());
  EXPECT_EQ(files.size(), std::size(kShipped));
  for (const Shipped& s : kShipped) {
    SCOPED_TRACE(s.name);
    auto recipe = Resources::Load<SoundRecipe>(std::string("Sounds/") + s.name);
    // An ASSERT because the next lines dereference the result; a failure here ends the whole test,
    // so the rows after it go unchecked.
    ASSERT_NE(recipe, nullptr);
    ASSERT_NE(recipe->clip(), nullptr);
    EXPECT_EQ(recipe->clip()->name(), s.name);
    EXPECT_EQ(recipe->clip()->frequency(), 44100);
    EXPECT_EQ(recipe->clip()->samples(), s.samples);
    EXPECT_EQ(Checksum(recipe->clip()->data()), s.checksum);
  }
  // The streamed message is evaluated only when the expectation fails, that is when `log` holds at
  // least one line, so front() is never called on an empty vector.
  EXPECT_TRUE(log.empty()) << log.front();
}

// A faulty recipe makes no clip, and the one message names the file and the place of the fault.
TEST_F(SoundRecipeTest, FaultyRecipesAreReportedWithFileAndPlaceAndMakeNoClip) {
  struct Case {
    const char* json;
    const char* place;
  };
  // Each recipe carries one fault, because the loop demands exactly one message. An absent key is
  // placed at the step that lacks it, a wrong value at the key itself. The "/loud" case also has a
  // step of 1 s in a sound of 0.5 s, and that must bring no message of its own.
  const Case cases[] = {
      {R"({"type": "SoundRecipe", "length": 0.5, "steps": [{"kind": "hiss", "duration": 0.1, "gain": 1}]})",
       "/steps/0/kind"},
      {R"({"type": "SoundRecipe", "length": 0.5, "steps": [{"kind": "noise", "gain": 1}]})",
       "/steps/0: expected a key \"duration\""},
      {R"({"type": "SoundRecipe", "length": 0.5, "steps": [{"kind": "noise", "duration": 0.1, "gain": 1},
          {"kind": "tone", "duration": 0.1, "gain": 1, "fromHz": 0}]})",
       "/steps/1/fromHz"},
      {R"({"type": "SoundRecipe", "length": 0.5, "steps": [{"kind": "tone", "duration": 0.1, "gain": 1,
          "fromHz": 200, "wave": "noise"}]})",
       "/steps/0/wave"},
      {R"({"type": "SoundRecipe", "length": 0.5, "steps": [{"kind": "noise", "duration": 0.1, "gain": 1,
          "fromHz": 200}]})",
       "/steps/0/fromHz: expected a key of a noise step"},
      {R"({"type": "SoundRecipe", "length": 0.5, "steps": [{"kind": "noise", "duration": -1, "gain": 1}]})",
       "/steps/0/duration"},
      {R"({"type": "SoundRecipe", "length": 3600, "steps": [{"kind": "noise", "duration": 1, "gain": 1}]})", "/length"},
      {R"({"type": "SoundRecipe", "length": 0.5, "peak": 2, "steps": [{"kind": "noise", "duration": 1, "gain": 1}]})",
       "/peak"},
      {R"({"type": "SoundRecipe", "length": 0.5, "steps": []})", "/steps"},
      {R"({"type": "SoundRecipe", "length": 0.5, "loud": true, "steps": [{"kind": "noise", "duration": 1, "gain": 1}]})",
       "/loud"},
  };
  const std::string dir = ::testing::TempDir() + "sound_recipe_faults";
  std::filesystem::create_directories(dir + "/Resources/Sounds");
  Resources::SetContentDir(dir);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].json);
    // A new name for each case: Resources caches by path, so a reused name could hand back the
    // recipe of the case before.
    const std::string file = dir + "/Resources/Sounds/bad_" + std::to_string(i) + ".json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(file) << cases[i].json;
    log.clear();
    auto recipe = Resources::Load<SoundRecipe>("Sounds/bad_" + std::to_string(i));
    // The recipe object itself must exist even when faulty; the fault shows only in its null clip.
    ASSERT_NE(recipe, nullptr);
    EXPECT_EQ(recipe->clip(), nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(file + ": " + cases[i].place), std::string::npos) << log[0];
  }
}

// A sound that is not there: its name in a designer field leaves the field empty, the source plays
// nothing, and the fault is told once however often the field is read.
TEST_F(SoundRecipeTest, AMissingSoundIsToldOnceAndPlaysNothing) {
  // The context and the JSON are made anew each round, so whatever keeps the fault from being told
  // again must live outside them. Three rounds with two lookups each make six failed lookups, for
  // at most two messages.
  for (int i = 0; i < 3; ++i) {
    LoadContext ctx("Prefabs/Gun.json");
    Json source = Json::parse(R"({"clip": "no_such_sound"})");
    std::shared_ptr<const AudioClip> clip;
    EXPECT_FALSE(FieldTraits<std::shared_ptr<const AudioClip>>::Read(source["clip"], clip, ctx));
    EXPECT_EQ(clip, nullptr);
    EXPECT_EQ(ClipLibrary::Find("no_such_sound"), nullptr);
  }
  ASSERT_FALSE(log.empty());
  size_t mentions = 0;
  for (const std::string& line : log) mentions += line.find("no_such_sound") != std::string::npos;
  // Each line counts once at most, so equality means that no message was about anything else.
  EXPECT_EQ(mentions, log.size());
  EXPECT_LE(log.size(), 2u);  // the missing file, and the field that names it
  EXPECT_NE(log.front().find("Sounds/no_such_sound.json"), std::string::npos) << log.front();
}

}  // namespace
}  // namespace engine
