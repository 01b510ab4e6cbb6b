// A fresh engine is a fresh run of the game: the counters, the marksman's post and the public events
// left by the last run are gone, whoever forgot them.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/GameTypes.h"
#include "game/actors/Enemy.h"
#include "game/core/EventManager.h"
#include "game/core/PlayerPost.h"
#include "tests/support/EngineTest.h"

namespace {

struct AimListener : engine::Component {
  void onAim(bool) {}
};

class GameResetTest : public test_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    farshot::RegisterGameTypes();
  }
};

TEST_F(GameResetTest, ANewEngineForgetsTheLastRunsCountersPostAndListeners) {
  engine::GameObject* post = engine::GameObject::Create("Post");
  farshot::Enemy::enemyCount = 4;
  farshot::PlayerPost::position = engine::Vec3(1, 2, 3);
  farshot::PlayerPost::head = engine::Ref<engine::Transform>(&post->transform());
  auto* listener = engine::GameObject::Create("Listener")->AddComponent<AimListener>();
  farshot::EventManager::onAim.Add(listener, &AimListener::onAim);
  ASSERT_EQ(farshot::EventManager::onAim.count(), 1u);

  StartEngine();
  EXPECT_EQ(farshot::Enemy::enemyCount, 0);
  EXPECT_EQ(farshot::PlayerPost::position, engine::Vec3(0.0f));
  EXPECT_EQ(farshot::PlayerPost::head.get(), nullptr);
  EXPECT_EQ(farshot::EventManager::onAim.count(), 0u);
}

}  // namespace
