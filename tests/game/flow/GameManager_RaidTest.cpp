/*
 * Drives the raid controller from outside by raising bus events and stepping frames, then compares
 * the recorded event names, their order and their frame numbers. RaidTest sets up three objects: a
 * handler that stores the layout counter, the controller itself, and a peek that notes the counter
 * when a level result arrives. A win travels from the controller to the counter handler and back
 * into the settings store before the peek reads it. Frames are a sixtieth of a second, so 30 of
 * them make the half-second lead-in.
 */
#include "ModeFixture.h"
#include "engine/core/Prefab.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManager_Raid.h"

using farshot::EventManager;
using farshot::GameManager_Raid;

namespace {
// What the result screen sees when it opens: it subscribes after the controller.
struct ResultPeek : engine::Component {
  // One entry per level result, won or lost, so the size also shows how often the result was
  // raised.
  std::vector<int> environmentLevelSeen;
  void Awake() override { EventManager::onLevelCompleted.Add(this, &ResultPeek::onLevelCompleted); }
  void onLevelCompleted(bool) { environmentLevelSeen.push_back(farshot::GameManager::environmentLevel()); }
};

// The sequencer's handler of the layout counter, without the sequencer's scene flow.
struct CounterKeeper : engine::Component {
  void Awake() override {
    // This is one of the private events, which keep their handlers when the public ones are
    // emptied between scenes. The handler therefore has to be taken off again in OnDestroy, or the
    // bus would keep calling a destroyed component.
    EventManager::increaseEnvironmenLevel.Subscribe(this, &CounterKeeper::increaseEnvironmenLevel);
  }
  void OnDestroy() override {
    EventManager::increaseEnvironmenLevel.Unsubscribe(this, &CounterKeeper::increaseEnvironmenLevel);
  }
  void increaseEnvironmenLevel() {
    // With no stored key the level reads as 1, so the first win writes 2.
    engine::Prefs::SetInt(farshot::GameManager::kEnvironmentLevelKey, farshot::GameManager::environmentLevel() + 1);
  }
};
}  // namespace

class RaidTest : public ModeTest {
 protected:
  // The engine's objects own these components. After a test destroys the object or starts the
  // engine again, the pointers are stale and must not be used.
  GameManager_Raid* raid = nullptr;
  ResultPeek* result = nullptr;
  // The creation order matters. Handlers run in the order they subscribed, so a peek made before
  // the controller would read the counter while it still holds the old value.
  void SetUp() override {
    ModeTest::SetUp();
    Make<CounterKeeper>("Sequencer");
    raid = Make<GameManager_Raid>("GameManager");
    result = Make<ResultPeek>("LevelCompletePanel");
  }
};

TEST_F(RaidTest, TheFirstFrameAsksForTheSniperViewAndAimingComesHalfASecondLater) {
  EXPECT_TRUE(raised.empty());
  Frames(1);
  EXPECT_EQ(raised, (std::vector<std::string>{"onSniperCamera 0.3"}));
  const int first = FrameOf("onSniperCamera 0.3");
  // The opening frame plus 29 is one frame short of the lead-in, so nothing new may have been
  // raised. The next frame completes the 30.
  Frames(29);
  EXPECT_EQ(raised.size(), 1u);
  Frames(1);
  EXPECT_EQ(raised, (std::vector<std::string>{"onSniperCamera 0.3", "onTargetActive true", "onGameStart"}));
  EXPECT_EQ(FrameOf("onTargetActive true"), first + 30);
  EXPECT_EQ(FrameOf("onGameStart"), first + 30);
  // The lead-in is game time: slow motion stretches it.
  StartEngine();
  raised.clear();
  Make<GameManager_Raid>();
  // At half speed the 0.5 s lead-in takes 60 frames instead of 30. The first frame only starts it,
  // so the game starts on the 61st.
  engine::Time::setTimeScale(0.5f);
  Frames(60);
  EXPECT_EQ(Count("onGameStart"), 0u);
  Frames(1);
  EXPECT_EQ(Count("onGameStart"), 1u);
}

TEST_F(RaidTest, TheLastKillWinsAdvancesTheLayoutCounterInOrderWithinTheFrame) {
  // Forty frames take the controller past its lead-in, which ends on the 31st, so none of those
  // events mix with the ones checked below.
  Frames(40);
  raised.clear();
  frames.clear();
  EventManager::Fire_onEnemyCount(2);
  EventManager::Fire_onEnemyCount(1);
  EXPECT_EQ(raised, (std::vector<std::string>{"onEnemyCount 2", "onEnemyCount 1"}));
  EventManager::Fire_onEnemyCount(0);
  EXPECT_EQ(raised,
            (std::vector<std::string>{"onEnemyCount 2", "onEnemyCount 1", "onEnemyCount 0", "onLevelCompleted true",
                                      "onTimerSetActive false", "increaseEnvironmenLevel"}));
  // No frame is stepped between the kills, so the whole chain has to run inside the Fire call.
  EXPECT_EQ(frames.front(), frames.back());
  EXPECT_EQ(farshot::GameManager::environmentLevel(), 2);
  EXPECT_EQ(result->environmentLevelSeen, std::vector<int>{2}) << "advanced before the result screen opens";
}

TEST_F(RaidTest, EveryShotAlarmsTheEnemiesWhateverItHit) {
  Frames(40);
  raised.clear();
  EventManager::Fire_onPlayerShoot(false);
  EventManager::Fire_onPlayerShoot(true);
  EXPECT_EQ(raised, (std::vector<std::string>{"onPlayerShoot false", "onEnemyTrigger", "onPlayerShoot true",
                                              "onEnemyTrigger"}));
}

TEST_F(RaidTest, AnEscapedTargetLosesAndLeavesTheLayoutCounter) {
  Frames(40);
  raised.clear();
  engine::GameObject* escape = engine::GameObject::Create("EscapePoint");
  EventManager::Fire_onEnemyEscape(&escape->transform());
  EXPECT_EQ(raised, (std::vector<std::string>{"onEnemyEscape EscapePoint", "onLevelCompleted false",
                                              "onTimerSetActive false"}));
  EXPECT_EQ(farshot::GameManager::environmentLevel(), 1);
  // An untouched counter also reads as 1, so only the missing key proves that the loss wrote
  // nothing.
  EXPECT_FALSE(engine::Prefs::HasKey(farshot::GameManager::kEnvironmentLevelKey));
}

TEST_F(RaidTest, AWinFromAnywhereAdvancesTheCounterAndALossDoesNot) {
  // No frame has been stepped yet: the controller already listens once it is created, before its
  // lead-in begins.
  EventManager::Fire_onLevelCompleted(false);
  EXPECT_EQ(farshot::GameManager::environmentLevel(), 1);
  EventManager::Fire_onLevelCompleted(true);  // a result raised by another part
  EXPECT_EQ(farshot::GameManager::environmentLevel(), 2);
}

TEST_F(RaidTest, TheTimerIsNeverShownInARaid) {
  // 25 seconds of play, then a shot and a win, so that neither waiting nor a result brings the
  // timer up.
  Frames(60 * 25);
  EventManager::Fire_onPlayerShoot(true);
  EventManager::Fire_onEnemyCount(0);
  Frames(60);
  EXPECT_EQ(Count("onTimerSetActive true"), 0u);
  EXPECT_EQ(Only("onTimerTick").size(), 0u);
}

TEST_F(RaidTest, AGoneControllerHearsNothingEvenWhileTheBusStays) {
  engine::Engine::Get().DestroyImmediate(&raid->gameObject());
  // The result screen's own handler is the only one left on the level result.
  EXPECT_EQ(EventManager::onLevelCompleted.count(), 1u);
  for (const char* name : {"onPlayerShoot", "onEnemyCount", "onEnemyEscape", "onPlayerDeath", "doSlowMotion",
                           "onHeadshotBulletTimeBegin", "onHeadshotBulletTimeEnd"})
    EXPECT_EQ(EventManager::HandlerCount(name), 0u) << name;
  // With a live controller the kill would raise a win, and the win would raise the counter event.
  // Both links are tried, the second one directly.
  EventManager::Fire_onEnemyCount(0);
  EventManager::Fire_onLevelCompleted(true);
  EXPECT_EQ(Count("increaseEnvironmenLevel"), 0u);
}

TEST_F(RaidTest, DesignerValuesComeFromTheSceneFile) {
  // The layout names its component by a string, so the type must be registered before the layout
  // is instantiated.
  farshot::RegisterGameTypes();
  engine::Prefab layout;
  layout.root = engine::Json::parse(R"({"name": "Tuned", "components": [{"type": "GameManager_Raid",
      "playerTime": 30, "gamerTime": 5, "basePlayerTime": 7, "slowdownFactor": 0.2}]})");
  engine::GameObject* obj = engine::Prefab::Instantiate(layout);
  ASSERT_NE(obj, nullptr);
  auto* tuned = obj->GetComponent<GameManager_Raid>();
  ASSERT_NE(tuned, nullptr);
  EXPECT_EQ(tuned->playerTime, 30);
  EXPECT_EQ(tuned->gamerTime, 5);
  EXPECT_EQ(tuned->basePlayerTime, 7);
  EXPECT_FLOAT_EQ(tuned->slowdownFactor, 0.2f);
  // The ramp back to full speed may already have taken one step. Over 1 s that is at most 1/60,
  // which puts the scale between 0.2 and about 0.2167. The physics step follows the scale, for
  // example 0.004 s at 0.2.
  tuned->doSlowMotion(1.0f);
  EXPECT_GE(engine::Time::timeScale(), 0.2f) << "from the tuned factor (and the ramp's first step)";
  EXPECT_LE(engine::Time::timeScale(), 0.2f + 1.0f / 60.0f + 1e-5f);
  EXPECT_NEAR(engine::Time::fixedDeltaTime(), engine::Time::timeScale() * 0.02f, 1e-6f);
}
