// Haptic pulses against the recording vibrator: the pulse table, the API-level rule, and the switch.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/RecordingVibrator.h"
#include "game/core/Taptic.h"

using engine::RecordingVibrator;
using Pulse = engine::RecordingVibrator::Pulse;
using Kind = engine::RecordingVibrator::Kind;

namespace {

// The haptic switch and the installed service are static and outlive a test, so the fixture puts
// both back after each one.
class TapticTest : public ::testing::Test {
 protected:
  // Returns the same object that is installed as the service, so a test can read back the pulses
  // that the static Taptic calls sent to it. Forget drops what AndroidTaptic remembers of the
  // service before.
  std::shared_ptr<RecordingVibrator> Install(bool hasVibrator, int apiLevel) {
    auto fake = std::make_shared<RecordingVibrator>(hasVibrator, apiLevel);
    engine::Vibrator::Set(fake);
    farshot::AndroidTaptic::Forget();
    return fake;
  }
  void TearDown() override {
    // A test that left the switch off would otherwise silence the ones run after it.
    farshot::Taptic::tapticOn = true;
    engine::Vibrator::Set(nullptr);
    farshot::AndroidTaptic::Forget();
  }
};

// One row of the table: the pulse to fire, the API level the fake reports, and the one record it
// should then hold. The name only labels a failure.
struct Case {
  const char* name;
  void (*pulse)();
  int apiLevel;
  Pulse expected;
};

TEST_F(TapticTest, PulseTableAndApiLevelRule) {
  // The rows straddle the boundary between 25 and 26. Light at 26 is a OneShot of 20 with its own
  // amplitude 40; at 25 the same 20 goes out as Vibrate with the default amplitude.
  const Case cases[] = {
      {"light, API 26", farshot::Taptic::Light, 26, {Kind::OneShot, 20, 40}},
      {"medium, API 30", farshot::Taptic::Medium, 30, {Kind::OneShot, 40, 120}},
      {"heavy, API 26", farshot::Taptic::Heavy, 26, {Kind::OneShot, 80, 255}},
      {"light, API 25", farshot::Taptic::Light, 25, {Kind::Vibrate, 20, engine::Vibrator::kDefaultAmplitude}},
      {"medium, API 21", farshot::Taptic::Medium, 21, {Kind::Vibrate, 40, engine::Vibrator::kDefaultAmplitude}},
      {"heavy, API 25", farshot::Taptic::Heavy, 25, {Kind::Vibrate, 80, engine::Vibrator::kDefaultAmplitude}},
  };
  for (const Case& c : cases) {
    auto fake = Install(true, c.apiLevel);
    c.pulse();
    // Stops the test here when nothing was recorded, since the next line indexes the first pulse.
    ASSERT_EQ(fake->pulses().size(), 1u) << c.name;
    EXPECT_EQ(fake->pulses()[0], c.expected) << c.name;
  }
}

TEST_F(TapticTest, NothingWithoutAVibratorOrWithTheSwitchOff) {
  auto none = Install(false, 30);
  farshot::Taptic::Heavy();
  EXPECT_TRUE(none->pulses().empty());

  // This fake does have a vibrator, so its silence can only come from the switch.
  auto fake = Install(true, 30);
  farshot::Taptic::tapticOn = false;
  farshot::Taptic::Light();
  farshot::Taptic::Medium();
  farshot::Taptic::Heavy();
  EXPECT_TRUE(fake->pulses().empty());
  farshot::Taptic::tapticOn = true;
  // A single pulse now shows that the three calls made while the switch was off were dropped and
  // not queued.
  farshot::Taptic::Light();
  EXPECT_EQ(fake->pulses().size(), 1u);
}

// The API level is read once per service; a newly installed service is asked afresh.
TEST_F(TapticTest, ANewServiceIsAskedForItsApiLevel) {
  auto modern = Install(true, 30);
  farshot::Taptic::Heavy();
  EXPECT_EQ(farshot::AndroidTaptic::apiLevel(), 30);
  // 23 lies below the boundary, so a remembered level of 30 would show up as a OneShot instead of
  // the expected Vibrate.
  auto old = std::make_shared<RecordingVibrator>(true, 23);
  engine::Vibrator::Set(old);  // no Forget: the change of service alone is noticed
  farshot::Taptic::Heavy();
  ASSERT_EQ(old->pulses().size(), 1u);
  EXPECT_EQ(old->pulses()[0], (Pulse{Kind::Vibrate, 80, engine::Vibrator::kDefaultAmplitude}));
  // Still the one pulse from before the swap: the second Heavy reached the new service only.
  EXPECT_EQ(modern->pulses().size(), 1u);
}

TEST_F(TapticTest, TheDesktopHasNoVibrator) {
  engine::Vibrator::Set(nullptr);
  farshot::AndroidTaptic::Forget();
  farshot::Taptic::Heavy();  // does nothing, and says nothing
  EXPECT_EQ(farshot::AndroidTaptic::apiLevel(), 0);
}

}  // namespace
