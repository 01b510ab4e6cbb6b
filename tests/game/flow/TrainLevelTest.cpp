// The train level as the application opens it from a store whose "last_scene" is 3: a railway
// crossing with two guards on the rails, the prisoner and his captor at the farm beside it, and the
// train coming down the line. No single shot ends all three; the train takes the two on the rails,
// and then one shot at the captor wins.
#include "RescueLevelFixture.h"
#include "game/actors/explosionBarrel.h"
#include "game/economy/UpgradeManager.h"
#include "game/flow/GameManager_Train.h"
#include "game/flow/Train.h"
#include "game/player/Bullet.h"

using engine::Vec3;
using farshot::Enemy;
using farshot::EventManager;
using farshot::SceneIndex;

namespace {
// Distance from p to the line the train drives along, in the ground plane.
float OffTheLine(const farshot::Train& t, Vec3 p) {
  const Vec3 f = t.transform().forward();
  const Vec3 d = p - t.transform().position();
  return std::abs(d.x * f.z - d.z * f.x) / std::hypot(f.x, f.z);
}
}  // namespace

class TrainLevelTest : public RescueLevelTest {
 protected:
  farshot::Train* train = nullptr;
  Enemy* captor = nullptr;
  std::vector<Enemy*> onTheRails;

  void OpenTrain() {
    Open(SceneIndex::Game_Train, "Train_1");
    std::vector<farshot::Train*> trains = All<farshot::Train>();
    ASSERT_EQ(trains.size(), 1u);
    train = trains[0];
    for (Enemy* e : Living()) {
      if (OffTheLine(*train, e->transform().position()) < 1.0f)
        onTheRails.push_back(e);
      else
        captor = e;
    }
  }
  // The captor's death by the one shot the level allows: the kill, then the shot is judged.
  void ShootTheCaptor() {
    captor->Death();
    EventManager::Fire_onPlayerShoot(true);
  }
};

TEST_F(TrainLevelTest, TheRailsCarryTwoGuardsIntoTheTrainsPathAndTheCaptorStandsApartByThePrisoner) {
  OpenTrain();
  ASSERT_NE(engine::GameObject::Find("GameManager_Train"), nullptr);
  EXPECT_NE(engine::GameObject::Find("GameManager_Train")->GetComponent<farshot::GameManager_Train>(), nullptr);
  ASSERT_NE(engine::RenderSettings::sky(), nullptr);
  std::vector<engine::NavMeshSurface*> surfaces = All<engine::NavMeshSurface>();
  ASSERT_EQ(surfaces.size(), 1u);
  EXPECT_EQ(surfaces[0]->layoutId, "Train_1");
  ASSERT_NE(surfaces[0]->navMesh(), nullptr) << surfaces[0]->lastError();

  EXPECT_EQ(Enemy::enemyCount, 3);
  ASSERT_EQ(onTheRails.size(), 2u);
  ASSERT_NE(captor, nullptr);
  EXPECT_TRUE(All<farshot::explosionBarrel>().empty()) << "no blast to end them all at once";
  farshot::Prisoner& prisoner = ThePrisoner();
  ASSERT_NE(prisoner.aimT.get(), nullptr);
  EXPECT_LT(DistanceXZ(captor->transform().position(), prisoner.transform().position()), 2.5f) << "who holds him";
  // The train comes toward the crossing: both guards lie ahead of it, the farm well off its line.
  EXPECT_GT(train->speed, 0.0f);
  for (Enemy* e : onTheRails) {
    const Vec3 ahead = e->transform().position() - train->transform().position();
    EXPECT_GT(engine::Dot(ahead, train->transform().forward()), 30.0f) << e->name() << " is far ahead of the train";
  }
  for (const farshot::Agent* a : std::vector<const farshot::Agent*>{captor, &prisoner})
    EXPECT_GT(OffTheLine(*train, a->transform().position()), 6.0f) << a->name();
  // The prisoner's run to safety never comes near the rails.
  engine::NavPath run;
  ASSERT_TRUE(Mesh().FindPath(prisoner.transform().position(), prisoner.aimT->position(), run));
  EXPECT_EQ(run.status, engine::NavPathStatus::Complete);
  for (Vec3 p : run.points()) EXPECT_GT(OffTheLine(*train, p), 6.0f);
  for (Enemy* e : Living()) {
    ExpectStandsFreeOnTheMesh(e->transform().position(), e->name());
    ExpectInSight(*e);
  }
  ExpectStandsFreeOnTheMesh(prisoner.transform().position(), "the prisoner");
  ExpectInSight(prisoner);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TrainLevelTest, TheTrainTakesTheGuardsOnTheRailsThenOneShotAtTheCaptorFreesThePrisonerAndPays) {
  OpenTrain();
  const float from = engine::Time::time();
  ASSERT_TRUE(RunUntil([&] { return onTheRails[0]->isDeath && onTheRails[1]->isDeath; }, 15));
  const float took = engine::Time::time() - from;
  EXPECT_GT(took, 4.0f) << "time to see it coming";
  EXPECT_FALSE(captor->isDeath);
  EXPECT_EQ(Enemy::enemyCount, 1);
  EXPECT_EQ(FrameOf("onLevelCompleted"), -1);
  Frames(60);
  ShootTheCaptor();
  const int shot = engine::Time::frameCount();
  EXPECT_EQ(FrameOf("onPrisonerEscape"), shot);
  EXPECT_EQ(FrameOf("onLevelCompleted false"), -1) << "the shot left no enemy alive";
  Frames(110);
  EXPECT_EQ(FrameOf("onLevelCompleted"), -1);
  EXPECT_EQ(farshot::UpgradeManager::Level_Wallet(), 3 * Enemy::kLevelReward);
  // Two seconds of game time; the clock's float time may round the wait up by one frame this late in a run.
  Frames(11);
  EXPECT_EQ(Only("onLevelCompleted"), std::vector<std::string>{"onLevelCompleted true"});
  EXPECT_GE(FrameOf("onLevelCompleted true") - shot, 120);
  EXPECT_LE(FrameOf("onLevelCompleted true") - shot, 121);
  EXPECT_EQ(farshot::UpgradeManager::Level_Wallet(), 3 * Enemy::kLevelReward + 300);
  EXPECT_FALSE(ThePrisoner().isDeath);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TrainLevelTest, TheLastEnemyWalkingIntoTheTrainWinsTheLevel) {
  OpenTrain();
  for (Enemy* e : onTheRails) e->Death();  // out of the way: the captor is the last one
  ASSERT_EQ(Enemy::enemyCount, 1);
  // He walks across the line just as the train goes by.
  const Vec3 f = train->transform().forward();
  const Vec3 c = captor->transform().position();
  const Vec3 side{f.z, 0, -f.x};  // across the line
  const float toLine = engine::Dot(c - train->transform().position(), side);
  const Vec3 across = c - side * (toLine + 4.0f * (toLine > 0 ? 1.0f : -1.0f));
  auto* nav = captor->gameObject().GetComponent<engine::NavMeshAgent>();
  ASSERT_NE(nav, nullptr);
  ToFrame(150);
  nav->SetDestination(across);
  ASSERT_TRUE(RunUntil([&] { return captor->isDeath; }, 12)) << "he crossed behind or ahead of the train";
  EXPECT_EQ(train->agent.get(), captor);
  EXPECT_EQ(FrameOf("onPrisonerEscape"), engine::Time::frameCount());
  Frames(121);
  EXPECT_EQ(Only("onLevelCompleted"), std::vector<std::string>{"onLevelCompleted true"});
  EXPECT_EQ(farshot::UpgradeManager::Level_Wallet(), 3 * Enemy::kLevelReward + 300);
}

TEST_F(TrainLevelTest, TheTrainStandsStillDuringTheHeadshotSequenceAndGoesOnFromTheSamePlace) {
  OpenTrain();
  ToFrame(60);
  const Vec3 before = train->transform().position();
  EventManager::Fire_onHeadshotBulletTimeBegin(nullptr, farshot::AimInfo{});
  Frames(90);
  EXPECT_LT(engine::Length(train->transform().position() - before), 1e-4f);
  EventManager::Fire_onHeadshotBulletTimeEnd();
  Frames(60);
  const Vec3 moved = train->transform().position() - before;
  EXPECT_NEAR(engine::Length(moved), train->speed * 1.0f, 0.05f) << "one second of driving";
  EXPECT_GT(engine::Dot(moved, train->transform().forward()), 0.0f);
}

TEST_F(TrainLevelTest, ALossDuringTheTwoSecondWaitStillPaysAndTheSuccessFollowsTheFailure) {
  OpenTrain();
  WithoutResultScreen();
  ASSERT_TRUE(RunUntil([&] { return Enemy::enemyCount == 1; }, 15));
  ShootTheCaptor();
  const int shot = engine::Time::frameCount();
  Frames(60);
  farshot::AttackDef stray;
  ThePrisoner().GetDamage(stray);  // a second shot finds the freed prisoner
  EXPECT_EQ(Only("onLevelCompleted"), std::vector<std::string>{"onLevelCompleted false"});
  Frames(61);
  EXPECT_EQ(Only("onLevelCompleted"), (std::vector<std::string>{"onLevelCompleted false", "onLevelCompleted true"}));
  EXPECT_LE(FrameOf("onLevelCompleted true") - shot, 121);
  EXPECT_EQ(farshot::UpgradeManager::Level_Wallet(), 3 * Enemy::kLevelReward + 300);
}
