// The roof level as the application opens it from a store whose "last_scene" is 4: the town street
// with its prisoner, his captors and the guards, and the clock that the level is played against.
#include "RescueLevelFixture.h"
#include "engine/render/Skybox.h"
#include "game/flow/GameManager_Roof.h"

using engine::Vec3;
using farshot::Enemy;
using farshot::EventManager;
using farshot::SceneIndex;

class RoofLevelTest : public RescueLevelTest {
 protected:
  void OpenRoof() { Open(SceneIndex::Game_Roof, "Roof_1"); }
};

TEST_F(RoofLevelTest, TheStreetHoldsThePrisonerBetweenHisCaptorsAndEveryoneIsInSightOfTheRooftopPost) {
  OpenRoof();
  engine::GameObject* controller = engine::GameObject::Find("GameManager_Roof");
  ASSERT_NE(controller, nullptr);
  EXPECT_NE(controller->GetComponent<farshot::GameManager_Roof>(), nullptr);
  // Its own ground sets a sky from the sky folder; its own mesh is built from its ground and cover.
  ASSERT_NE(farshot::LevelGround::Instance(), nullptr);
  ASSERT_NE(engine::RenderSettings::sky(), nullptr);
  EXPECT_EQ(engine::RenderSettings::sky()->path.rfind("Levels/Skyboxes/", 0), 0u);
  std::vector<engine::NavMeshSurface*> surfaces = All<engine::NavMeshSurface>();
  ASSERT_EQ(surfaces.size(), 1u);
  EXPECT_EQ(surfaces[0]->layoutId, "Roof_1");
  ASSERT_NE(surfaces[0]->navMesh(), nullptr) << surfaces[0]->lastError();
  // The marksman stands on a rooftop 10 m above the street (beside his own platform).
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast({3, 11, -30}, {0, -1, 0}, hit, 5, engine::LayerNames::GetMask({"Obstacle"})));
  EXPECT_NEAR(hit.point.y, 10.0f, 1e-3f);
  EXPECT_EQ(hit.collider->gameObject().name(), "Post");

  const std::vector<Enemy*> enemies = Living();
  EXPECT_GE(enemies.size(), 3u);
  EXPECT_LE(enemies.size(), 5u);
  EXPECT_EQ(Enemy::enemyCount, static_cast<int>(enemies.size()));
  farshot::Prisoner& prisoner = ThePrisoner();
  ASSERT_NE(prisoner.aimT.get(), nullptr) << "his flee point";
  const Vec3 held = prisoner.transform().position();
  int captors = 0;
  for (Enemy* e : enemies) {
    ExpectStandsFreeOnTheMesh(e->transform().position(), e->name());
    ASSERT_EQ(e->waypoints.size(), 1u) << e->name();
    ExpectStandsFreeOnTheMesh(e->waypoints[0]->position(), e->name() + "'s cover");
    ExpectWalkable(e->transform().position(), e->waypoints[0]->position(), e->name() + " to cover");
    EXPECT_LT(DistanceXZ(e->transform().position(), e->waypoints[0]->position()), 3.0f)
        << e->name() << " stays where the marksman found him";
    ExpectInSight(*e);
    captors += DistanceXZ(e->transform().position(), held) < 2.5f;
  }
  EXPECT_EQ(captors, 2) << "one captor at either side of him";
  ExpectStandsFreeOnTheMesh(held, "the prisoner");
  ExpectStandsFreeOnTheMesh(prisoner.aimT->position(), "his flee point");
  ExpectWalkable(held, prisoner.aimT->position(), "his run to safety");
  EXPECT_GT(DistanceXZ(held, prisoner.aimT->position()), 25.0f) << "a run the marksman has to cover";
  ExpectInSight(prisoner);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(RoofLevelTest, TheClockShowsTwentyInTheFirstFrameAndTheMarksmanAimsAtPointNineSeconds) {
  OpenRoof();
  std::vector<std::string> first;
  for (const Note& n : seen)
    if (n.frame == firstFrame && (n.what.rfind("onSniperCamera", 0) == 0 || n.what.rfind("onTimer", 0) == 0))
      first.push_back(n.what);
  EXPECT_EQ(first, (std::vector<std::string>{"onSniperCamera 0.25", "onTimerTick 25", "onTimerSetActive true",
                                             "onTimerSetActive true", "onTimerTick 20"}));
  ToFrame(60);
  EXPECT_EQ(FrameOf("onGameStart"), firstFrame + 12);
  EXPECT_EQ(FrameOf("onTargetActive true"), firstFrame + 54);
  EXPECT_EQ(FrameOf("onActionText SAVE THE PRISIONER"), firstFrame + 54);
  EXPECT_EQ(FrameOf("onTimerTick 19"), firstFrame + 60);
}

TEST_F(RoofLevelTest, AMissFreesThePrisonerWhoRunsToSafetyWhileEveryEnemyIsAlarmed) {
  OpenRoof();
  ToFrame(60);
  farshot::Prisoner& prisoner = ThePrisoner();
  const Vec3 flee = prisoner.aimT->position();
  EventManager::Fire_onPlayerShoot(false);
  const int shot = engine::Time::frameCount();
  EXPECT_EQ(FrameOf("onPrisonerEscape"), shot);
  EXPECT_EQ(FrameOf("onEnemyTrigger"), shot);
  for (Enemy* e : Living()) EXPECT_TRUE(e->isAttacking) << e->name();
  const float from = engine::Time::time();
  ASSERT_TRUE(RunUntil([&] { return DistanceXZ(prisoner.transform().position(), flee) < 1.0f; }, 18))
      << "he stopped at " << prisoner.transform().position().x << ", " << prisoner.transform().position().z;
  EXPECT_LT(engine::Time::time() - from, 18.0f) << "safe before the clock runs out";
  EXPECT_FALSE(prisoner.isDeath);
}

TEST_F(RoofLevelTest, TheLastKillWinsHalfASecondLaterUnlessTheClockRunsOutFirst) {
  struct Case {
    const char* name;
    int killFrame;  // after the first frame; the clock reaches 0 at 1200
    std::vector<std::string> results;
    int clockLeft;
  };
  const Case cases[] = {
      {"0.3 s before 0", 1200 - 18, {"onLevelCompleted false", "onLevelCompleted true"}, 0},
      {"0.6 s before 0", 1200 - 36, {"onLevelCompleted true"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (firstFrame >= 0) {  // the same level again, as the retry button opens it
      seen.clear();
      firstFrame = -1;
      EventManager::Fire_onReloadLevel();
      RunTransition();
      for (int i = 0; i < 3 && firstFrame < 0; ++i) Frames(1), firstFrame = FrameOf("onSniperCamera", -1);
      layout = engine::GameObject::Find("Roof_1");
      ASSERT_NE(layout, nullptr);
    } else {
      OpenRoof();
    }
    WithoutResultScreen();
    ToFrame(c.killFrame);
    for (Enemy* e : Living()) e->Death();
    ASSERT_EQ(Enemy::enemyCount, 0);
    Frames(60);
    EXPECT_EQ(Only("onLevelCompleted"), c.results);
    EXPECT_EQ(FrameOf("onLevelCompleted true"), firstFrame + c.killFrame + 30);
    if (c.results.size() == 2) {
      EXPECT_EQ(FrameOf("onTimerEnd"), firstFrame + 1200);
      EXPECT_EQ(FrameOf("onLevelCompleted false"), firstFrame + 1200);
    }
    const auto* roof = engine::GameObject::Find("GameManager_Roof")->GetComponent<farshot::GameManager_Roof>();
    EXPECT_EQ(roof->playerTime, c.clockLeft) << "the clock stopped with the first result";
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}
