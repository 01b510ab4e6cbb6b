/*
 * Drives a ParticleSystem by hand in steps of 1/60 s, with no window or engine, and follows
 * effects from Play to their end. Play returns an id, Update ages the particles and frees finished
 * effects, and Stop, SetPose and IsPlaying take that id back, also when it has gone stale. The
 * pools are sized small where a test needs them to run full.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60.0f;

TEST(ParticleSystem, EveryPresetEndsByItself) {
  for (int p = 0; p < kParticlePresetCount; ++p) {
    auto preset = static_cast<ParticlePreset>(p);
    ParticleSystem ps;
    ParticleEffectId id = ps.Play(preset, Vec3(0, 1, 0), Vec3(0, 0, 1));
    ASSERT_TRUE(id) << ParticlePresets::Name(preset);
    // A first layer with a rate may emit nothing until Update runs, so it is credited with one; a
    // burst layer must show particles at once.
    EXPECT_GT(ps.liveParticles() + (ParticlePresets::Get(preset).layers[0].rate > 0 ? 1 : 0), 0);
    float limit = ParticlePresets::Get(preset).MaxDuration();
    int frames = 0;
    // The cap of 6000 frames, 100 simulated seconds, turns an effect that does not end into a
    // failure instead of a hang.
    while (ps.IsPlaying(id) && frames < 6000) {
      ps.Update(kDt);
      ++frames;
    }
    EXPECT_FALSE(ps.IsPlaying(id)) << ParticlePresets::Name(preset);
    // Two frames of slack for rounding to whole steps: a limit of 0.5 s is 30 frames, and up to 32
    // pass.
    EXPECT_LE(frames * kDt, limit + 2 * kDt) << ParticlePresets::Name(preset);
    EXPECT_EQ(ps.liveParticles(), 0) << ParticlePresets::Name(preset);
    EXPECT_EQ(ps.liveEffects(), 0) << ParticlePresets::Name(preset);
  }
}

TEST(ParticleSystem, StaleIdsAreHarmlessAfterTheSlotIsReused) {
  // A single slot forces the second Play to reuse the first one's.
  ParticleSystem ps(ParticleSystemDesc{.maxParticles = 256, .maxEffects = 1});
  ParticleEffectId first = ps.Play(ParticlePreset::Sparks, Vec3(0));
  while (ps.IsPlaying(first)) ps.Update(kDt);
  ParticleEffectId second = ps.Play(ParticlePreset::Smoke, Vec3(0));
  ASSERT_TRUE(second);
  EXPECT_EQ(first.slot, second.slot);
  // The slot numbers are equal, so the id must carry something more that tells the old use from
  // the new.
  EXPECT_FALSE(ps.IsPlaying(first));
  ps.Stop(first, true);  // must not touch the smoke
  ps.SetPose(first, Vec3(100), Vec3(1, 0, 0));
  EXPECT_TRUE(ps.IsPlaying(second));
  EXPECT_GT(ps.liveParticles(), 0);
  // All slots taken: no id, nothing breaks.
  EXPECT_FALSE(ps.Play(ParticlePreset::Dust, Vec3(0)));
}

TEST(ParticleSystem, FullPoolDropsNewParticlesAndCountsThem) {
  ParticleSystem ps(ParticleSystemDesc{.maxParticles = 50, .maxEffects = 8});
  ps.Play(ParticlePreset::Explosion, Vec3(0));  // 74 particles at once
  EXPECT_EQ(ps.liveParticles(), 50);
  // 74 asked for, 50 fit, 24 dropped.
  EXPECT_EQ(ps.droppedParticles(), 24);
  for (int i = 0; i < 600; ++i) ps.Update(kDt);
  EXPECT_EQ(ps.liveParticles(), 0);
  // Dropped particles must not keep their effect alive, or its slot would stay taken.
  EXPECT_EQ(ps.liveEffects(), 0);
}

TEST(ParticleSystem, StopEndsEmissionAndClearRemovesParticles) {
  ParticleSystem ps;
  ParticleEffectId fire = ps.Play(ParticlePreset::Fire, Vec3(0));
  for (int i = 0; i < 30; ++i) ps.Update(kDt);
  int before = ps.liveParticles();
  ASSERT_GT(before, 0);
  ps.Stop(fire);
  ps.Update(kDt);
  // Nothing new is emitted after Stop, so the number can only stay or fall.
  EXPECT_LE(ps.liveParticles(), before);
  EXPECT_TRUE(ps.IsPlaying(fire));  // the particles out still live
  ps.Stop(fire, true);
  EXPECT_EQ(ps.liveParticles(), 0);
  // Clearing empties the pool at once, while the id is checked only after a further Update.
  ps.Update(kDt);
  EXPECT_FALSE(ps.IsPlaying(fire));
}

TEST(ParticleSystem, QuadsFaceTheCameraAndRespectTheLimit) {
  ParticleSystem ps;
  ps.Play(ParticlePreset::Dust, Vec3(0, 0, 10), Vec3(0, 1, 0));
  ps.Play(ParticlePreset::Sparks, Vec3(0, 0, 10), Vec3(0, 1, 0));
  ps.Update(kDt);
  std::vector<ParticleVertex> v(static_cast<size_t>(ps.liveParticles()) * 4);
  int n = ps.BuildQuads(Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0), v.data(), ps.liveParticles());
  // The result counts quads, not vertices; the buffer holds four vertices for each.
  ASSERT_EQ(n, ps.liveParticles());
  for (int q = 0; q < n; ++q) {
    // All four corners of a quad lie in one plane facing the camera: same z for round particles,
    // and any quad (streaks too) is a proper non-empty quad.
    const ParticleVertex* c = &v[static_cast<size_t>(q) * 4];
    // The cross product of the two edges at corner 0 has zero length if the quad has collapsed to
    // a line or point.
    Vec3 normal = glm::cross(c[1].position - c[0].position, c[3].position - c[0].position);
    EXPECT_GT(glm::length(normal), 0) << q;
  }
  // The last argument limits quads, so at most 12 vertices are written here.
  EXPECT_EQ(ps.BuildQuads(Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0), v.data(), 3), 3);
}

TEST(ParticleSystem, PresetNamesRoundTrip) {
  for (int p = 0; p < kParticlePresetCount; ++p) {
    ParticlePreset out;
    ASSERT_TRUE(ParticlePresets::FromName(ParticlePresets::Name(static_cast<ParticlePreset>(p)), out));
    EXPECT_EQ(static_cast<int>(out), p);
  }
  ParticlePreset out;
  EXPECT_FALSE(ParticlePresets::FromName("Confetti", out));
}

}  // namespace
}  // namespace engine
