/*
 * Checks when coroutines started on a component begin, pause, resume and stop. Owner carries a log
 * and an update counter, and the shared routines write to that log, so its length shows how far
 * they have got. Tests start a routine, step a known number of frames, then look at the log, a
 * flag or the RoutineHandle. The routine lambdas capture nothing and take pointers as parameters,
 * which live on in the coroutine's frame across waits.
 */
#include "CoreFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

using namespace engine;

namespace {
struct Owner : Component {
  std::vector<std::string> log;
  int updates = 0;
  void Update() override { ++updates; }
};

Routine Steps(Owner* o) {
  o->log.push_back("a");
  co_await NextFrame();
  o->log.push_back("b");
  co_await NextFrame();
  o->log.push_back("c");
}

Routine Inner(Owner* o) {
  o->log.push_back("inner1");
  co_await NextFrame();
  o->log.push_back("inner2");
}

Routine Outer(Owner* o) {
  o->log.push_back("outer1");
  // Inner starts without waiting a frame, and its end resumes Outer in the same frame, so the pair
  // takes one frame in all.
  co_await Inner(o);
  o->log.push_back("outer2");
}
}  // namespace

class RoutineTest : public CoreTest {
 protected:
  Owner* MakeOwner() { return GameObject::Create("owner")->AddComponent<Owner>(); }
};

TEST_F(RoutineTest, StartRunsAtOnceUpToTheFirstWaitThenOneStepPerFrame) {
  Owner* o = MakeOwner();
  RoutineHandle h = o->StartCoroutine(Steps(o));
  EXPECT_EQ(o->log, (std::vector<std::string>{"a"}));
  EXPECT_TRUE(h.running());
  Frames(1);
  EXPECT_EQ(o->log.size(), 2u);
  Frames(1);
  EXPECT_EQ(o->log.size(), 3u);
  EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, NextFrameResumesAfterTheUpdateHooks) {
  Owner* o = MakeOwner();
  Frames(1);  // o has started
  int updatesWhenResumed = -1;
  auto r = [](Owner* o, int* seen) -> Routine {
    co_await NextFrame();
    *seen = o->updates;
  };
  o->StartCoroutine(r(o, &updatesWhenResumed));
  int before = o->updates;
  Frames(1);
  // One more than before means that this frame's Update had already counted; a routine resumed
  // ahead of it would have seen the old value.
  EXPECT_EQ(updatesWhenResumed, before + 1);
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrameAfterDrawing) {
  Owner* o = MakeOwner();
  int frame = -1;
  auto r = [](int* f) -> Routine {
    co_await EndOfFrame();
    *f = Time::frameCount();
  };
  struct Starter : Component {
    std::function<void()> fn;
    void Update() override {
      if (fn) fn();
      // Starts the routine once only; a second start in the next frame would overwrite the
      // recorded frame number.
      fn = nullptr;
    }
  };
  auto* s = o->gameObject().AddComponent<Starter>();
  s->fn = [&] { o->StartCoroutine(r(&frame)); };
  Frames(2);  // Start in frame 1; Update (and the start of the routine) in frame 1 as well
  EXPECT_EQ(frame, 1);
}

TEST_F(RoutineTest, WaitSecondsFollowsScaledGameTime) {
  struct Case {
    float scale;
    int frames;  // 1 s of game time at 1/60 s per frame
  };
  // At scale 0.5 a frame adds 1/120 s of game time, so 1 s takes 120 frames. Checking at one frame
  // less and at the full count pins the wait to the exact frame.
  for (Case c : {Case{1.0f, 60}, Case{0.5f, 120}}) {
    SetUp();
    Time::setTimeScale(c.scale);
    Owner* o = MakeOwner();
    bool done = false;
    auto r = [](bool* d) -> Routine {
      co_await WaitSeconds(1.0f);
      *d = true;
    };
    o->StartCoroutine(r(&done));
    Frames(c.frames - 1);
    EXPECT_FALSE(done) << "scale " << c.scale;
    Frames(1);
    EXPECT_TRUE(done) << "scale " << c.scale;
  }
}

TEST_F(RoutineTest, WaitWhileTestsAtOnceThenOncePerFrame) {
  Owner* o = MakeOwner();
  bool busy = false;
  int calls = 0;
  bool passed = false;
  auto r = [](bool* busy, int* calls, bool* passed) -> Routine {
    co_await WaitWhile([=] {
      ++*calls;
      return *busy;
    });
    *passed = true;
  };
  o->StartCoroutine(r(&busy, &calls, &passed));
  EXPECT_TRUE(passed);  // false at once: no frame is waited
  passed = false;
  busy = true;
  calls = 0;
  o->StartCoroutine(r(&busy, &calls, &passed));
  EXPECT_EQ(calls, 1);
  Frames(3);
  // One call inside StartCoroutine and one in each of three frames: 1 + 3 = 4.
  EXPECT_EQ(calls, 4);
  EXPECT_FALSE(passed);
  busy = false;
  Frames(1);
  EXPECT_TRUE(passed);
}

TEST_F(RoutineTest, WaitForAnotherRoutineAndNestedRoutines) {
  Owner* o = MakeOwner();
  RoutineHandle first = o->StartCoroutine(Steps(o));
  bool after = false;
  auto waiter = [](RoutineHandle h, bool* after) -> Routine {
    co_await WaitFor(h);
    *after = true;
  };
  o->StartCoroutine(waiter(first, &after));
  Frames(2);
  EXPECT_FALSE(first.running());
  // The first routine ended in the second frame. This one gives the waiter time to resume; whether
  // it already had is left open.
  Frames(1);
  EXPECT_TRUE(after);

  o->log.clear();
  RoutineHandle h = o->StartCoroutine(Outer(o));
  EXPECT_EQ(o->log, (std::vector<std::string>{"outer1", "inner1"}));
  Frames(1);
  EXPECT_EQ(o->log, (std::vector<std::string>{"outer1", "inner1", "inner2", "outer2"}));
  EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, StopStopAllAndStartAgainResumesWhereItStood) {
  Owner* o = MakeOwner();
  // Kept in a variable because it is started twice and has to carry its position from one start to
  // the next.
  Routine r = Steps(o);
  RoutineHandle h = o->StartCoroutine(r);
  o->StopCoroutine(h);
  Frames(3);
  EXPECT_EQ(o->log, (std::vector<std::string>{"a"}));
  o->StopCoroutine(h);   // not running: nothing happens
  o->StartCoroutine(r);  // continues after the wait where it stood
  // The interrupted wait is not repeated: "b" is logged inside StartCoroutine, before another
  // frame runs.
  EXPECT_EQ(o->log, (std::vector<std::string>{"a", "b"}));
  Frames(1);
  EXPECT_EQ(o->log.back(), "c");

  o->log.clear();
  o->StartCoroutine(Steps(o));
  o->StartCoroutine(Steps(o));
  o->StopAllCoroutines();
  Frames(3);
  EXPECT_EQ(o->log, (std::vector<std::string>{"a", "a"}));
}

TEST_F(RoutineTest, RoutinesStopWhenTheOwnerIsDestroyedOrSwitchedOff) {
  Owner* o = MakeOwner();
  RoutineHandle h = o->StartCoroutine(Steps(o));
  o->gameObject().SetActive(false);
  EXPECT_FALSE(h.running());
  o->gameObject().SetActive(true);
  Frames(2);
  // Switching the object on again does not revive the routine, so "a" stays the only entry.
  EXPECT_EQ(o->log.size(), 1u);

  int ticks = 0;
  auto forever = [](int* t) -> Routine {
    for (;;) {
      ++*t;
      co_await NextFrame();
    }
  };
  Owner* o2 = MakeOwner();
  // The first tick happens here, before any frame.
  o2->StartCoroutine(forever(&ticks));
  GameObject::Destroy(&o2->gameObject());
  Frames(3);
  EXPECT_EQ(ticks, 2);  // the frame of the destruction still runs it once; then never again
  // Counts the routines of the whole engine, so it also shows that the one stopped by SetActive
  // above was not left behind.
  EXPECT_EQ(Engine::Get().runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, NoRoutineStartsOnASwitchedOffObject) {
  Owner* o = MakeOwner();
  o->gameObject().SetActive(false);
  RoutineHandle h = o->StartCoroutine(Steps(o));
  EXPECT_FALSE(h.running());
  // Not even the part before the first wait has run.
  EXPECT_TRUE(o->log.empty());
}
