// The kit's settings panel (the shipped kit prefab): its version text, the hidden double tap that
// opens the mediation debugger, the language button, the privacy button; and the play reporter and
// the interval switch of the play scenes.
#include "game/core/EventManager.h"
#include "game/services/InGameAnalytics.h"
#include "game/services/IntersitialABTest.h"
#include "game/services/kit/GdprManager.h"
#include "game/services/kit/SettingManager.h"
#include "tests/game/services/KitFixture.h"

namespace kit_test {
namespace {

using Lumera::GameUtils::SettingManager;

TEST_F(KitTest, TheVersionTextCarriesTheSampleOnlyWhenThereIsOne) {
  struct Case {
    const char* sample;
    std::string suffix;
  };
  const Case cases[] = {{"", ""}, {"Intersitial_10_sec", " (Intersitial_10_sec)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sample);
    Restart();
    // Has to come after Restart, which begins with an empty store, and before MakeKit, so that the
    // kit finds this sample instead of drawing one.
    Prefs::SetString("Lume_ABSample", c.sample);
    MakeKit({}, false);
    Frames(1);
    SettingManager* panel = kit->settingManager.get();
    ASSERT_TRUE(panel);
    const std::string expected = "v" + std::string(Application::version()) + "  sdk" + kit->VERSION + c.suffix;
    EXPECT_EQ(panel->tVersion->text, expected);
  }
}

TEST_F(KitTest, TwoTapsOnTheVersionLabelOpenTheDebuggerOnlyWithinAThirdOfASecond) {
  struct Case {
    int framesApart;
    bool opens;
  };
  const Case cases[] = {{12, true}, {24, false}};  // 0.2 s and 0.4 s at 60 frames a second
  for (const Case& c : cases) {
    SCOPED_TRACE(c.framesApart);
    Restart();
    // Each case needs a new kit, since a debugger opened by the first would still be reported as
    // shown in the second.
    MakeKit();
    SettingManager* panel = kit->settingManager.get();
    panel->Show();
    Frames(1);
    ASSERT_TRUE(Tap(&panel->gameObject(), "Version"));
    // Tap runs one frame itself, so 1 + 11 = 12 frames lie between the two taps in the first case
    // and 24 in the second.
    Frames(c.framesApart - 1);
    ASSERT_TRUE(Tap(&panel->gameObject(), "Version"));
    EXPECT_EQ(sdk->IsMediationDebuggerShown(), c.opens);
  }
}

TEST_F(KitTest, WithOneLanguageTheLanguageButtonAndItsRowStayHidden) {
  MakeKit();
  SettingManager* panel = kit->settingManager.get();
  panel->Show();
  Frames(1);
  // activeSelf asks for the object's own switch, so the button must be off itself and not merely
  // lie under a hidden parent.
  EXPECT_FALSE(panel->bLang->gameObject().activeSelf());
  EXPECT_FALSE(panel->panelBts->activeSelf());
  EXPECT_FALSE(panel->bRestorePurchase->gameObject().activeSelf());
  ASSERT_TRUE(Tap(&panel->gameObject(), "Close"));
  EXPECT_FALSE(panel->isShown());
}

TEST_F(KitTest, WithTwoLanguagesTheButtonShowsTheFlagAndMovesToTheNextLanguage) {
  // The shipped content has one language; a second one is this test's own.
  MakeKit({}, true, [] {
    // Runs once the engine has started and before the kit is made, so the kit is built with the
    // changed config. A failed ASSERT in here leaves only this lambda; the test itself would go
    // on.
    auto config = Resources::Load<Lumera::GameUtils::LumeConfig>("Kit/LumeConfig");
    ASSERT_TRUE(config);
    // Codes and flags belong together by position, so both lists must have the same length and
    // order.
    config->languageCodes = {"en", "de"};
    config->languageFlags = {"Flag_EN", "Flag_DE"};
  });
  SettingManager* panel = kit->settingManager.get();
  panel->Show();
  Frames(1);
  ASSERT_TRUE(panel->bLang->gameObject().activeInHierarchy());
  EXPECT_TRUE(panel->panelBts->activeSelf());
  // Looks the sprite up anew at each call, so the checks after a tap see the current flag.
  auto flag = [&] { return panel->bLang->gameObject().GetComponent<Image>()->sprite; };
  EXPECT_EQ(flag(), "Flag_EN");
  ASSERT_TRUE(Tap(&panel->gameObject(), "Language"));
  EXPECT_EQ(flag(), "Flag_DE");
  EXPECT_EQ(Prefs::GetString("Lume_Language"), "de");
  // From the last language the button goes round to the first, here from "de" back to "en".
  ASSERT_TRUE(Tap(&panel->gameObject(), "Language"));
  EXPECT_EQ(flag(), "Flag_EN");
}

TEST_F(KitTest, ThePrivacyButtonOpensTheConsentScreen) {
  MakeKit({"consentDialogState=1"});
  SettingManager* panel = kit->settingManager.get();
  panel->Show();
  Frames(1);
  ASSERT_TRUE(Tap(&panel->gameObject(), "Privacy"));
  EXPECT_TRUE(kit->gdprManager->isShown());
}

TEST_F(KitTest, TheReporterSendsAStartAndAnEndPerLevelAndTheSwitchSetsTheInterval) {
  struct Case {
    const char* sample;
    float interval;
  };
  const Case cases[] = {{"Intersitial_10_sec", 10.0f}, {"", 15.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sample);
    Restart();
    Prefs::SetString("Lume_ABSample", c.sample);
    // Neither the reports nor the interval need a loaded advert, so the wait is left out.
    MakeKit({}, false);
    GameObject* hooks = Prefab::Instantiate(*Resources::Load<Prefab>("Prefabs/Kit/KitHooks"));
    ASSERT_TRUE(hooks && hooks->GetComponent<farshot::InGameAnalytics>());
    // The hooks get one frame to start before the interval is read and the level events are
    // raised.
    Frames(1);
    EXPECT_FLOAT_EQ(kit->lumeConfig().InterstitialInterval, c.interval);
    farshot::EventManager::Fire_onLevelStarted();
    farshot::EventManager::Fire_onLevelCompleted(true);
    EXPECT_EQ(kit->analyticsManager.gamesStarted(), 1);
    EXPECT_EQ(kit->analyticsManager.gamesFinished(), 1);
    GameObject::Destroy(hooks);
    // Destruction takes effect with the frame; raised before it, the next event could still reach
    // the reporter.
    Frames(1);
    farshot::EventManager::Fire_onLevelStarted();
    // The count stays at the 1 from before, although the event was raised a second time.
    EXPECT_EQ(kit->analyticsManager.gamesStarted(), 1) << "a destroyed reporter hears nothing";
  }
}

TEST_F(KitTest, TheSampleIsDrawnOnceAndKept) {
  MakeKit({}, false);
  const std::string first = kit->abTestingManager.GetPlayerSample();
  // The draw may go either way, so both outcomes are accepted and the checks below hold for each.
  EXPECT_TRUE(first == "" || first == "Intersitial_10_sec") << first;
  // For an empty sample this is the telling check: its text alone looks the same as no entry at
  // all.
  EXPECT_TRUE(Prefs::HasKey("Lume_ABSample"));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(kit->abTestingManager.GetPlayerSample(), first);
}

}  // namespace
}  // namespace kit_test
