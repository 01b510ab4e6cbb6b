/*
 * Pins down how Event delivers: handlers run in the order they were added, duplicates included, a
 * raise keeps to the list it began with, and each handler gets its own copy of the payload. A
 * handler is either an object with a member function, the pair by which Remove finds it, or a
 * callable added with an owner and a number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

using engine::Event;

namespace {
struct Payload {
  int value = 0;
};
struct Listener {
  std::vector<std::string>* log;
  std::string id;
  // Needed only by RemoveSelf, which dereferences it without a check; the other listeners leave it
  // null.
  Event<Payload>* ev = nullptr;
  void OnPayload(Payload p) {
    log->push_back(id + std::to_string(p.value));
    p.value = 99;  // a handler's copy is its own
  }
  void RemoveSelf(Payload p) {
    log->push_back(id);
    ev->Remove(this, &Listener::RemoveSelf);
  }
};
}  // namespace

TEST(EventTest, OrderDuplicatesAndRemovalOfTheLastOccurrence) {
  std::vector<std::string> log;
  Event<Payload> ev;
  Listener a{&log, "a"}, b{&log, "b"};
  ev.Add(&a, &Listener::OnPayload);
  ev.Add(&b, &Listener::OnPayload);
  ev.Add(&a, &Listener::OnPayload);
  ev.Invoke(Payload{1});
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1"}));
  log.clear();
  // Takes a, b, a to a, b. Removing the first occurrence instead would leave b, a and log "b2"
  // before "a2".
  ev.Remove(&a, &Listener::OnPayload);  // the one added last
  ev.Invoke(Payload{2});
  EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"}));
  Listener never{&log, "n"};
  ev.Remove(&never, &Listener::OnPayload);  // not there: nothing
  EXPECT_EQ(ev.count(), 2u);
}

TEST(EventTest, ARaiseUsesTheListAsItStoodWhenItBegan) {
  std::vector<std::string> log;
  Event<Payload> ev;
  Listener self{&log, "self", &ev}, other{&log, "other"};
  ev.Add(&self, &Listener::RemoveSelf);
  ev.Add(&other, &Listener::OnPayload);
  // A handler added during the raise joins from the next raise on.
  ev.Add(nullptr, 1, [&](Payload) { ev.Add(nullptr, 2, [&](Payload) { log.push_back("late"); }); });
  ev.Invoke(Payload{5});
  EXPECT_EQ(log, (std::vector<std::string>{"self", "other5"}));
  log.clear();
  // This raise adds a second "late" handler, which again has to wait for the next raise, so "late"
  // is logged once, not twice.
  ev.Invoke(Payload{6});
  EXPECT_EQ(log, (std::vector<std::string>{"other6", "late"}));
}

TEST(EventTest, EachHandlerGetsItsOwnCopyAndRaisesMayNest) {
  Event<Payload> ev;
  Event<int> inner;
  std::vector<int> seen;
  ev.Add(nullptr, 1, [&](Payload p) {
    seen.push_back(p.value);
    p.value = 100;
    // The nested raise finishes before the outer one goes on, so 7 lands between the two 3s.
    inner.Invoke(7);
  });
  ev.Add(nullptr, 2, [&](Payload p) { seen.push_back(p.value); });
  inner.Add(nullptr, 3, [&](int v) { seen.push_back(v); });
  Payload p{3};
  ev.Invoke(p);
  EXPECT_EQ(seen, (std::vector<int>{3, 7, 3}));
  EXPECT_EQ(p.value, 3);
  Event<> empty;
  empty.Invoke();  // nothing to call
}
