// The engine keeps the active-in-hierarchy flag, the world pose and the per-hook component lists
// instead of working them out each call; these cases change what they depend on and read them back.
#include "CoreFixture.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {
// Lets the components below log without knowing the fixture. SetUp points it at the current test's
// `calls`, which must happen before any frame runs, as the hooks dereference it unchecked.
std::vector<std::string>* g_calls = nullptr;

struct Ticker : Component {
  std::string id;
  void Update() override { g_calls->push_back(id); }
};
struct Idle : Component {};  // overrides no per-frame hook
struct LateOnly : Component {
  std::string id;
  void LateUpdate() override { g_calls->push_back(id + ":late"); }
};

// The world position worked out from the local values alone, up the parent chain.
Vec3 ChainPosition(const Transform& t) {
  // Each ancestor scales, then turns, then moves the point. With no rotation, a local (1, 0, 0)
  // under a parent of scale 2 at (0, 2, 0) comes out at (2, 2, 0).
  Vec3 p = t.localPosition();
  for (const Transform* a = t.parent(); a; a = a->parent())
    p = a->localRotation() * (p * a->localScale()) + a->localPosition();
  return p;
}
}  // namespace

class HierarchyCacheTest : public CoreTest {
 protected:
  std::vector<std::string> calls;
  void SetUp() override {
    CoreTest::SetUp();
    g_calls = &calls;
  }
};

TEST_F(HierarchyCacheTest, ActiveInHierarchyFollowsAncestorsAndReparenting) {
  GameObject* root = GameObject::Create("Root");
  GameObject* mid = GameObject::Create("Mid", &root->transform());
  GameObject* leaf = GameObject::Create("Leaf", &mid->transform());
  GameObject* other = GameObject::Create("Other");
  // Reading the flag before the first change gives a kept value the chance to go stale.
  EXPECT_TRUE(leaf->activeInHierarchy());

  root->SetActive(false);
  EXPECT_FALSE(mid->activeInHierarchy());
  EXPECT_FALSE(leaf->activeInHierarchy());

  leaf->transform().SetParent(&other->transform());  // out from under the switched-off root
  EXPECT_TRUE(leaf->activeInHierarchy());
  // Switched off while its root is off too, so that switching the root on again must not wake it:
  // an object's own flag holds whatever its ancestors do.
  mid->SetActive(false);
  root->SetActive(true);
  EXPECT_TRUE(root->activeInHierarchy());
  EXPECT_FALSE(mid->activeInHierarchy());

  leaf->transform().SetParent(&mid->transform());  // under a switched-off parent
  EXPECT_FALSE(leaf->activeInHierarchy());
  mid->SetActive(true);
  EXPECT_TRUE(leaf->activeInHierarchy());
  leaf->transform().SetParent(nullptr);
  // The leaf is a root by now, and a former parent must no longer reach it.
  other->SetActive(false);
  EXPECT_TRUE(leaf->activeInHierarchy());
}

TEST_F(HierarchyCacheTest, WorldPoseFollowsEveryChangeAboveIt) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B", &a->transform());
  GameObject* c = GameObject::Create("C", &b->transform());
  GameObject* d = GameObject::Create("D");
  Transform& leaf = c->transform();
  leaf.SetLocalPosition({0, 0, 1});
  b->transform().SetLocalPosition({1, 0, 0});
  // Compares the kept pose with one worked out afresh from local values. It runs after every
  // single change, so the pose has just been read when the next change comes, and a missed update
  // shows at the step that caused it.
  auto expectCurrent = [&](const char* step) {
    SCOPED_TRACE(step);
    Vec3 p = leaf.position();
    Vec3 want = ChainPosition(leaf);
    EXPECT_NEAR(p.x, want.x, 1e-5f);
    EXPECT_NEAR(p.y, want.y, 1e-5f);
    EXPECT_NEAR(p.z, want.z, 1e-5f);
    Vec3 fwd = leaf.forward();
    Quat q = leaf.localRotation();
    // Parents multiply from the left, since the child's rotation applies first. Scale can be left
    // out because the test scales evenly on all axes, which does not alter a direction.
    for (const Transform* t = leaf.parent(); t; t = t->parent()) q = t->localRotation() * q;
    Vec3 wantFwd = q * kForward;
    EXPECT_NEAR(fwd.x, wantFwd.x, 1e-5f);
    EXPECT_NEAR(fwd.y, wantFwd.y, 1e-5f);
    EXPECT_NEAR(fwd.z, wantFwd.z, 1e-5f);
  };
  expectCurrent("first read");
  a->transform().SetLocalPosition({0, 2, 0});
  expectCurrent("root moved");
  a->transform().SetLocalEulerAngles({0, 90, 0});
  expectCurrent("root turned");
  b->transform().SetLocalScale({2, 2, 2});
  expectCurrent("middle scaled");
  b->transform().Rotate({30, 0, 0});
  expectCurrent("middle rotated");
  // With false the local values stay and the world pose changes with the new parent; with true,
  // further down, the world pose is meant to stay instead.
  b->transform().SetParent(&d->transform(), false);
  expectCurrent("middle moved under another root");
  d->transform().SetPosition({5, 0, 5});
  expectCurrent("new root moved");
  // expectCurrent shows only that kept and computed poses agree, which they would even if the leaf
  // had jumped. The position from before the move is needed to show that it stayed.
  Vec3 before = leaf.position();
  b->transform().SetParent(nullptr, true);
  expectCurrent("middle made a root, world pose kept");
  EXPECT_NEAR(glm::length(leaf.position() - before), 0.0f, 1e-4f);
}

// Idle and LateOnly objects are created between the tickers to show that components without Update
// leave the order of the others alone. LateOnly is made before "c", yet logs after it, because the
// LateUpdate pass follows the whole Update pass.
TEST_F(HierarchyCacheTest, HookPassesKeepCreationOrderAcrossAddsAndDestroys) {
  auto make = [](const std::string& id) {
    auto* t = GameObject::Create(id)->AddComponent<Ticker>();
    t->id = id;
    return t;
  };
  Ticker* a = make("a");
  GameObject::Create("idle")->AddComponent<Idle>();
  make("b");
  GameObject::Create("late")->AddComponent<LateOnly>()->id = "l";
  make("c");
  Frames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "l:late", "a", "b", "c", "l:late"}));

  calls.clear();
  // Destroying the first ticker while adding a new last one changes both ends of the Update list
  // before the same frame.
  GameObject::Destroy(&a->gameObject());
  make("d");
  Frames(2);  // a still runs in the frame of its destruction, d from its first frame on, after c
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d", "l:late", "b", "c", "d", "l:late"}));
}
