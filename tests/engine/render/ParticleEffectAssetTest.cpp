/*
 * Checks particle effects that come from JSON files: the shipped ones against stored digests,
 * faulty and missing ones by the log lines they cause, and playback by its allocation count. SetUp
 * selects the shipped effects and sends log lines into a vector that the tests read. Tests that
 * write their own files point Resources at a temporary directory, and TearDown sets the content
 * directory back to the working directory.
 */
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/DataLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/ParticleEffectAsset.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/ShippedEffects.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

// FNV-1a over every number of every layer, floats by their bits.
uint64_t Digest(const ParticleEffectDesc& d) {
  // The order of the mix calls is part of the result: adding, dropping or moving a field here
  // changes the digests, and the expected table must then be made anew.
  uint64_t h = 14695981039346656037ull;
  auto mix = [&h](uint32_t v) {
    // Bytes are taken lowest first by shifting, so the digest does not depend on the machine's
    // byte order. A burst of 18 goes in as 0x12, 0, 0, 0.
    for (int i = 0; i < 4; ++i) h = (h ^ ((v >> (8 * i)) & 0xffu)) * 1099511628211ull;
  };
  // Hashing the bits makes the check exact: a change in the last bit of a float shows, and so does
  // 0 against -0.
  auto f = [&mix](float v) { mix(std::bit_cast<uint32_t>(v)); };
  mix(static_cast<uint32_t>(d.layerCount));
  // Only the layers in use are hashed; what the rest of the array holds does not matter.
  for (int i = 0; i < d.layerCount; ++i) {
    const ParticleLayerDesc& l = d.layers[i];
    mix(static_cast<uint32_t>(l.burst));
    for (float v : {l.rate, l.duration, l.lifetime.x, l.lifetime.y, l.speed.x, l.speed.y, l.spread, l.spawnRadius,
                    l.startSize.x, l.startSize.y, l.endSize})
      f(v);
    for (int c = 0; c < 4; ++c) f(l.startColor[c]);
    for (int c = 0; c < 4; ++c) f(l.endColor[c]);
    for (float v : {l.gravity, l.drag, l.stretch}) f(v);
    mix(l.additive ? 1u : 0u);
    f(l.fadeIn);
  }
  return h;
}

class ParticleEffectAssetTest : public test_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    test::UseShippedEffects();
    // Set last, so log holds only what is reported after the shipped effects were selected.
    Log::SetSink([this](LogLevel, std::string_view m) { log.emplace_back(m); });
  }
  // The sink captures this fixture, so it must be removed before the fixture dies. It stays
  // through the engine's shutdown, while log still exists.
  void TearDown() override {
    EngineTest::TearDown();
    Log::SetSink(nullptr);
    Resources::SetContentDir(".");
  }
  std::vector<std::string> log;
};

// The effects look as they did when they were written in code: the same numbers, layer by layer.
TEST_F(ParticleEffectAssetTest, ShippedEffectsHoldTheNumbersTheGameAlwaysHad) {
  const std::pair<const char*, uint64_t> expected[] = {
      {"MuzzleFlash", 0xf30c9fd803e0d450ull}, {"Blood", 0x680e0dbadbd9a92bull}, {"Sparks", 0xa42832d43effd136ull},
      {"Dust", 0x3412e9f955365dd9ull},        {"Smoke", 0x07d6902930a1c1f5ull}, {"Fire", 0x5bb268cdc74fd821ull},
      {"Explosion", 0x99893ad7bb555237ull},
  };
  // Fails when an effect is added to the shipped set without a digest in the table.
  EXPECT_EQ(test::ShippedEffects().size(), std::size(expected));
  for (const auto& [name, digest] : expected) {
    const ParticleEffectAsset* e = test::ShippedEffect(name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_TRUE(e->valid()) << name;
    EXPECT_EQ(Digest(e->desc), digest) << name;
  }
  // A spot check that the digest reads what it should.
  const ParticleLayerDesc& sparks = test::ShippedEffect("Sparks")->desc.layers[0];
  EXPECT_EQ(sparks.burst, 18);
  EXPECT_EQ(sparks.stretch, 0.035f);
  EXPECT_TRUE(sparks.additive);
  // The streamed message is evaluated only on failure, so front() is not called on an empty log.
  EXPECT_TRUE(log.empty()) << log.front();
}

// A faulty effect file is reported once, with the file and the place, and plays nothing.
TEST_F(ParticleEffectAssetTest, FaultyFilesAreReportedWithFileAndPlaceAndPlayNothing) {
  struct Case {
    const char* json;
    const char* place;
  };
  // Places are slash paths with indices from zero: /layers/1/bust is the misspelt key in the
  // second layer, after a sound first one. The other cases cover too few or too many layers, a
  // negative count, a range whose minimum exceeds its maximum, an angle out of range, wrong types
  // and an unknown key at the top level.
  const Case cases[] = {
      {R"({"type": "ParticleEffectAsset", "layers": []})", "/layers: expected an array of 1 to 3"},
      {R"({"type": "ParticleEffectAsset", "layers": [{}, {}, {}, {}]})", "/layers: expected an array of 1 to 3"},
      {R"({"type": "ParticleEffectAsset", "layers": [{"burst": 4}, {"bust": 4}]})", "/layers/1/bust"},
      {R"({"type": "ParticleEffectAsset", "layers": [{"burst": -4}]})", "/layers/0/burst"},
      {R"({"type": "ParticleEffectAsset", "layers": [{"lifetime": [2, 1]}]})", "/layers/0/lifetime"},
      {R"({"type": "ParticleEffectAsset", "layers": [{"spread": 270}]})", "/layers/0/spread"},
      {R"({"type": "ParticleEffectAsset", "layers": [{"startColor": "red"}]})", "/layers/0/startColor"},
      {R"({"type": "ParticleEffectAsset", "layers": [{"rate": 10, "duration": "forever"}]})", "/layers/0/duration"},
      {R"({"type": "ParticleEffectAsset", "colour": 1, "layers": [{"burst": 1}]})", "/colour"},
  };
  const std::string dir = ::testing::TempDir() + "particle_effect_faults";
  std::filesystem::create_directories(dir + "/Resources/Particles");
  Resources::SetContentDir(dir);
  ParticleSystem ps;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].json);
    // Each case has its own file name, so an asset already loaded for one case cannot answer for
    // another.
    const std::string file = dir + "/Resources/Particles/Bad" + std::to_string(i) + ".json";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Load reads it.
    std::ofstream(file) << cases[i].json;
    log.clear();
    auto effect = Resources::Load<ParticleEffectAsset>("Particles/Bad" + std::to_string(i));
    // A faulty file still yields an asset object; valid() is what tells it apart, and Play answers
    // it with an empty id.
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->valid());
    EXPECT_FALSE(ps.Play(effect.get(), Vec3(0)));
    EXPECT_EQ(ps.liveParticles(), 0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(file + ": " + cases[i].place), std::string::npos) << log[0];
  }
}

// An impact whose effect file is missing (or faulty) shows nothing, still ends and destroys itself,
// and the fault is told once however many impacts are made.
TEST_F(ParticleEffectAssetTest, AMissingEffectIsToldOnceAndItsObjectStillEnds) {
  const std::string dir = ::testing::TempDir() + "particle_effect_missing";
  std::filesystem::create_directories(dir + "/Resources/Particles");
  std::ofstream(dir + "/Resources/Particles/Broken.json") << R"({"type": "ParticleEffectAsset", "layers": 3})";
  Resources::SetContentDir(dir);
  // The first path has no file at all; the second has a file whose layers is a number instead of
  // an array.
  for (const char* path : {"Particles/Gone", "Particles/Broken"}) {
    SCOPED_TRACE(path);
    log.clear();
    // Holds Refs, not raw pointers, because the objects are expected to be destroyed below and a
    // Ref then reads as null.
    std::vector<Ref<GameObject>> impacts;
    for (int i = 0; i < 3; ++i) {
      LoadContext ctx("Prefabs/Impact.json");
      std::vector<GameObject*> created;
      Json desc = {
          {"name", "Impact"},
          {"components", Json::array({{{"type", "ParticleEffect"}, {"effect", path}, {"destroyWhenDone", true}}})}};
      GameObject* go = DataLoader::Build(desc, nullptr, ctx, created);
      ASSERT_NE(go, nullptr);
      // The component is still built when its effect cannot be loaded; only the field stays null.
      EXPECT_EQ(go->GetComponent<ParticleEffect>()->effect, nullptr);
      Engine::Get().Awaken(created);
      impacts.emplace_back(go);
    }
    ASSERT_FALSE(log.empty());
    EXPECT_LE(log.size(), 2u) << log.back();  // the file, and the first field that names it
    for (const std::string& line : log) EXPECT_NE(line.find(path), std::string::npos) << line;
    Engine::Get().StepFrames(2);
    for (const auto& impact : impacts) EXPECT_FALSE(impact.get()) << "an impact with no effect should still end";
  }
}

// Playing, simulating and ending effects from files uses the pools made up front: no allocation.
TEST_F(ParticleEffectAssetTest, PlayingShippedEffectsDoesNotAllocate) {
  // Loaded and held before the scope opens, so loading is not counted.
  auto effects = test::ShippedEffects();
  ParticleSystem ps;
  for (const auto& e : effects) ps.Play(e.get(), Vec3(0));  // warm up
  // Five simulated seconds, so that first-time work is over before counting starts.
  for (int i = 0; i < 300; ++i) ps.Update(1.0f / 60.0f);
  test_support::AllocationScope scope;
  for (int round = 0; round < 3; ++round) {
    for (const auto& e : effects) ps.Play(e.get(), Vec3(0), Vec3(0, 0, 1), 1.5f);
    for (int i = 0; i < 60; ++i) ps.Update(1.0f / 60.0f);
  }
  EXPECT_EQ(scope.count(), 0u);
  // Without live particles a count of zero would prove nothing.
  EXPECT_GT(ps.liveParticles(), 0);
}

}  // namespace
}  // namespace engine
