/*
 * Feeds scripted events and hand-built SDL events to the input layer, then checks both the state
 * read from Input and the notifications that reach the UI. The fixture builds a 540 by 960 screen
 * with one stretched Area, which turns each notification into a line of text. Events only queue up
 * in InputSystem until a frame's input pass applies them, so tests queue first, call Frame and
 * then check. The pressed and released flags tell of the latest frame alone, while the log grows
 * until a test clears it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Records the pointer notifications of a full-screen touch area.
class Area : public Component,
             public IPointerDownHandler,
             public IPointerUpHandler,
             public IPointerClickHandler,
             public IBeginDragHandler,
             public IDragHandler,
             public IEndDragHandler {
 public:
  // Must be set before the first notification, as Note writes through it without a check.
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(PointerEventData& e) override { Note("down", e); }
  void OnPointerUp(PointerEventData& e) override { Note("up", e); }
  void OnPointerClick(PointerEventData& e) override { Note("click", e); }
  void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
  void OnDrag(PointerEventData& e) override { Note("drag", e); }
  void OnEndDrag(PointerEventData& e) override { Note("end", e); }

 private:
  // Gives lines such as "down -1 @50,900". The id is -1 for the mouse and the slot number for a
  // touch. The casts cut off fractions, so a touch at 269.5, 479.5 reads "@269,479".
  void Note(const char* what, const PointerEventData& e) {
    log->push_back(std::string(what) + " " + std::to_string(e.pointerId) + " @" + std::to_string(int(e.position.x)) +
                   "," + std::to_string(int(e.position.y)));
  }
};

// Takes SDL's window pixels, with y counted from the top. The last parameter lets a test pose as
// the mouse that SDL emulates from touches.
SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}
// Takes fractions of the window, as SDL reports touches, and not pixels as the mouse builders do.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event Key(SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

}  // namespace

class InputTest : public test_support::EngineTest {
 protected:
  std::vector<std::string> log;
  void SetUp() override {
    EngineTest::SetUp();
    // The expected positions follow from this size: mouse row 59 becomes 959 - 59 = 900, and a
    // touch at 0.5, 0.5 becomes 0.5 * 539 = 269.5 and 0.5 * 959 = 479.5.
    Screen::SetSize(540, 960);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* area = GameObject::Create("Area", &canvas->transform());
    area->AddComponent<RectTransform>()->SetStretch();
    area->AddComponent<Image>();
    area->AddComponent<Area>()->log = &log;
  }
  void Frame() { Engine::Get().StepFrames(1); }
  // The primary pointer's state after a frame, as one line.
  static std::string State() {
    // A flag that is off leaves no word, so a bare "30,40" also says that nothing is held, pressed
    // or released.
    Vec2 p = Input::pointerPosition();
    return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + (Input::pointerHeld() ? " held" : "") +
           (Input::pointerPressed() ? " pressed" : "") + (Input::pointerReleased() ? " released" : "");
  }
};

TEST_F(InputTest, ScriptedPressesAndSdlMouseEventsTakeOnePath) {
  // The same gesture twice: press at (50, 900) in screen pixels, drag to (80, 900), release.
  // SDL counts rows from the top: row 59 of 960 is pixel row 900 from the bottom.
  using Step = std::function<void()>;
  std::vector<Step> scripted = {[] { InputSystem::QueuePress(50, 900); }, [] { InputSystem::QueueMove(80, 900); },
                                [] { InputSystem::QueueRelease(80, 900); }};
  std::vector<Step> sdl = {[] { InputSystem::Feed(MouseButton(true, 50, 59)); },
                           [] { InputSystem::Feed(MouseMotion(80, 59)); },
                           [] { InputSystem::Feed(MouseButton(false, 80, 59)); }};
  std::vector<std::string> seen[2];
  for (int run = 0; run < 2; ++run) {
    // One frame per step, so that press, move and release each show a state of their own.
    for (auto& step : run == 0 ? scripted : sdl) {
      step();
      Frame();
      seen[run].push_back(State());
    }
    // Adds the notifications after the three state lines, so one comparison covers both. The log
    // is then emptied, or the second run would contain the first run's lines too.
    seen[run].insert(seen[run].end(), log.begin(), log.end());
    log.clear();
  }
  EXPECT_EQ(seen[0], seen[1]);
  // The move of 30 pixels turns the press into a drag, so the release brings "up" and "end" but no
  // "click".
  EXPECT_EQ(seen[0],
            (std::vector<std::string>{"50,900 held pressed", "80,900 held", "80,900 released", "down -1 @50,900",
                                      "begin -1 @80,900", "drag -1 @80,900", "up -1 @80,900", "end -1 @80,900"}));
}

TEST_F(InputTest, EventsWaitForTheNextInputPassAndFlagsLastOneFrame) {
  InputSystem::QueuePress(100, 100);
  InputSystem::QueueRelease(100, 100);
  EXPECT_EQ(InputSystem::queuedCount(), 2);
  EXPECT_FALSE(Input::pointerPressed());  // nothing happens before the frame's input pass
  Frame();
  EXPECT_EQ(State(), "100,100 pressed released");  // a tap within one frame shows both, not held
  EXPECT_EQ(log, (std::vector<std::string>{"down -1 @100,100", "up -1 @100,100", "click -1 @100,100"}));
  Frame();
  EXPECT_EQ(State(), "100,100");

  InputSystem::QueueRelease(10, 10);  // a release with no press is nothing
  Frame();
  EXPECT_EQ(State(), "100,100");
  InputSystem::QueueMove(30, 40);  // a mouse moving with no button held still moves the pointer
  Frame();
  EXPECT_EQ(State(), "30,40");
  // (30, 40) minus (100, 100). Had the stray release moved the pointer to (10, 10), the delta
  // would be (20, 30).
  EXPECT_EQ(Input::pointerDelta(), Vec2(-70, -60));
  // Still the three lines of the tap: neither the stray release nor the move without a button
  // added one.
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(InputTest, TheRightButtonIsTheSecondaryButtonAndNotAPointer) {
  InputSystem::Feed(MouseButton(true, 10, 10, SDL_BUTTON_RIGHT));
  Frame();
  EXPECT_TRUE(Input::secondaryPressed());
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::secondaryHeld());
  EXPECT_FALSE(Input::pointerHeld());
  InputSystem::Feed(MouseButton(false, 10, 10, SDL_BUTTON_RIGHT));
  Frame();
  EXPECT_TRUE(Input::secondaryReleased());
  EXPECT_FALSE(Input::secondaryHeld());
  // The scripted press needs no position and sets the same flag as the SDL event.
  InputSystem::QueueSecondaryPress();
  Frame();
  EXPECT_TRUE(Input::secondaryPressed());
  EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, KeysArePressedForOneFrameByName) {
  InputSystem::Feed(Key(SDLK_F12));
  InputSystem::Feed(Key(SDLK_F12, true));  // a repeat is not a press
  InputSystem::QueueKey("space");
  Frame();
  EXPECT_TRUE(Input::GetKeyDown("F12"));
  EXPECT_TRUE(Input::GetKeyDown("f12"));
  EXPECT_TRUE(Input::GetKeyDown("Space"));
  EXPECT_FALSE(Input::GetKeyDown("Escape"));
  // Three events make two presses, as the repeat does not count. F12 comes first because it was
  // queued first.
  EXPECT_EQ(Input::keysPressedCount(), 2);
  EXPECT_EQ(Input::KeyPressed(0), "F12");
  Frame();
  EXPECT_FALSE(Input::GetKeyDown("F12"));
  InputSystem::QueueKey(std::string(100, 'x'));  // an overlong name is cut, not overrun
  Frame();
  // Holds while kKeyNameSize is at most 101; with a larger one all 100 characters would fit.
  EXPECT_EQ(Input::KeyPressed(0).size(), size_t(RawInputEvent::kKeyNameSize - 1));
}

TEST_F(InputTest, TouchesHaveSlotsAndTheFirstOneIsThePrimaryPointer) {
  // SDL's touch positions run 0..1 from the top-left corner.
  InputSystem::Feed(Finger(SDL_FINGERDOWN, 7001, 0.5f, 0.5f));
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  // This is the engine's own slot number, counted from 0, and not SDL's 7001.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_NEAR(Input::GetTouch(0).position.x, 269.5f, 1e-3f);
  EXPECT_NEAR(Input::GetTouch(0).position.y, 479.5f, 1e-3f);
  EXPECT_TRUE(Input::pointerPressed());

  InputSystem::Feed(Finger(SDL_FINGERDOWN, 7002, 0, 1));  // lower-left corner
  InputSystem::Feed(Finger(SDL_FINGERMOTION, 7002, 0.1f, 1));
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);  // moved in the frame it began: still Began
  EXPECT_NEAR(Input::pointerPosition().x, 269.5f, 1e-3f);  // the second finger does not move the primary

  InputSystem::Feed(Finger(SDL_FINGERUP, 7001, 0.5f, 0.5f));
  Frame();
  EXPECT_TRUE(Input::pointerReleased());
  EXPECT_FALSE(Input::pointerHeld());  // the other finger does not take over
  // An ended touch stays in the list for the frame in which it ends, so the count falls to 1 only
  // after the next frame.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  InputSystem::Feed(Finger(SDL_FINGERDOWN, 7003, 1, 0));  // takes the free id 0
  Frame();
  // Index and id are separate: the new touch comes second in the list but takes the id that 7001
  // gave up.
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
  EXPECT_FALSE(Input::pointerPressed());  // another finger was still down
  // 0.1 * 539 is 53.9, cut to 53. The first finger never moved, so its "up" is followed by a
  // "click"; the second is still down and has no "up".
  EXPECT_EQ(log, (std::vector<std::string>{"down 0 @269,479", "down 1 @0,0", "begin 1 @53,0", "drag 1 @53,0",
                                           "up 0 @269,479", "click 0 @269,479", "down 0 @539,959"}));
}

TEST_F(InputTest, SdlsEmulatedEventsDoNotCountTwice) {
  // SDL can report a touch as a mouse event too, and a mouse press as a touch, marked by these
  // special ids. Feed refuses them before they reach the queue, otherwise one tap would press
  // twice.
  InputSystem::Feed(MouseButton(true, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  InputSystem::Feed(MouseMotion(20, 10, SDL_TOUCH_MOUSEID));
  InputSystem::Feed(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
  EXPECT_EQ(InputSystem::queuedCount(), 0);
  Frame();
  EXPECT_FALSE(Input::pointerPressed());
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, AFullQueueMergesMovesAndDropsTheRest) {
  InputSystem::QueuePress(0, 0);
  // The press takes one place and moves fill the rest. From then on a new move replaces the
  // waiting one, so none counts as dropped and the last, at 2 * kQueueCapacity - 1, wins.
  for (int i = 0; i < 2 * InputSystem::kQueueCapacity; ++i) InputSystem::QueueMove(float(i), 5);
  EXPECT_EQ(InputSystem::queuedCount(), InputSystem::kQueueCapacity);
  EXPECT_EQ(InputSystem::droppedCount(), 0);
  InputSystem::QueueRelease(3, 3);  // no room: dropped and counted
  EXPECT_EQ(InputSystem::droppedCount(), 1);
  Frame();
  EXPECT_EQ(Input::pointerPosition(), Vec2(2 * InputSystem::kQueueCapacity - 1, 5));  // the latest move won
  // The press survived the merging, and as the release was dropped the pointer stays held.
  EXPECT_TRUE(Input::pointerHeld());
  EXPECT_EQ(InputSystem::queuedCount(), 0);
}

TEST_F(InputTest, InputQueuedByAHandlerWaitsForTheNextFrame) {
  struct Requeue : Component, IPointerDownHandler {
    // Runs during the input pass, so the release joins the queue while it is being worked through.
    // Taken at once, it would end the press within the same frame.
    void OnPointerDown(PointerEventData&) override { InputSystem::QueueRelease(1, 1); }
  };
  GameObject::Find("Area")->AddComponent<Requeue>();
  InputSystem::QueuePress(1, 1);
  Frame();
  EXPECT_TRUE(Input::pointerHeld());
  Frame();
  EXPECT_TRUE(Input::pointerReleased());
}
