// The simulated mediation SDK on the frame loop: initialisation, loads that take time and fail as
// told, adverts that show only when ready, the close button after its countdown (clicked through the
// real pointer path), the reward earned only by watching to the end, the banner and the debugger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/ads/SimulatedMediationSdk.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UITypes.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Every callback as one line: "<format> <step>" (as the game's trace writes them).
class Recorder : public MediationListener {
 public:
  // Kept in order of arrival and mostly compared as a whole, so an extra, missing or misplaced
  // callback fails a test.
  std::vector<std::string> lines;
  SdkConfiguration config;
  void OnSdkInitialized(const SdkConfiguration& c) override {
    config = c;
    lines.push_back("sdk initialised");
  }
  // The ad unit is left out of the line, which is enough while a test uses one unit per format.
  void OnAdLoaded(AdFormat f, const std::string&) override { Add(f, "loaded"); }
  // The error code is kept because it tells a failed load (-1000) from no fill (204).
  void OnAdLoadFailed(AdFormat f, const std::string&, int error) override {
    Add(f, "load-failed " + std::to_string(error));
  }
  void OnAdDisplayed(const AdInfo& i) override { Add(i.format, "shown"); }
  void OnAdDisplayFailed(const AdInfo& i, int) override { Add(i.format, "display-failed"); }
  void OnAdClicked(const AdInfo& i) override { Add(i.format, "clicked"); }
  void OnAdRevenuePaid(const AdInfo& i) override {
    revenue.push_back(i);
    Add(i.format, "revenue");
  }
  void OnAdHidden(const AdInfo& i) override { Add(i.format, "closed"); }
  void OnRewardReceived(const AdInfo& i) override { Add(i.format, "reward"); }
  // The full records, for checking the unit, network and amount that the lines leave out.
  std::vector<AdInfo> revenue;

 private:
  void Add(AdFormat f, const std::string& s) { lines.push_back(std::string(AdFormatName(f)) + " " + s); }
};

// Runs the SDK inside a real engine, one fixed frame at a time. Make loads settings, calls Start
// to build the engine and waits out the initialisation; after that a test calls the SDK, steps
// frames with Seconds or StepFrames and reads the callbacks from rec. Nothing happens between
// steps, so a test that forgets to step sees no progress.
class SdkTest : public test_support::EngineTest {
 protected:
  // The SDK holds this object's address, so it may be assigned anew but must stay in place.
  Recorder rec;
  // Null until Start, and belongs to the runtime. Another Start points it at the new runtime's
  // SDK.
  SimulatedMediationSdk* sdk = nullptr;

  void SetUp() override {}  // each test starts its engine with the SDK's settings

  // A clean engine whose runtime makes the SDK from these settings.
  SimulatedMediationSdk* Start(const SimulatedSdkSettings& s) {
    engine::RuntimeDesc d = test_support::TestEngineDesc();
    d.contentDir = FARSHOT_CONTENT_DIR;
    d.ads = s;
    StartEngine(d);
    // The banner test relies on this width: its middle is 540 / 2 = 270.
    Screen::SetSize(540, 960);
    sdk = runtime().ads();
    sdk->SetListener(&rec);
    return sdk;
  }
  // An initialised SDK with these settings (the shipped file, then the overrides).
  void Make(std::vector<std::string> overrides = {}) {
    SimulatedSdkSettings s;
    std::string error;
    ASSERT_TRUE(s.LoadFile(std::string(FARSHOT_CONTENT_DIR) + "/Ads/simulated_sdk.json", error)) << error;
    // Applied after the file, so an override wins over the shipped value.
    for (const std::string& o : overrides) ASSERT_TRUE(s.Apply(o, error)) << error;
    Start(s);
    sdk->SetSdkKey("key");
    sdk->Initialize();
    // The extra 0.05 s is three frames, so rounding cannot leave the wait just short of the
    // latency.
    Seconds(s.initLatency + 0.05f);
    ASSERT_TRUE(sdk->IsInitialized());
    // Drops the "sdk initialised" line, so the expected lists begin with the first advert
    // callback.
    rec.lines.clear();
  }
  // Adding 0.5 rounds to the nearest frame, so 0.6 s is 36 frames even if the product comes out
  // slightly under 36.
  void Seconds(float s) { Engine::Get().StepFrames(static_cast<int>(s * 60.0f + 0.5f)); }
  // A tap on a named object of an advert view, through the input queue and the UI's pointer events.
  bool Tap(AdFormat format, const char* child) {
    HouseAdView* v = sdk->view(format);
    // A view that does not exist yet gives false, as does a hidden child below. Tests use that to
    // show that a button is not there to tap.
    if (!v || !v->root()) return false;
    Transform* t = v->root()->transform().FindDeep(child);
    if (!t || !t->gameObject().activeInHierarchy()) return false;
    Vec2 c = UILayout::ScreenBounds(t->gameObject()).center();
    // Press and release are queued together and handled in one frame. The callback may come later,
    // so tests step again before they read it.
    InputSystem::QueuePress(c.x, c.y);
    InputSystem::QueueRelease(c.x, c.y);
    Engine::Get().StepFrames(1);
    return true;
  }
  std::string Text(AdFormat format, const char* child) {
    Transform* t = sdk->view(format)->root()->transform().FindDeep(child);
    // The "?" matches no text a test expects, so a missing child fails the comparison. The view
    // itself must exist.
    return t ? t->gameObject().GetComponent<engine::Text>()->text : "?";
  }
};

TEST_F(SdkTest, InitialisesAfterItsLatencyWithTheConfigurationAndOnlyWithAKey) {
  SimulatedSdkSettings s;
  std::string error;
  // Uses Start with the built-in settings instead of Make, which would set a key and initialise at
  // once.
  ASSERT_TRUE(s.Apply("consentDialogState=1", error)) << error;
  SimulatedMediationSdk* none = Start(s);
  // The refused call must not block a later one: the same SDK is initialised below once it has a
  // key.
  none->Initialize();  // no key
  Seconds(1);
  EXPECT_FALSE(none->IsInitialized());
  EXPECT_TRUE(rec.lines.empty());
  none->SetSdkKey("k");
  none->Initialize();
  Engine::Get().StepFrames(1);
  EXPECT_TRUE(rec.lines.empty()) << "callbacks come on a later frame, after the latency";
  Seconds(s.initLatency);
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"sdk initialised"}));
  EXPECT_EQ(rec.config.consentDialogState, 1);
  EXPECT_EQ(rec.config.countryCode, "DE");
  EXPECT_EQ(&MediationSdk::Get(), none) << "the runtime installs its SDK";
}

TEST_F(SdkTest, AnInterstitialLoadsShowsClosesOnlyAfterItsCountdownAndReportsEveryStep) {
  // Short, known times make the waits below exact: 0.6 s is past the load and 2.1 s past the
  // countdown.
  Make({"loadLatency=0.5", "closeDelay=2"});
  sdk->LoadInterstitial("inter");
  EXPECT_FALSE(sdk->IsInterstitialReady("inter"));
  Seconds(0.6f);
  EXPECT_TRUE(sdk->IsInterstitialReady("inter"));
  sdk->ShowInterstitial("inter");
  Engine::Get().StepFrames(1);
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"interstitial loaded", "interstitial shown", "interstitial revenue"}));
  // At most one frame of the 2 s has passed, so the text still shows the full count.
  EXPECT_EQ(Text(AdFormat::Interstitial, "Countdown"), "2");
  EXPECT_FALSE(Tap(AdFormat::Interstitial, "Close")) << "no close button during the countdown";
  // A click on the picture is reported but does not close the advert, which still needs its button
  // below.
  EXPECT_TRUE(Tap(AdFormat::Interstitial, "Picture"));
  Seconds(2.1f);
  EXPECT_EQ(Text(AdFormat::Interstitial, "Countdown"), "");
  ASSERT_TRUE(Tap(AdFormat::Interstitial, "Close"));
  Engine::Get().StepFrames(1);
  EXPECT_EQ(rec.lines.back(), "interstitial closed");
  // Index 3 follows the three lines compared above, so the click was the next callback after the
  // revenue.
  EXPECT_EQ(rec.lines[3], "interstitial clicked");
  EXPECT_FALSE(sdk->view(AdFormat::Interstitial)->visible());
  EXPECT_FALSE(sdk->IsInterstitialReady("inter")) << "used up: the next one must be loaded";
  ASSERT_EQ(rec.revenue.size(), 1u);
  EXPECT_EQ(rec.revenue[0].adUnitId, "inter");
  EXPECT_EQ(rec.revenue[0].networkName, "House");
  EXPECT_GT(rec.revenue[0].revenue, 0.0);
}

TEST_F(SdkTest, LoadFailuresNoFillAndDisplayFailuresHappenAsTheSettingsSay) {
  struct Case {
    const char* name;
    std::vector<std::string> settings;
    std::vector<std::string> expected;  // after three load attempts (each waited out) and one show
  };
  // In the first row attempts one and two fail and the third loads, so the show succeeds. With no
  // fill nothing is ever ready, and the show itself fails. In the last row the first attempt
  // loads, the other two are ignored and the show fails.
  const Case cases[] = {
      {"two failures, then a load",
       {"loadFailures=2"},
       {"rewarded load-failed -1000", "rewarded load-failed -1000", "rewarded loaded", "rewarded shown",
        "rewarded revenue"}},
      {"no fill",
       {"noFill=true"},
       {"rewarded load-failed 204", "rewarded load-failed 204", "rewarded load-failed 204", "rewarded display-failed"}},
      {"a display failure uses the advert up", {"displayFailures=1"}, {"rewarded loaded", "rewarded display-failed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the revenue and configuration too, which Make leaves alone.
    rec = Recorder();
    Make(c.settings);
    for (int i = 0; i < 3; ++i) {
      sdk->LoadRewarded("rew");  // a unit already loading or ready ignores it
      // Has to stay longer than the load latency of the shipped file, which these rows do not
      // override. Otherwise an attempt would still be loading when the next came, and that one
      // would be ignored.
      Seconds(1.1f);
    }
    sdk->ShowRewarded("rew");
    Engine::Get().StepFrames(1);
    EXPECT_EQ(rec.lines, c.expected);
  }
}

TEST_F(SdkTest, ARewardComesOnlyToWhoWatchesToTheEnd) {
  // The close button comes at 1 s and the reward at 3 s, which leaves two seconds in which closing
  // forfeits the reward.
  Make({"loadLatency=0.1", "closeDelay=1", "rewardSeconds=3"});
  // Both rounds use the same SDK, so the second also shows that a new advert loads after one was
  // closed early.
  for (bool watch : {false, true}) {
    SCOPED_TRACE(watch ? "watched to the end" : "closed early");
    rec.lines.clear();
    sdk->LoadRewarded("rew");
    Seconds(0.2f);
    sdk->ShowRewarded("rew");
    Seconds(1.1f);
    // After 1.1 s of the 3 s, 1.9 s are left and the text rounds them up to 2.
    EXPECT_EQ(Text(AdFormat::Rewarded, "Timer"), "REWARD IN 2");
    // Brings the total to 3.1 s, just past the reward time.
    if (watch) Seconds(2.0f);
    ASSERT_TRUE(Tap(AdFormat::Rewarded, "Close"));
    Engine::Get().StepFrames(1);
    const bool rewarded = std::find(rec.lines.begin(), rec.lines.end(), "rewarded reward") != rec.lines.end();
    EXPECT_EQ(rewarded, watch);
    EXPECT_EQ(rec.lines.back(), "rewarded closed");
  }
}

TEST_F(SdkTest, TheBannerShowsAtTheBottomOnceLoadedAndHides) {
  Make({"loadLatency=0.5"});
  sdk->CreateBanner("ban");
  // Asked for before the load is done. The request is remembered, and the banner appears by itself
  // once loaded.
  sdk->ShowBanner("ban");
  EXPECT_EQ(sdk->view(AdFormat::Banner), nullptr) << "nothing to show before it loads";
  Seconds(0.6f);
  // A banner reports no "shown" step: its revenue follows the load directly.
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"banner loaded", "banner revenue"}));
  ASSERT_TRUE(sdk->view(AdFormat::Banner)->visible());
  Rect r = UILayout::ScreenBounds(sdk->view(AdFormat::Banner)->root()->transform().FindDeep("Picture")->gameObject());
  // Screen y is 0 at the bottom edge and grows upwards.
  EXPECT_NEAR(r.min.y, 0.0f, 1.0f);
  EXPECT_NEAR(r.center().x, 270.0f, 1.0f);
  ASSERT_TRUE(Tap(AdFormat::Banner, "Picture"));
  Engine::Get().StepFrames(1);
  EXPECT_EQ(rec.lines.back(), "banner clicked");
  sdk->HideBanner("ban");
  // Hiding keeps the view, so it can still be asked whether it is visible.
  EXPECT_FALSE(sdk->view(AdFormat::Banner)->visible());
}

TEST_F(SdkTest, TheDebuggerListsTheUnitsTheirStatesAndLastCallbacks) {
  Make({"loadLatency=0.2"});
  sdk->LoadInterstitial("inter-unit");
  Seconds(0.3f);
  sdk->ShowMediationDebugger();
  ASSERT_TRUE(sdk->IsMediationDebuggerShown());
  Transform* lines = nullptr;
  // The debugger is not an advert view, so it is looked up by name among the engine's objects.
  for (const auto& o : Engine::Get().objects())
    if (o->name() == "MediationDebugger") lines = o->transform().FindDeep("Lines");
  ASSERT_NE(lines, nullptr);
  // A reference into the component, so it is read before the debugger is closed.
  const std::string& text = lines->gameObject().GetComponent<engine::Text>()->text;
  EXPECT_NE(text.find("interstitial  inter-unit"), std::string::npos) << text;
  EXPECT_NE(text.find("ready"), std::string::npos) << text;
  EXPECT_NE(text.find("last: loaded"), std::string::npos) << text;
  sdk->CloseMediationDebugger();
  EXPECT_FALSE(sdk->IsMediationDebuggerShown());
}

TEST(SimulatedSdkSettingsTest, OverridesAreCheckedAgainstTheirKeys) {
  struct Case {
    const char* text;
    bool ok;
  };
  // The refused rows cover a negative time, a fraction for a count, a word other than true or
  // false, an unknown key, a missing equals sign, an empty key, a number beyond double and a state
  // out of range.
  const Case cases[] = {{"loadLatency=0.5", true},    {"loadFailures=3", true},
                        {"noFill=true", true},        {"countryCode=FR", true},
                        {"loadLatency=-1", false},    {"loadFailures=1.5", false},
                        {"noFill=yes", false},        {"colour=red", false},
                        {"loadLatency", false},       {"=1", false},
                        {"loadLatency=1e400", false}, {"consentDialogState=3", false}};
  for (const Case& c : cases) {
    // New settings for each row, so no row sees what an earlier one set.
    SimulatedSdkSettings s;
    std::string error;
    EXPECT_EQ(s.Apply(c.text, error), c.ok) << c.text << ": " << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.text;
    }
  }
  SimulatedSdkSettings s;
  std::string error;
  ASSERT_TRUE(s.Apply("loadLatency=0.25", error));
  EXPECT_FLOAT_EQ(s.loadLatency, 0.25f);
  ASSERT_TRUE(s.Apply("countryCode=FR", error));
  EXPECT_EQ(s.countryCode, "FR");
}

TEST(SimulatedSdkSettingsTest, ABrokenFileIsReportedAndChangesNothing) {
  SimulatedSdkSettings s;
  std::string error;
  EXPECT_FALSE(s.LoadFile("/nonexistent/simulated_sdk.json", error));
  EXPECT_FALSE(error.empty());
  const std::string bad = testing::TempDir() + "/bad_sdk.json";
  FILE* f = fopen(bad.c_str(), "w");
  // The valid latency stands before the wrong noFill, a number where true or false belongs. A
  // loader that stored values as it read them would leave the latency at 2 and fail the last
  // check.
  fputs("{\"loadLatency\": 2, \"noFill\": 7}", f);
  fclose(f);
  error.clear();
  EXPECT_FALSE(s.LoadFile(bad, error));
  EXPECT_NE(error.find("noFill"), std::string::npos) << error;
  EXPECT_FLOAT_EQ(s.loadLatency, SimulatedSdkSettings{}.loadLatency) << "nothing of a broken file is taken";
}

}  // namespace
