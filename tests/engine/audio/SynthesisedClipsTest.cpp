#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/SynthesisedClips.h"
#include "tests/engine/audio/LoopbackFixture.h"

namespace engine {
namespace {

struct Expected {
  const char* name;
  float minSeconds, maxSeconds;
};

// Every effect the game names, each short and each audible.
TEST(SynthesisedClipsTest, EveryEffectIsShortAndAudible) {
  const Expected expected[] = {
      {"sniper_shot", 0.8f, 1.5f},   {"machine_gun_shot", 0.1f, 0.25f},
      {"bolt_action", 0.4f, 0.8f},   {"magazine_reload", 0.6f, 1.2f},
      {"scope_raise", 0.2f, 0.5f},   {"bullet_impact", 0.15f, 0.4f},
      {"explosion", 1.2f, 2.5f},     {"coin", 0.2f, 0.6f},
      {"timer_tick", 0.02f, 0.1f},   {"warning_tick", 0.05f, 0.25f},
      {"success_sting", 0.6f, 1.5f}, {"failure_sting", 0.8f, 1.6f},
  };
  ASSERT_EQ(SynthesisedClips::Names().size(), std::size(expected));
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    auto clip = ClipLibrary::Find(e.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), e.name);
    EXPECT_GE(clip->length(), e.minSeconds);
    EXPECT_LE(clip->length(), e.maxSeconds);
    auto pcm = clip->data();
    int peak = 0;
    for (int16_t s : pcm) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 32767 / 3);
    EXPECT_LE(peak, 32767 * 96 / 100);  // headroom: no clipping
    // no click at the end
    EXPECT_LT(std::abs(int(pcm.back())), 200);
  }
  EXPECT_EQ(ClipLibrary::Find("no_such_clip"), nullptr);
}

// Two makings of a clip are equal, and no two effects are the same sound.
TEST(SynthesisedClipsTest, EffectsAreDeterministicAndDistinct) {
  std::set<std::vector<int16_t>> seen;
  for (std::string_view name : SynthesisedClips::Names()) {
    auto a = SynthesisedClips::Make(name), b = SynthesisedClips::Make(name);
    EXPECT_TRUE(std::ranges::equal(a->data(), b->data())) << name;
    EXPECT_TRUE(seen.emplace(a->data().begin(), a->data().end()).second) << name;
  }
  EXPECT_EQ(SynthesisedClips::Make("Sniper_Shot"), nullptr);
}

// A rough character check: the explosion is mostly low, the ticks and the coin bright. Brightness is the
// energy of the sample-to-sample change against the energy of the signal (for a pure tone it grows with the
// square of its frequency), so quiet tails weigh little.
float Brightness(const AudioClip& clip) {
  auto pcm = clip.data();
  double change = 0, level = 0;
  for (size_t i = 1; i < pcm.size(); ++i) {
    double d = double(pcm[i]) - pcm[i - 1];
    change += d * d;
    level += double(pcm[i]) * pcm[i];
  }
  return float(change / level);
}

TEST(SynthesisedClipsTest, BrightAndDarkEffectsDiffer) {
  float explosion = Brightness(*ClipLibrary::Find("explosion"));
  float coin = Brightness(*ClipLibrary::Find("coin"));
  float tick = Brightness(*ClipLibrary::Find("timer_tick"));
  EXPECT_GT(coin, 4 * explosion);
  EXPECT_GT(tick, 4 * explosion);
}

using SynthesisedOnLoopback = test::LoopbackTest;

TEST_F(SynthesisedOnLoopback, EveryEffectPlaysToItsEnd) {
  for (std::string_view name : SynthesisedClips::Names()) {
    SCOPED_TRACE(name);
    AudioVoice v;
    v.setClip(ClipLibrary::Find(name));
    v.Play();
    test::Rendered r = Render(v.clip()->length() + 0.05f);
    EXPECT_GT(r.Peak(0), 0.05f);
    EXPECT_FALSE(v.isPlaying());
  }
}

}  // namespace
}  // namespace engine
