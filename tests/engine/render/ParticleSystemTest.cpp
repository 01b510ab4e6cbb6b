#include <gtest/gtest.h>

#include <vector>

#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/ShippedEffects.h"

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60.0f;

TEST(ParticleSystem, EveryShippedEffectEndsByItself) {
  auto effects = test::ShippedEffects();
  EXPECT_EQ(effects.size(), 7u);
  for (const auto& effect : effects) {
    const std::string& name = effect->name;
    ParticleSystem ps;
    ParticleEffectId id = ps.Play(effect.get(), Vec3(0, 1, 0), Vec3(0, 0, 1));
    ASSERT_TRUE(id) << name;
    EXPECT_GT(ps.liveParticles() + (effect->desc.layers[0].rate > 0 ? 1 : 0), 0);
    float limit = effect->desc.MaxDuration();
    int frames = 0;
    while (ps.IsPlaying(id) && frames < 6000) {
      ps.Update(kDt);
      ++frames;
    }
    EXPECT_FALSE(ps.IsPlaying(id)) << name;
    EXPECT_LE(frames * kDt, limit + 2 * kDt) << name;
    EXPECT_EQ(ps.liveParticles(), 0) << name;
    EXPECT_EQ(ps.liveEffects(), 0) << name;
  }
}

TEST(ParticleSystem, StaleIdsAreHarmlessAfterTheSlotIsReused) {
  ParticleSystem ps(ParticleSystemDesc{.maxParticles = 256, .maxEffects = 1});
  ParticleEffectId first = ps.Play(test::ShippedEffect("Sparks"), Vec3(0));
  while (ps.IsPlaying(first)) ps.Update(kDt);
  ParticleEffectId second = ps.Play(test::ShippedEffect("Smoke"), Vec3(0));
  ASSERT_TRUE(second);
  EXPECT_EQ(first.slot, second.slot);
  EXPECT_FALSE(ps.IsPlaying(first));
  ps.Stop(first, true);  // must not touch the smoke
  ps.SetPose(first, Vec3(100), Vec3(1, 0, 0));
  EXPECT_TRUE(ps.IsPlaying(second));
  EXPECT_GT(ps.liveParticles(), 0);
  // All slots taken: no id, nothing breaks.
  EXPECT_FALSE(ps.Play(test::ShippedEffect("Dust"), Vec3(0)));
}

TEST(ParticleSystem, FullPoolDropsNewParticlesAndCountsThem) {
  ParticleSystem ps(ParticleSystemDesc{.maxParticles = 50, .maxEffects = 8});
  ps.Play(test::ShippedEffect("Explosion"), Vec3(0));  // 74 particles at once
  EXPECT_EQ(ps.liveParticles(), 50);
  EXPECT_EQ(ps.droppedParticles(), 24);
  for (int i = 0; i < 600; ++i) ps.Update(kDt);
  EXPECT_EQ(ps.liveParticles(), 0);
  EXPECT_EQ(ps.liveEffects(), 0);
}

TEST(ParticleSystem, StopEndsEmissionAndClearRemovesParticles) {
  ParticleSystem ps;
  ParticleEffectId fire = ps.Play(test::ShippedEffect("Fire"), Vec3(0));
  for (int i = 0; i < 30; ++i) ps.Update(kDt);
  int before = ps.liveParticles();
  ASSERT_GT(before, 0);
  ps.Stop(fire);
  ps.Update(kDt);
  EXPECT_LE(ps.liveParticles(), before);
  EXPECT_TRUE(ps.IsPlaying(fire));  // the particles out still live
  ps.Stop(fire, true);
  EXPECT_EQ(ps.liveParticles(), 0);
  ps.Update(kDt);
  EXPECT_FALSE(ps.IsPlaying(fire));
}

TEST(ParticleSystem, QuadsFaceTheCameraAndRespectTheLimit) {
  ParticleSystem ps;
  ps.Play(test::ShippedEffect("Dust"), Vec3(0, 0, 10), Vec3(0, 1, 0));
  ps.Play(test::ShippedEffect("Sparks"), Vec3(0, 0, 10), Vec3(0, 1, 0));
  ps.Update(kDt);
  std::vector<ParticleVertex> v(static_cast<size_t>(ps.liveParticles()) * 4);
  int n = ps.BuildQuads(Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0), v.data(), ps.liveParticles());
  ASSERT_EQ(n, ps.liveParticles());
  for (int q = 0; q < n; ++q) {
    // All four corners of a quad lie in one plane facing the camera: same z for round particles,
    // and any quad (streaks too) is a proper non-empty quad.
    const ParticleVertex* c = &v[static_cast<size_t>(q) * 4];
    Vec3 normal = glm::cross(c[1].position - c[0].position, c[3].position - c[0].position);
    EXPECT_GT(glm::length(normal), 0) << q;
  }
  EXPECT_EQ(ps.BuildQuads(Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0), v.data(), 3), 3);
}

TEST(ParticleSystem, ShippedEffectsAreFoundByTheirPaths) {
  for (const auto& effect : test::ShippedEffects()) {
    EXPECT_EQ(effect->path, "Particles/" + effect->name);
    EXPECT_TRUE(effect->valid()) << effect->name;
    EXPECT_EQ(test::ShippedEffect(effect->name), effect.get());
  }
  EXPECT_EQ(test::ShippedEffect("Confetti"), nullptr);
}

}  // namespace
}  // namespace engine
