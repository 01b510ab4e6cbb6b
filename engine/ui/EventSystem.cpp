/*
 * Holds one slot per pointer and drives it from down through moves to up, calling the handlers
 * found on the hit object or its ancestors. The down fixes the press, click and drag targets;
 * later calls reuse them through checkable handles instead of searching again, except that the up
 * hit-tests once more to decide the click. Slots, drag threshold and the draw list used for
 * hit-testing are shared static state. Each pointer call first ends presses whose object can no
 * longer respond.
 */
#include "engine/ui/EventSystem.h"

#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UILayout.h"

namespace engine {
namespace {

constexpr float kDefaultDragThreshold = 10.0f;
constexpr int kMouseSlots = 3;  // ids -1, -2, -3
constexpr int kSlotCount = kMouseSlots + EventSystem::kMaxTouchPointers;

struct Slot {
  bool down = false;
  bool pressed = false;  // a down handler (or click handler) took the down and has not let go yet
  PointerEventData data;
  Ref<GameObject> press;  // took the down (or, lacking a down handler, the click handler)
  Ref<GameObject> click;  // click handler found at the down
  Ref<GameObject> drag;   // drag handler found at the down
};

struct State {
  std::array<Slot, kSlotCount> slots;
  float dragThreshold = kDefaultDragThreshold;
  std::vector<UIDrawItem> items;
  State() { items.reserve(512); }
};

State& S() {
  static State s;
  return s;
}

Slot* SlotFor(int id) {
  // Mouse ids -1 to -3 map to slots 0 to 2 and touch ids 0 to 15 to slots 3 to 18; ids outside
  // these ranges get null and the callers ignore them.
  int i = id >= 0 ? kMouseSlots + id : -id - 1;
  if (i < 0 || i >= kSlotCount) return nullptr;
  return &S().slots[static_cast<size_t>(i)];
}

bool Live(const Component* c) { return c->isActiveAndEnabled() && !c->isDestroying(); }

template <class H>
bool HasHandler(const GameObject& obj) {
  for (auto& c : obj.components())
    if (dynamic_cast<H*>(c.get()) && Live(c.get())) return true;
  return false;
}

// The first object from start upwards with a live handler of H.
template <class H>
GameObject* FindHandler(GameObject* start) {
  // Starts at the hit object itself, so a label inside a button leads to the button's handler; a
  // null start gives null.
  for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
    if (HasHandler<H>(t->gameObject())) return &t->gameObject();
  return nullptr;
}

// Calls every live handler of H on the target. Indexes rather than iterators: a handler may add
// components to its own object.
template <class H, class Fn>
void Execute(GameObject* target, Fn&& fn) {
  if (!target || target->isDestroying() || !target->activeInHierarchy()) return;
  const auto& comps = target->components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    // Checked again for each component, because an earlier handler in this loop may have disabled
    // or destroyed a later one.
    if (!Live(c)) continue;
    if (auto* h = dynamic_cast<H*>(c)) fn(*h);
  }
}

void Fill(Slot& s, GameObject* hit) {
  s.data.pointerPress = s.press.get();
  s.data.pointerDrag = s.drag.get();
  s.data.pointerCurrentRaycast = hit;
}

void Move(Slot& s, Vec2 position) {
  PointerEventData& e = s.data;
  // Must come before the position is overwritten, since the delta is measured from the previous
  // one.
  e.delta = position - e.position;
  e.position = position;
  if (!s.down || (e.delta.x == 0 && e.delta.y == 0)) return;
  float threshold = S().dragThreshold;
  Vec2 off = position - e.pressPosition;
  // Compares squares to avoid a root: with a threshold of 10, an offset of (6, 8) gives 100
  // against 100 and already counts as past.
  bool pastThreshold = off.x * off.x + off.y * off.y >= threshold * threshold;
  if (!e.dragging && pastThreshold) {
    // The click is lost even when there is no drag handler, and moving back within the threshold
    // does not restore it.
    e.eligibleForClick = false;
    if (GameObject* d = s.drag.get()) {
      e.dragging = true;
      Fill(s, nullptr);
      Execute<IBeginDragHandler>(d, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    }
  }
  // Not an else branch: the move that begins a drag also delivers its first OnDrag.
  if (e.dragging) {
    Fill(s, nullptr);
    Execute<IDragHandler>(s.drag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
  }
}

// Calls every cancel handler on the object that is not being destroyed, active or not: the object
// was hidden or switched off, which is why its press ends.
void Cancel(GameObject* target, PointerEventData& e) {
  if (!target || target->isDestroying()) return;
  const auto& comps = target->components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c->isDestroying()) continue;
    if (auto* h = dynamic_cast<IPointerCancelHandler*>(c)) h->OnPointerCancel(e);
  }
}

bool Lost(const Slot& s) {
  // A pointer stays down after its press is cancelled, so pressed is what stops the same press
  // from being cancelled again on the next pass.
  if (!s.down || !s.pressed) return false;
  GameObject* press = s.press.get();
  if (!press || press->isDestroying() || !press->activeInHierarchy()) return true;
  // Either kind of handler keeps the press alive, matching the down, which accepts a click handler
  // when no down handler exists.
  return !HasHandler<IPointerDownHandler>(*press) && !HasHandler<IPointerClickHandler>(*press);
}

void EndPress(Slot& s) {
  PointerEventData& e = s.data;
  GameObject* press = s.press.get();
  GameObject* drag = s.drag.get();
  // Cleared before the cancel handlers run, so one that calls back into EndLostPresses does not
  // cancel this press again.
  s.pressed = false;
  Fill(s, nullptr);
  Cancel(press, e);
  // An object that is both press and drag target gets a single cancel.
  if (drag && drag != press) Cancel(drag, e);
  e.dragging = false;
  e.eligibleForClick = false;
  e.pointerPress = e.pointerDrag = e.pointerCurrentRaycast = nullptr;
  s.press.reset();
  s.click.reset();
  s.drag.reset();
}

}  // namespace

void EventSystem::EndLostPresses() {
  for (Slot& s : S().slots)
    if (Lost(s)) EndPress(s);
}

int EventSystem::RaycastAll(Vec2 screen, GameObject** out, int capacity) {
  auto& items = S().items;
  UIDrawList::Build(items);
  int n = 0;
  // The list is in draw order, so walking it backwards yields the top-most target first and can
  // stop once capacity is reached.
  for (size_t i = items.size(); i-- > 0 && n < capacity;) {
    const UIDrawItem& it = items[i];
    if (!it.graphic->raycastTarget || !it.group.blocksRaycasts || !it.canvas->raycaster) continue;
    if (!UILayout::Contains(it.rect, it.toScreen, screen)) continue;
    out[n++] = &it.graphic->gameObject();
  }
  return n;
}

GameObject* EventSystem::Raycast(Vec2 screen) {
  GameObject* hit = nullptr;
  return RaycastAll(screen, &hit, 1) ? hit : nullptr;
}

void EventSystem::PointerDown(int pointerId, Vec2 position, PointerButton button) {
  Slot* s = SlotFor(pointerId);
  if (!s) return;
  EndLostPresses();
  // A second down without an up (a lost release): finish the first press where it stands.
  if (s->down) PointerUp(pointerId, s->data.position);
  PointerEventData& e = s->data;
  e = PointerEventData{};
  e.pointerId = pointerId;
  e.button = button;
  e.position = e.pressPosition = position;
  e.eligibleForClick = true;
  s->down = true;

  GameObject* hit = Raycast(position);
  GameObject* press = FindHandler<IPointerDownHandler>(hit);
  GameObject* click = FindHandler<IPointerClickHandler>(hit);
  // The two searches may end on different objects: with a down handler on a child and a click
  // handler on its parent, the child is the press target and the parent the click target.
  s->press = press ? press : click;
  s->click = click;
  s->drag = FindHandler<IDragHandler>(hit);
  s->pressed = s->press.get() != nullptr;
  Fill(*s, hit);
  Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::PointerMove(int pointerId, Vec2 position) {
  Slot* s = SlotFor(pointerId);
  if (!s) return;
  EndLostPresses();
  Move(*s, position);
}

void EventSystem::PointerUp(int pointerId, Vec2 position) {
  Slot* s = SlotFor(pointerId);
  if (!s || !s->down) return;
  EndLostPresses();
  // Has to run while down is still true, because Move sends no drag notifications for a pointer
  // that is up.
  if (position != s->data.position) Move(*s, position);
  PointerEventData& e = s->data;
  e.delta = Vec2(0);
  s->down = false;
  s->pressed = false;

  GameObject* hit = Raycast(position);
  Fill(*s, hit);
  Execute<IPointerUpHandler>(s->press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  // Read after the up handlers, so the handle gives null if one of them destroyed the object.
  GameObject* click = s->click.get();
  // Compares handlers rather than hit graphics: pressing a button's icon and releasing on its
  // label still clicks, while releasing over another button does not.
  if (e.eligibleForClick && click && FindHandler<IPointerClickHandler>(hit) == click) {
    Fill(*s, hit);
    Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  }
  if (e.dragging) {
    Fill(*s, hit);
    Execute<IEndDragHandler>(s->drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
  }
  e.dragging = false;
  e.eligibleForClick = false;
  // These are plain pointers, so they are cleared rather than left to outlive their objects in the
  // slot.
  e.pointerPress = e.pointerDrag = e.pointerCurrentRaycast = nullptr;
  s->press.reset();
  s->click.reset();
  s->drag.reset();
}

bool EventSystem::IsPointerDown(int pointerId) {
  Slot* s = SlotFor(pointerId);
  return s && s->down;
}

bool EventSystem::IsDragging(int pointerId) {
  Slot* s = SlotFor(pointerId);
  return s && s->down && s->data.dragging;
}

GameObject* EventSystem::PressTarget(int pointerId) {
  Slot* s = SlotFor(pointerId);
  return s && s->down ? s->press.get() : nullptr;
}

float EventSystem::dragThreshold() { return S().dragThreshold; }
void EventSystem::setDragThreshold(float pixels) { S().dragThreshold = pixels < 0 ? 0 : pixels; }

void EventSystem::Reset() {
  State& st = S();
  // This also clears down, so a later up from a pointer held across the reset is ignored.
  for (Slot& s : st.slots) s = Slot{};
  st.dragThreshold = kDefaultDragThreshold;
  st.items.clear();
}

}  // namespace engine
