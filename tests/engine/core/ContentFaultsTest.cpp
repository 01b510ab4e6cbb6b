// Content files that are wrong in ways a designer's slip or a damaged download makes them: each is reported
// with its file and place, and none crashes, hangs or freezes the game.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CoreFixture.h"
#include "engine/core/DataLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Registry.h"

using namespace engine;

namespace {
struct Sentry : Component {
  float speed = 2;
  float hitPoints = 100;
  float fogEnd = 30;
  Vec3 size{1, 1, 1};
};

class ContentFaultsTest : public CoreTest {
 protected:
  std::vector<std::string> errors;
  std::filesystem::path tmp;
  void SetUp() override {
    CoreTest::SetUp();
    RegisterCoreTypes();
    Registry::Component<Sentry>("Sentry")
        .Field("speed", &Sentry::speed)
        .Field("hitPoints", &Sentry::hitPoints, Limits::Above(0))
        .Field("fogEnd", &Sentry::fogEnd, Limits::AtLeast(0))
        .Field("size", &Sentry::size, Limits::AtLeast(0, 1e4));
    Resources::SetContentDir(std::string(FARSHOT_TEST_DATA_DIR) + "/content");
    ASSERT_TRUE(SceneManager::LoadSceneList(Resources::ContentDir()));
    Log::SetSink([this](LogLevel l, std::string_view m) {
      if (l == LogLevel::Error) errors.emplace_back(m);
    });
    tmp = std::filesystem::temp_directory_path() / ("farshot-content-" + std::to_string(getpid()));
    std::filesystem::create_directories(tmp);
  }
  void TearDown() override {
    Log::SetSink(nullptr);
    std::filesystem::remove_all(tmp);
    CoreTest::TearDown();
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream((tmp / name).string()) << text;
    return (tmp / name).string();
  }
};

// A number beyond the range of double (and any other fault of the JSON itself) is a message with the file,
// the line and the column, never an exception out of the loader.
TEST_F(ContentFaultsTest, ANumberBeyondDoubleRangeIsReportedWithFileAndPlace) {
  const struct {
    const char* text;
    const char* place;
  } cases[] = {
      {"{ \"objects\": [\n  { \"position\": [0, 1e400, 0] } ] }", "line 2, column"},
      {"{ \"objects\": [ -1e400 ] }", "line 1, column"},
      {"{ \"objects\": [ { \"name\": \"x\" } ", "line 1, column"},
      {"", "line 1, column 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string file = Write("Bad.json", c.text);
    Json j;
    std::string err;
    EXPECT_FALSE(Resources::ReadJson(file, j, err));
    EXPECT_NE(err.find(file + ": not valid JSON at " + c.place), std::string::npos) << err;
    errors.clear();
    EXPECT_FALSE(DataLoader::LoadScene(file));
    ASSERT_EQ(errors.size(), 1u);
  }
  std::string err;
  Json j;
  Resources::ReadJson(Write("Big.json", "[1e400]"), j, err);
  EXPECT_NE(err.find("1e400"), std::string::npos) << err;
}

TEST_F(ContentFaultsTest, AFolderWhereAFileShouldBeIsReportedAsAFolder) {
  std::filesystem::create_directories(tmp / "Scene.json");
  Json j;
  std::string err;
  EXPECT_FALSE(Resources::ReadJson((tmp / "Scene.json").string(), j, err));
  EXPECT_NE(err.find("Scene.json: is a folder, not a file"), std::string::npos) << err;
}

// Prefabs that contain themselves, directly or through another, are refused with the path of the cycle.
TEST_F(ContentFaultsTest, APrefabThatContainsItselfIsRefusedWithItsCycle) {
  for (const char* path : {"Prefabs/Itself", "Prefabs/LoopA"}) {
    SCOPED_TRACE(path);
    errors.clear();
    auto prefab = Resources::Load<Prefab>(path);
    ASSERT_TRUE(prefab);
    Prefab::Instantiate(*prefab);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("a prefab that does not contain itself"), std::string::npos) << errors[0];
  }
  EXPECT_NE(errors[0].find("Prefabs/LoopA -> Prefabs/LoopB -> Prefabs/LoopA"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("LoopB.json: /root/children/0/children/0/prefab"), std::string::npos) << errors[0];
  // The prefabs themselves are fine to use once more: nothing stays on the chain after a refusal.
  errors.clear();
  ASSERT_NE(Prefab::Instantiate(*Resources::Load<Prefab>("Prefabs/Walker")), nullptr);
  for (const std::string& e : errors) EXPECT_EQ(e.find("contain itself"), std::string::npos) << e;
}

// Children nested thousands deep would overflow the stack: beyond 64 levels they are refused, once.
TEST_F(ContentFaultsTest, ChildrenNestedTooDeepAreRefused) {
  Json root = Json::object();
  Json* at = &root;
  for (int i = 0; i < 5000; ++i) {
    (*at)["children"] = Json::array({Json::object()});
    at = &(*at)["children"][0];
  }
  LoadContext ctx("deep.json");
  std::vector<GameObject*> made;
  ASSERT_NE(DataLoader::Build(root, nullptr, ctx, made), nullptr);
  EXPECT_EQ(made.size(), 64u);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("deep.json: /children/0"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("nested at most 64 deep"), std::string::npos) << errors[0];
}

// Values no designer means (a hit point total of 0, a negative fog end, a size or a speed of 1e30) are
// reported with file and place, and the field keeps its default.
TEST_F(ContentFaultsTest, NonsenseValuesAreReportedAndTheDefaultsKept) {
  const struct {
    const char* field;
    const char* value;
    const char* expected;
  } cases[] = {
      {"hitPoints", "0", "a number above 0"},           {"hitPoints", "-5", "a number above 0"},
      {"fogEnd", "-1", "a number of at least 0"},       {"size", "[1, 1e30, 1]", "between -1e6 and 1e6"},
      {"size", "[1, -2, 1]", "a number of at least 0"}, {"speed", "1e30", "a number between -1e6 and 1e6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.value);
    errors.clear();
    Json j =
        Json::parse(std::string(R"({ "components": [ { "type": "Sentry", ")") + c.field + "\": " + c.value + " } ] }");
    LoadContext ctx("sentry.json");
    std::vector<GameObject*> made;
    GameObject* o = DataLoader::Build(j, nullptr, ctx, made);
    ASSERT_NE(o, nullptr);
    Sentry* s = o->GetComponent<Sentry>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->speed, 2);
    EXPECT_FLOAT_EQ(s->hitPoints, 100);
    EXPECT_FLOAT_EQ(s->fogEnd, 30);
    EXPECT_EQ(s->size, Vec3(1, 1, 1));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(std::string("sentry.json: /components/0/") + c.field), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
  }
}

// A scene that cannot load says so to whoever runs the game (the executable ends the run on it).
TEST_F(ContentFaultsTest, ASceneThatCannotLoadIsTold) {
  SceneManager::LoadSceneAsync(0);
  Frames(1);
  EXPECT_EQ(SceneManager::loadFailure(), "");
  SceneManager::LoadSceneAsync(2);  // Broken.json
  Frames(1);
  EXPECT_NE(SceneManager::loadFailure().find("the scene Broken"), std::string::npos) << SceneManager::loadFailure();
  SceneManager::LoadSceneAsync(7);  // not in the list
  Frames(1);
  EXPECT_NE(SceneManager::loadFailure().find("not in the scene list"), std::string::npos);
}

}  // namespace
