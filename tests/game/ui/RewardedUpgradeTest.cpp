// A rewarded upgrade through the whole advert path: the shipped result canvas, the publisher kit and
// the simulated SDK's house advert, every tap a finger's. Closed before its end the advert buys
// nothing; watched to the end it buys the upgrade; either way the game's time comes back as it was.
#include "ResultFixture.h"
#include "engine/ads/SimulatedMediationSdk.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/services/kit/AdsManager.h"

using farshot::UpgradeManager;

namespace {

class RewardedUpgradeTest : public ResultTest {
 protected:
  engine::RuntimeDesc Desc() override {
    engine::RuntimeDesc d = ResultTest::Desc();
    engine::SimulatedSdkSettings s;
    std::string error;
    EXPECT_TRUE(s.LoadFile(std::string(FARSHOT_CONTENT_DIR) + "/Ads/simulated_sdk.json", error)) << error;
    for (const char* o : {"closeDelay=1", "rewardSeconds=3", "loadLatency=0.2", "initLatency=0.1"})
      EXPECT_TRUE(s.Apply(o, error)) << error;
    d.ads = s;
    return d;
  }
  void SetUp() override {
    ResultTest::SetUp();
    ASSERT_TRUE(engine::Prefab::Instantiate(*engine::Resources::Load<engine::Prefab>("Prefabs/Kit/LumeKit")));
    Seconds(0.5f);  // the SDK is up and its first adverts are loaded
    LoadCanvas();
  }
  static const engine::Button* AdvertClose() {
    engine::GameObject* ad = engine::GameObject::Find("HouseRewarded");
    engine::Transform* close = ad ? ad->transform().FindDeep("Close") : nullptr;
    return close && close->gameObject().activeInHierarchy() ? close->gameObject().GetComponent<engine::Button>()
                                                            : nullptr;
  }
};

TEST_F(RewardedUpgradeTest, AnAdvertClosedEarlyBuysNothingAndOneWatchedBuysTheUpgrade) {
  struct Case {
    const char* name;
    float watch;  // seconds the advert stays up
    int levelAfter;
  };
  const Case cases[] = {{"closed before the reward", 1.2f, 1}, {"watched to the end", 3.3f, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReloadCanvas();
    EndLevel(false);
    const float timeScale = engine::Time::timeScale();
    ASSERT_TRUE(Shown(shop->ReloadSpeedRewardedButton.get()));
    Tap(shop->ReloadSpeedRewardedButton.get());
    Frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the advert stops the game";
    Seconds(c.watch);
    Tap(AdvertClose());
    Frames(1);
    EXPECT_EQ(UpgradeManager::Reload_Speed_Level(), c.levelAfter);
    EXPECT_EQ(UpgradeManager::Wallet(), 0) << "no coins change hands";
    EXPECT_EQ(engine::Time::timeScale(), timeScale) << "the game's time as it was";
    Seconds(0.5f);  // the next rewarded advert loads
  }
}

}  // namespace
