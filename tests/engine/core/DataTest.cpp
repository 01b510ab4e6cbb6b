/*
 * Follows content from JSON files to live objects: scenes, prefabs, components, references and
 * assets, with faults reported while the rest still loads. The fixture registers two local types
 * under the names the JSON uses, points Resources at the test content and collects only error
 * messages in `errors`. A requested scene load takes effect in the next stepped frame, so the
 * tests call Frames(1) before they look at the result.
 */
#include "CoreFixture.h"
#include "engine/core/DataLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Registry.h"

using namespace engine;

namespace {
struct TestThing : Asset {
  float amount = 1;
  std::string label = "none";
};
struct TestMover : Component {
  float speed = 1;
  int count = 0;
  Ref<Transform> target;
  std::vector<Ref<GameObject>> points;
  std::shared_ptr<TestThing> thing;
  bool awoken = false;
  // Noted inside Awake because a look after the load could not tell a target set in time from one
  // set too late.
  bool targetSetAtAwake = false;
  void Awake() override {
    awoken = true;
    targetSetAtAwake = static_cast<bool>(target);
  }
};
}  // namespace

class DataTest : public CoreTest {
 protected:
  std::vector<std::string> errors;
  void SetUp() override {
    CoreTest::SetUp();
    RegisterCoreTypes();
    // Ties each JSON key to a member. This has to come before any load that names the type, since
    // an unregistered type is reported as an error.
    Registry::Asset<TestThing>("TestThing").Field("amount", &TestThing::amount).Field("label", &TestThing::label);
    Registry::Component<TestMover>("TestMover")
        .Field("speed", &TestMover::speed)
        .Field("count", &TestMover::count)
        .Field("target", &TestMover::target)
        .Field("points", &TestMover::points)
        .Field("thing", &TestMover::thing);
    Resources::SetContentDir(std::string(FARSHOT_TEST_DATA_DIR) + "/content");
    ASSERT_TRUE(SceneManager::LoadSceneList(Resources::ContentDir()));
    Log::SetSink([this](LogLevel l, std::string_view m) {
      if (l == LogLevel::Error) errors.emplace_back(m);
    });
  }
  void TearDown() override {
    // The sink writes into `errors`, so it goes before the fixture does.
    Log::SetSink(nullptr);
    CoreTest::TearDown();
  }
};

TEST_F(DataTest, ASceneLoadsAsynchronouslyWithFieldsReferencesAndPrefabs) {
  auto op = SceneManager::LoadSceneAsync(0);
  EXPECT_FALSE(op->isDone);
  Frames(1);
  ASSERT_TRUE(op->isDone);
  EXPECT_EQ(SceneManager::activeSceneName(), "First");
  GameObject* guard = GameObject::Find("Guard");
  ASSERT_NE(guard, nullptr);
  auto* m = guard->GetComponent<TestMover>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(guard->tag(), "Agent");
  EXPECT_FLOAT_EQ(m->speed, 4);  // the scene's value overrides the prefab's
  EXPECT_TRUE(m->awoken);
  EXPECT_TRUE(m->targetSetAtAwake);  // references are in place before Awake
  ASSERT_TRUE(m->target);
  EXPECT_EQ(m->target->gameObject().name(), "Head");
  EXPECT_NEAR(m->target->position().z, 5.0f, 1e-4f);
  ASSERT_EQ(m->points.size(), 2u);
  EXPECT_EQ(m->points[1]->name(), "B");
  ASSERT_TRUE(m->thing);
  EXPECT_FLOAT_EQ(m->thing->amount, 3.5f);
  EXPECT_EQ(m->thing->name, "Alpha");
  EXPECT_TRUE(errors.empty());
}

TEST_F(DataTest, ASingleLoadReplacesEverythingButSurvivors) {
  SceneManager::LoadSceneAsync(0);
  Frames(1);
  auto* keeper = GameObject::Create("Keeper");
  keeper->DontDestroyOnLoad();
  // A Ref turns false once its object is destroyed, so it can be tested after the load, where a
  // raw pointer would dangle.
  Ref<GameObject> guard(GameObject::Find("Guard"));
  std::vector<std::string> loaded;
  // Added after the first scene has loaded, so only the second load is heard: index 1 and name
  // "Second" join to "1Second".
  SceneManager::AddLoadListener([&](int i, const std::string& n) { loaded.push_back(std::to_string(i) + n); });
  SceneManager::LoadSceneAsync(1);
  // The request alone destroys nothing; the old scene lives until the frame that carries out the
  // load.
  EXPECT_TRUE(guard);
  Frames(1);
  EXPECT_FALSE(guard);
  EXPECT_NE(GameObject::Find("Keeper"), nullptr);
  EXPECT_NE(GameObject::Find("Other"), nullptr);
  EXPECT_EQ(loaded, (std::vector<std::string>{"1Second"}));
}

TEST_F(DataTest, BadFilesAreReportedWithFileAndPlaceAndNeverCrash) {
  auto op = SceneManager::LoadSceneAsync(2);
  Frames(1);
  // A failed load still counts as done, so code waiting on the operation does not wait for ever.
  EXPECT_TRUE(op->isDone);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("Broken.json"), std::string::npos);
  EXPECT_NE(errors[0].find("not valid JSON"), std::string::npos);

  errors.clear();
  // Three faults (layer, speed, the second type) around one good value. The count of 2 must still
  // arrive, which shows that a bad field does not stop its neighbours.
  Json j = Json::parse(R"({ "name": "Half", "layer": "Nowhere",
        "components": [ { "type": "TestMover", "speed": "fast", "count": 2 }, { "type": "NoSuchThing" } ] })");
  LoadContext ctx("inline.json");
  std::vector<GameObject*> made;
  GameObject* o = DataLoader::Build(j, nullptr, ctx, made);
  ASSERT_NE(o, nullptr);
  auto* m = o->GetComponent<TestMover>();
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->speed, 1);  // the bad value leaves the default
  EXPECT_EQ(m->count, 2);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("inline.json: /layer: expected a layer name"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("/components/0/speed: expected a number"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("/components/1/type: expected a registered component type"), std::string::npos);
}

TEST_F(DataTest, ResourcesByPathAndByFolder) {
  auto all = Resources::LoadAll<TestThing>("Things");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->name, "Alpha");
  EXPECT_EQ(all[1]->name, "Beta");
  EXPECT_FLOAT_EQ(all[1]->amount, 1);  // "lots" is not a number: default kept, error reported
  EXPECT_FALSE(errors.empty());
  // Compares pointers, not contents: loading by folder and loading by path share one cached
  // object.
  EXPECT_EQ(Resources::Load<TestThing>("Things/Alpha"), all[0]);  // cached
  EXPECT_EQ(Resources::Load<TestThing>("Things/Missing"), nullptr);
  EXPECT_EQ(Resources::Load<Prefab>("Things/Alpha"), nullptr);  // wrong type
}
