/*
 * Checks the order in which component hooks, system phases and coroutine steps run within a frame,
 * and when destroyed objects go away. Recorder and PhaseSystem append one line per call to a
 * shared log, reached through g_log, which the fixture points at its own vector. Tests step whole
 * frames and compare the log with the expected lines. As Awake can run inside AddComponent, tests
 * that need named entries switch the object off, set the id and then switch it on.
 */
#include "CoreFixture.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {
// The hooks take no arguments, so they find the running test's log here. It must be set before a
// Recorder wakes up, as they write through it without a check.
std::vector<std::string>* g_log = nullptr;

struct Recorder : Component {
  std::string id;
  void Awake() override { g_log->push_back(id + ":Awake"); }
  void OnEnable() override { g_log->push_back(id + ":OnEnable"); }
  void Start() override { g_log->push_back(id + ":Start"); }
  void FixedUpdate() override { g_log->push_back(id + ":FixedUpdate"); }
  void Update() override { g_log->push_back(id + ":Update"); }
  void LateUpdate() override { g_log->push_back(id + ":LateUpdate"); }
  void OnDisable() override { g_log->push_back(id + ":OnDisable"); }
  void OnDestroy() override { g_log->push_back(id + ":OnDestroy"); }
};

struct PhaseSystem : EngineSystem {
  void FixedStep(float) override { g_log->push_back("sys:FixedStep"); }
  void AfterFixedStep() override { g_log->push_back("sys:AfterFixedStep"); }
  void PollInput() override { g_log->push_back("sys:PollInput"); }
  void Animate() override { g_log->push_back("sys:Animate"); }
  void Render() override { g_log->push_back("sys:Render"); }
  void EndOfFrame() override { g_log->push_back("sys:EndOfFrame"); }
};
}  // namespace

class LifecycleTest : public CoreTest {
 protected:
  std::vector<std::string> log;
  void SetUp() override {
    CoreTest::SetUp();
    g_log = &log;
  }
  Recorder* Make(const std::string& id) {
    auto* r = GameObject::Create(id)->AddComponent<Recorder>();
    // Awake ran inside AddComponent, before id was set: name it from the object.
    return r;
  }
};

TEST_F(LifecycleTest, OneFrameRunsItsPhasesInOrder) {
  PhaseSystem sys;
  Engine::Get().AddSystem(&sys);
  auto* go = GameObject::Create("r");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  r->id = "r";
  go->SetActive(true);
  // Physics step 0.02 s at 1/60 s frames: the first step falls in the second frame.
  Time::setFixedDeltaTime(1.0f / 60.0f);
  // Uses up Start, so that the measured frame holds only the phases that recur.
  Frames(1);
  // The log comes in as a parameter because the coroutine keeps its parameters in its own frame,
  // while captures would stay in the lambda object.
  auto routineAt = [](std::vector<std::string>* l) -> Routine {
    co_await NextFrame();
    l->push_back("routine:Frame");
    co_await EndOfFrame();
    l->push_back("routine:EndOfFrame");
  };
  r->StartCoroutine(routineAt(&log));
  log.clear();
  // NextFrame resumes in this frame after Update, and the EndOfFrame wait that follows ends in the
  // same frame, after Render.
  Frames(1);
  std::vector<std::string> want = {"r:FixedUpdate", "sys:FixedStep",      "sys:AfterFixedStep", "sys:PollInput",
                                   "r:Update",      "routine:Frame",      "sys:Animate",        "r:LateUpdate",
                                   "sys:Render",    "routine:EndOfFrame", "sys:EndOfFrame"};
  EXPECT_EQ(log, want);
}

TEST_F(LifecycleTest, CreationHooksThenStartBeforeTheFirstUpdate) {
  auto* go = GameObject::Create("x");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  r->id = "x";
  EXPECT_TRUE(log.empty());  // inactive: Awake waits for activation
  go->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"x:Awake", "x:OnEnable"}));
  log.clear();
  Frames(1);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "x:Start");
  EXPECT_EQ(log[1], "x:Update");
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrameAndFinal) {
  auto* go = GameObject::Create("d");
  auto* child = GameObject::Create("child", &go->transform());
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  r->id = "d";
  go->SetActive(true);
  Frames(1);
  Ref<GameObject> ref(go), childRef(child);
  GameObject::Destroy(go);
  EXPECT_TRUE(ref);  // still there until the frame ends
  log.clear();
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);  // children go with their parent
  // Looks only at the last entry: it leaves open which hooks ran earlier in that frame, but
  // nothing may follow OnDestroy.
  EXPECT_EQ(log.back(), "d:OnDestroy");
  log.clear();
  Frames(3);
  EXPECT_TRUE(log.empty());
}

TEST_F(LifecycleTest, SwitchingOffCallsOnDisableAndStopsUpdates) {
  auto* go = GameObject::Create("s");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  r->id = "s";
  go->SetActive(true);
  Frames(1);
  log.clear();
  go->SetActive(false);
  Frames(2);
  // The exact match shows that OnDisable ran once and that the two frames added no update hooks.
  EXPECT_EQ(log, (std::vector<std::string>{"s:OnDisable"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsGameTime) {
  auto* go = GameObject::Create("later");
  Ref<GameObject> ref(go);
  GameObject::Destroy(go, 0.5f);
  // 0.5 s at 1/60 s per frame is 30 frames: alive after 29, gone by 31. The odd frame on each side
  // leaves room for rounding.
  Frames(29);
  EXPECT_TRUE(ref);
  Frames(2);
  EXPECT_FALSE(ref);
}
