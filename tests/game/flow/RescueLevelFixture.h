#pragma once
// A roof or train level as the application opens it from a store whose "last_scene" names it: the
// shipped scene and layout on the game's engine layers, with every bus raise noted with its frame.
// Also the checks both rescue layouts share: where an actor stands, how it walks, what the
// marksman sees of it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "game/actors/Enemy.h"
#include "game/actors/Prisoner.h"
#include "game/flow/EnvSpawner.h"
#include "game/flow/LevelGround.h"

class RescueLevelTest : public FlowTest {
 protected:
  struct Note {
    int frame;
    std::string what;  // "name payload"
  };
  std::vector<Note> seen;
  engine::GameObject* layout = nullptr;
  int firstFrame = -1;  // the level's first frame (its controller's first-frame step)

  void SetUp() override {
    engine::Prefs::Close();
    Boot(FARSHOT_CONTENT_DIR, true);  // a clean engine: caches and render settings start afresh
    farshot::EventManager::SetTrace([this](std::string_view name, const std::string& payload) {
      seen.push_back(
          {engine::Time::frameCount(), payload.empty() ? std::string(name) : std::string(name) + " " + payload});
    });
  }
  void TearDown() override {
    farshot::EventManager::SetTrace(nullptr);
    FlowTest::TearDown();
  }

  // Switches the scene's result screen off: its slow motion at the first result would stretch the
  // frames that a test of the mode's own timing counts (the result screen has tests of its own).
  void WithoutResultScreen() {
    if (engine::GameObject* r = engine::GameObject::Find("ResultCanvas")) r->SetActive(false);
  }

  // Opens the application on the stored scene and plays its first frame.
  void Open(farshot::SceneIndex scene, const std::string& layoutName) {
    engine::Prefs::SetInt(farshot::GameManager::Constants::last_scene, static_cast<int>(scene));
    StartApplication();
    ASSERT_EQ(loads, (std::vector<int>{0, 1, static_cast<int>(scene)}));
    for (int i = 0; i < 3 && firstFrame < 0; ++i) {
      Frames(1);
      firstFrame = FrameOf("onSniperCamera", -1);
    }
    ASSERT_GE(firstFrame, 0) << "the controller's first frame";
    layout = engine::GameObject::Find(layoutName);
    ASSERT_NE(layout, nullptr);
  }

  void Frames(int n) { engine::Engine::Get().StepFrames(n); }
  // Steps frames until the level's own clock reads `frames` frames after its first frame.
  void ToFrame(int frames) { Frames(firstFrame + frames - engine::Time::frameCount()); }
  template <class Fn>
  bool RunUntil(Fn&& done, float maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60.0f); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  // The frame of the first note that starts with `what`, or `none`.
  int FrameOf(std::string_view what, int none = -1) const {
    for (const Note& n : seen)
      if (n.what.rfind(what, 0) == 0) return n.frame;
    return none;
  }
  std::vector<std::string> Only(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const Note& n : seen)
      if (n.what.rfind(prefix, 0) == 0) out.push_back(n.what);
    return out;
  }

  template <class T>
  std::vector<T*> All() const {
    std::vector<T*> out;
    layout->GetComponentsInChildren(out);
    return out;
  }
  std::vector<farshot::Enemy*> Living() const {
    std::vector<farshot::Enemy*> out;
    for (farshot::Enemy* e : All<farshot::Enemy>())
      if (!e->isDeath) out.push_back(e);
    return out;
  }
  farshot::Prisoner& ThePrisoner() const {
    std::vector<farshot::Prisoner*> p = All<farshot::Prisoner>();
    EXPECT_EQ(p.size(), 1u);
    return *p.at(0);
  }
  engine::Transform& At(const char* path) const {
    engine::Transform* t = layout->transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return *t;
  }
  static engine::NavMesh& Mesh() { return *engine::NavSystem::Get()->mesh(); }
  static float DistanceXZ(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

  // An actor's spot: a 1 m column up to 2 m free of standing obstacles, on the layout's mesh.
  void ExpectStandsFreeOnTheMesh(engine::Vec3 p, const std::string& what) {
    SCOPED_TRACE(what);
    std::vector<engine::Collider*> found;
    for (float y : {0.5f, 1.0f, 1.5f}) {
      engine::Physics::OverlapSphere({p.x, y, p.z}, 0.5f, found, engine::LayerNames::GetMask({"Obstacle"}));
      std::erase_if(found,
                    [](engine::Collider* c) { return c->gameObject().GetComponentInParent<engine::Rigidbody>(); });
      EXPECT_TRUE(found.empty()) << found.front()->gameObject().name() << " stands there";
    }
    engine::NavHit onMesh;
    ASSERT_TRUE(Mesh().SamplePosition(p, 0.4f, onMesh));
    EXPECT_LT(onMesh.position.y, 0.3f) << "the street or the track bed, not a roof";
  }
  void ExpectWalkable(engine::Vec3 from, engine::Vec3 to, const std::string& what) {
    engine::NavPath path;
    ASSERT_TRUE(Mesh().FindPath(from, to, path)) << what;
    EXPECT_EQ(path.status, engine::NavPathStatus::Complete) << what;
  }
  // The marksman's eye (the camera) has a clear shot at the character's head and the middle of its
  // figure: the first thing the aim ray meets on the way is that character.
  void ExpectInSight(const farshot::Agent& a) {
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    const engine::Vec3 eye = cam->transform().position();
    const uint32_t mask = ~engine::LayerNames::GetMask({"shootCollider"});
    const engine::Vec3 middle = a.transform().position() + engine::Vec3(0, 1.1f, 0);
    for (engine::Vec3 p : {middle, a.head() ? a.head()->transform().position() : middle}) {
      engine::RaycastHit hit;
      ASSERT_TRUE(engine::Physics::Raycast(eye, p - eye, hit, 300, mask)) << a.name();
      EXPECT_EQ(hit.collider->gameObject().GetComponentInParent<farshot::Agent>(), &a)
          << a.name() << " is hidden by " << hit.collider->gameObject().name();
    }
  }
};
