#include "FlowFixture.h"

using farshot::EventManager;
using farshot::SceneIndex;

// The shipped scene list and scenes, as the executable runs them.
class ShippedContentTest : public FlowTest {
 protected:
  int staleCalls = 0;
  void SetUp() override {
    engine::Prefs::Close();
    Boot(FARSHOT_CONTENT_DIR, true);
  }
};

TEST_F(ShippedContentTest, TheScenesStandAtTheirSceneIndexPositions) {
  ASSERT_EQ(engine::SceneManager::sceneCount(), 5);
  EXPECT_EQ(engine::SceneManager::SceneName(static_cast<int>(SceneIndex::Intro)), "Intro");
  EXPECT_EQ(engine::SceneManager::SceneName(static_cast<int>(SceneIndex::Transition)), "Transition");
  EXPECT_EQ(engine::SceneManager::SceneName(static_cast<int>(SceneIndex::Game_Main_Raid)), "Game_Main_Raid");
  EXPECT_EQ(engine::SceneManager::SceneName(static_cast<int>(SceneIndex::Game_Train)), "Game_Train");
  EXPECT_EQ(engine::SceneManager::SceneName(static_cast<int>(SceneIndex::Game_Roof)), "Game_Roof");
}

TEST_F(ShippedContentTest, TheIntroLeadsToTheRaidAndEveryPlaySceneHoldsItsBus) {
  StartApplication();
  EXPECT_EQ(loads, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(engine::Prefs::GetInt("last_scene", -1), 2);
  for (SceneIndex scene : {SceneIndex::Game_Main_Raid, SceneIndex::Game_Train, SceneIndex::Game_Roof}) {
    SCOPED_TRACE(engine::SceneManager::SceneName(static_cast<int>(scene)));
    EventManager::Fire_loadLevel(scene);
    RunTransition();
    EXPECT_EQ(loads, (std::vector<int>{1, static_cast<int>(scene)}));
    engine::GameObject* bus = engine::GameObject::Find("EventManager");
    ASSERT_NE(bus, nullptr);
    EXPECT_NE(bus->GetComponent<EventManager>(), nullptr);
    EventManager::onAim.Add(this, 1, [this](bool) { ++staleCalls; });  // emptied by the next transition
  }
  EventManager::Fire_onNextLevel();
  RunTransition();
  // The new scene's objects listen to onAim themselves; the handler of the scene before is gone.
  staleCalls = 0;
  EventManager::Fire_onAim(false);
  EXPECT_EQ(staleCalls, 0);
  EXPECT_TRUE(errors.empty()) << errors.front();
}
