/*
 * Exercises the vibrator shared through Vibrator::Get, first as the desktop default, then with a
 * recording fake swapped in by Vibrator::Set.
 */
#include <gtest/gtest.h>

#include "engine/platform/RecordingVibrator.h"
#include "engine/platform/Vibrator.h"

namespace engine {
namespace {

class VibratorTest : public ::testing::Test {
 protected:
  // The installed vibrator is shared state, so a fake left in place would receive the next test's
  // pulses.
  void TearDown() override { Vibrator::Set(nullptr); }
};

TEST_F(VibratorTest, TheDesktopHasNoVibratorAndIgnoresPulses) {
  Vibrator& v = Vibrator::Get();
  EXPECT_FALSE(v.HasVibrator());
  EXPECT_EQ(v.ApiLevel(), 0);
  // Nothing is asserted about these two calls; returning normally is the whole check.
  v.Vibrate(40);
  v.VibrateOneShot(40, 128);
}

TEST_F(VibratorTest, AnInstalledFakeRecordsEveryPulseInOrder) {
  auto fake = std::make_shared<RecordingVibrator>(true, 26);
  Vibrator::Set(fake);
  EXPECT_TRUE(Vibrator::Get().HasVibrator());
  EXPECT_EQ(Vibrator::Get().ApiLevel(), 26);
  Vibrator::Get().VibrateOneShot(20, 80);
  Vibrator::Get().Vibrate(35);
  using P = RecordingVibrator::Pulse;
  using K = RecordingVibrator::Kind;
  // Vibrate takes no amplitude, so its pulse is recorded with kDefaultAmplitude.
  EXPECT_EQ(fake->pulses(), (std::vector<P>{{K::OneShot, 20, 80}, {K::Vibrate, 35, Vibrator::kDefaultAmplitude}}));
  // Putting the desktop back leaves the fake readable and no longer called.
  Vibrator::Set(nullptr);
  Vibrator::Get().Vibrate(10);
  EXPECT_EQ(fake->pulses().size(), 2u);
  EXPECT_FALSE(Vibrator::Get().HasVibrator());
}

}  // namespace
}  // namespace engine
