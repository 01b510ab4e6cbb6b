/*
 * Pins down how the event bus subscribes, raises, traces and names its events. Handlers write to a
 * local log that shows who ran and in what order, while the fixture's trace fills raised with each
 * event's name and payload. The events are static, so subscriptions outlive the objects that made
 * them: private ones have to be removed by the test, and the fixture's TearDown fails if any
 * handler is left. Later tests go through the catalogue returned by Events() and the raise by name
 * that relies on it.
 */
#include "BusFixture.h"

using farshot::AttackDef;
using farshot::EventManager;
using farshot::SceneIndex;

namespace {
// The id in front of each entry lets several listeners share one log: "a2" means listener a
// received 2, and "a+" that it received true. The log is borrowed and must outlive the listener.
struct Listener {
  std::vector<std::string>* log;
  std::string id;
  void onAim(bool state) { log->push_back(id + (state ? "+" : "-")); }
  void onEnemyCount(int count) { log->push_back(id + std::to_string(count)); }
};
}  // namespace

TEST_F(BusTest, TheBusObjectEmptiesEveryPublicEventAndKeepsThePrivateOnes) {
  std::vector<std::string> log;
  Listener a{&log, "a"};
  engine::GameObject* bus = engine::GameObject::Create("EventManager");
  // This component ties the public subscriptions to a scene object: when the object goes, they are
  // emptied. Private events and their handlers are left alone.
  bus->AddComponent<EventManager>();
  EventManager::onAim.Add(&a, &Listener::onAim);
  EventManager::onAttack.Add(this, 1, [](AttackDef) {});
  EventManager::onActionText.Add(this, 1, [](std::string) {});
  EventManager::onKillCam.Add(this, 1, [](engine::Transform*) {});
  EventManager::onCoinChanged.Add(this, 1, [](int, int) {});
  EventManager::onCoinPick.Add(this, 1, [](engine::Vec3) {});
  EventManager::onEnemyCount.Subscribe(&a, &Listener::onEnemyCount);
  EventManager::onHeadshotBulletTimeBegin.Subscribe(this, 1, [](farshot::Bullet*, farshot::AimInfo) {});
  EventManager::LastLevelCompletedInfo = {true, true};

  engine::GameObject::Destroy(bus);
  EXPECT_EQ(EventManager::onAim.count(), 1u);  // destruction waits for the end of the frame
  Frames(1);

  // The whole catalogue is checked, not just the events subscribed above, so a public event left
  // out of the clearing shows up as soon as a test leaves a handler on it.
  for (const auto& e : EventManager::Events()) {
    if (e.isPublic) {
      EXPECT_EQ(EventManager::HandlerCount(e.name), 0u) << e.name;
    }
  }
  EXPECT_FALSE(EventManager::LastLevelCompletedInfo.isSuccess);
  EXPECT_FALSE(EventManager::LastLevelCompletedInfo.isProgressive);
  EXPECT_EQ(EventManager::onEnemyCount.count(), 1u);
  EXPECT_EQ(EventManager::onHeadshotBulletTimeBegin.count(), 1u);
  // A count of 1 alone would not prove that the handler still works, so the surviving one is
  // raised and must log "a3".
  EventManager::Fire_onEnemyCount(3);
  EXPECT_EQ(log, std::vector<std::string>{"a3"});

  EventManager::onEnemyCount.Unsubscribe(&a, &Listener::onEnemyCount);
  EventManager::onHeadshotBulletTimeBegin.UnsubscribeAll(this);
}

TEST_F(BusTest, OrderDuplicatesAndRemovalOfTheOccurrenceAddedLast) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  EventManager::onEnemyCount.Subscribe(&a, &Listener::onEnemyCount);
  EventManager::onEnemyCount.Subscribe(&b, &Listener::onEnemyCount);
  EventManager::onEnemyCount.Subscribe(&a, &Listener::onEnemyCount);
  EventManager::Fire_onEnemyCount(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2", "a2"}));

  log.clear();
  // Listener a is in the list twice, as a, b, a. Taking out the occurrence added last leaves a, b;
  // taking out the first would leave b, a, which the next raise would log as "b1", "a1".
  EventManager::onEnemyCount.Unsubscribe(&a, &Listener::onEnemyCount);
  Listener never{&log, "n"};
  EventManager::onEnemyCount.Unsubscribe(&never, &Listener::onEnemyCount);  // not there: nothing
  EventManager::Fire_onEnemyCount(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));

  // One call removes every subscription of that owner, however many there are. TearDown would
  // otherwise find these handlers still on a private event.
  EventManager::onEnemyCount.UnsubscribeAll(&a);
  EventManager::onEnemyCount.UnsubscribeAll(&b);
}

TEST_F(BusTest, AHandlerThatRemovesItselfDuringARaiseStillLetsEveryHandlerOfThatRaiseRun) {
  std::vector<std::string> log;
  // The number is a key that tells apart several handlers of one owner, so Remove(this, 1) takes
  // off this handler and leaves 2 and 3 in place.
  EventManager::onAim.Add(this, 1, [&](bool) {
    log.push_back("self");
    EventManager::onAim.Remove(this, 1);
    EventManager::onAim.Add(this, 4, [&](bool) { log.push_back("late"); });  // from the next raise on
  });
  EventManager::onAim.Add(this, 2, [&](bool) { log.push_back("second"); });
  EventManager::onAim.Add(this, 3, [&](bool) { log.push_back("third"); });
  // A raise runs the handlers that were present when it began. Removing handler 1 must not make it
  // skip the second, and handler 4, added meanwhile, must wait for the next raise.
  EventManager::Fire_onAim(true);
  EXPECT_EQ(log, (std::vector<std::string>{"self", "second", "third"}));
  log.clear();
  EventManager::Fire_onAim(false);
  // Handler 4 was added after 2 and 3, so it runs last and does not take the place of the removed
  // one.
  EXPECT_EQ(log, (std::vector<std::string>{"second", "third", "late"}));
}

TEST_F(BusTest, EveryHandlerGetsItsOwnCopyOfARecord) {
  engine::GameObject* guard = engine::GameObject::Create("Guard");
  auto* target = guard->AddComponent<DummyTarget>();
  AttackDef attack;
  attack.damage = 5;
  attack.aimInfo.target = target;
  attack.aimInfo.damagePos = {1, 2, 3};

  // The attacker's sequence: the target may change the record before it is broadcast.
  attack.aimInfo.target->GetDamage(attack);
  std::vector<float> seen;
  // The first handler spoils its record on purpose. If records were passed on by reference, the
  // second handler would see 99 and an empty target, and the sender's attack would change too.
  EventManager::onAttack.Add(this, 1, [&](AttackDef a) {
    seen.push_back(a.damage);
    a.damage = 99;
    a.aimInfo.damagePos = {0, 0, 0};
    a.aimInfo.target = nullptr;
  });
  EventManager::onAttack.Add(this, 2, [&](AttackDef a) {
    seen.push_back(a.damage);
    EXPECT_EQ(a.aimInfo.damagePos, engine::Vec3(1, 2, 3));
    EXPECT_TRUE(a.aimInfo.target == target);
  });
  EventManager::Fire_onAttack(attack);
  EXPECT_EQ(seen, (std::vector<float>{10, 10}));
  EXPECT_EQ(attack.damage, 10);
  EXPECT_EQ(attack.aimInfo.damagePos, engine::Vec3(1, 2, 3));
}

TEST_F(BusTest, HandlersMayRaiseFurtherEventsBeforeTheFirstRaiseReturns) {
  // The raid's chain: the last enemy's death ends the level, which advances the layout counter.
  std::vector<std::string> log;
  EventManager::onEnemyCount.Subscribe(this, 1, [&](int count) {
    log.push_back("count");
    if (count == 0) EventManager::Fire_onLevelCompleted(true);
    log.push_back("count done");
  });
  EventManager::onLevelCompleted.Add(this, 1, [&](bool won) {
    log.push_back("completed");
    if (won) EventManager::Fire_increaseEnvironmenLevel();
  });
  EventManager::increaseEnvironmenLevel.Subscribe(this, 1, [&] { log.push_back("environment"); });
  EventManager::onEnemyCount.Subscribe(this, 2, [&](int) { log.push_back("second count"); });

  // Nested raises run to their end before the outer one moves on. Everything set off by the first
  // count handler is therefore logged before its "count done", and the second count handler comes
  // last.
  EventManager::Fire_onEnemyCount(0);
  EXPECT_EQ(log, (std::vector<std::string>{"count", "completed", "environment", "count done", "second count"}));
  // The trace notes a raise as it begins, so the outer event comes before the ones raised inside
  // it.
  EXPECT_EQ(raised, (std::vector<std::string>{"onEnemyCount 0", "onLevelCompleted true", "increaseEnvironmenLevel"}));

  EventManager::onEnemyCount.UnsubscribeAll(this);
  EventManager::increaseEnvironmenLevel.UnsubscribeAll(this);
}

TEST_F(BusTest, ARecordNeverReachesATargetThatIsGone) {
  engine::GameObject* guard = engine::GameObject::Create("Guard");
  farshot::AimInfo kept;
  kept.target = guard->AddComponent<DummyTarget>();
  ASSERT_TRUE(kept.target);
  AttackDef attack;
  // The record takes its own copy of the target reference before the guard is destroyed, so the
  // checks below cover copies made earlier as well as the first one.
  attack.aimInfo = kept;
  EventManager::Fire_onAttack(attack);
  engine::GameObject::Destroy(guard);
  // Destruction takes effect at the end of the frame, so the reference becomes empty only after
  // this step.
  Frames(1);
  EXPECT_FALSE(kept.target);
  EXPECT_EQ(kept.target.get(), nullptr);
  EXPECT_EQ(kept.target.component(), nullptr);
  EXPECT_FALSE(attack.aimInfo.target);  // every copy alike
  // A record whose target is gone can still be raised. It carries an empty target, which the trace
  // writes as "none".
  EventManager::Fire_onAttack(attack);
  EXPECT_EQ(raised, (std::vector<std::string>{"onAttack Guard", "onAttack none"}));
}

TEST_F(BusTest, TheTraceSeesEveryRaiseWithItsPayloadAsText) {
  engine::GameObject* exit = engine::GameObject::Create("EscapePoint");
  engine::GameObject* guard = engine::GameObject::Create("Guard");
  AttackDef attack;
  attack.aimInfo.target = guard->AddComponent<DummyTarget>();
  // Only onAim gets a handler, and it stays in the trace like the events that have none.
  EventManager::onAim.Add(this, 1, [](bool) {});  // with or without handlers alike

  EventManager::Fire_onGameStart();
  EventManager::Fire_onAim(true);
  EventManager::Fire_onTargetActive(false);
  EventManager::Fire_onTimerTick(42);
  EventManager::Fire_onSniperCamera(0.3f);
  EventManager::Fire_doSlowMotion(1.5f);
  EventManager::Fire_onCameraShake(1.0f);
  EventManager::Fire_onActionText("SAVE THE PRISIONER");
  EventManager::Fire_loadLevel(SceneIndex::Game_Roof);
  EventManager::Fire_onCoinChanged(5, 105);
  EventManager::Fire_onCoinPick({12, 340.5f, 0});
  EventManager::Fire_onEnemyEscape(&exit->transform());
  EventManager::Fire_onDamageIndıcatorActive(nullptr);
  EventManager::Fire_OnScreenIndicatorActive(guard);
  EventManager::Fire_onAttack(attack);
  EventManager::Fire_onAttack(AttackDef{});

  // Numbers are written in short form, so 1.0f becomes "1" and 0.3f becomes "0.3". A scene appears
  // as its number, objects by name, and a missing object or target as "none".
  EXPECT_EQ(raised,
            (std::vector<std::string>{
                "onGameStart", "onAim true", "onTargetActive false", "onTimerTick 42", "onSniperCamera 0.3",
                "doSlowMotion 1.5", "onCameraShake 1", "onActionText SAVE THE PRISIONER", "loadLevel 4",
                "onCoinChanged 5 105", "onCoinPick 12 340.5 0", "onEnemyEscape EscapePoint",
                "onDamageIndıcatorActive none", "OnScreenIndicatorActive Guard", "onAttack Guard", "onAttack none"}));
}

TEST_F(BusTest, TheCatalogueNamesEveryEventLetterForLetter) {
  size_t publicCount = 0, privateCount = 0;
  // The conditional picks one of the two counters itself, not a copy, so the increment lands on
  // it. Adding, removing or moving an event between the two groups means changing the totals
  // below.
  for (const auto& e : EventManager::Events()) (e.isPublic ? publicCount : privateCount)++;
  EXPECT_EQ(publicCount, 35u);
  EXPECT_EQ(privateCount, 15u);
  // The pointer leads into the catalogue itself, so Events() has to hand out storage that outlives
  // the call.
  auto find = [](std::string_view name) -> const EventManager::EventInfo* {
    for (const auto& e : EventManager::Events())
      if (e.name == name) return &e;
    return nullptr;
  };
  ASSERT_NE(find("onDamageIndıcatorActive"), nullptr);
  EXPECT_EQ(find("onDamageIndicatorActive"), nullptr);
  // The name holds a dotless i, which is C4 B1 in UTF-8, so the spelling with a plain i must not
  // be found. The literal is split because the c and a that follow are hex digits and would be
  // read as part of the escape.
  EXPECT_EQ(std::string_view("onDamageInd\xc4\xb1"
                             "catorActive"),
            find("onDamageIndıcatorActive")->name);
  struct Case {
    std::string_view name;
    bool isPublic;
    std::string_view payload;
  };
  for (const Case& c : {Case{"increaseLevel", false, "none"}, Case{"loadLevel", false, "scene"},
                        Case{"onAim", true, "bool"}, Case{"onHeadshotBulletTimeBegin", false, "Bullet AimInfo"},
                        Case{"OnScreenIndicatorActive", false, "object"}, Case{"onCoinChanged", true, "int int"},
                        Case{"onReturnLastLevel", false, "none"}, Case{"onCoinPick", true, "vector3"}}) {
    const auto* e = find(c.name);
    ASSERT_NE(e, nullptr) << c.name;
    EXPECT_EQ(e->isPublic, c.isPublic) << c.name;
    EXPECT_EQ(e->payload, c.payload) << c.name;
  }
}

TEST_F(BusTest, EveryEventWithATextPayloadCanBeRaisedByItsName) {
  for (const auto& e : EventManager::Events()) {
    std::string sample;
    // Each payload kind gets one sample that can be written as text. Kinds outside this list, such
    // as objects and records, are skipped by the final else.
    if (e.payload == "none")
      sample = "";
    else if (e.payload == "bool")
      sample = "true";
    else if (e.payload == "int" || e.payload == "float")
      sample = "3";
    else if (e.payload == "string")
      sample = "hello there";
    else if (e.payload == "scene")
      sample = "Game_Train";
    else if (e.payload == "int int")
      sample = "1 2";
    else if (e.payload == "vector3")
      sample = "1 2 3";
    else
      continue;
    raised.clear();
    std::string error;
    EXPECT_TRUE(EventManager::RaiseByName(e.name, sample, error)) << e.name << ": " << error;
    // The table raises the event it names, and nothing else.
    std::string expected = std::string(e.name) + (sample.empty() ? "" : " " + sample);
    // A scene may be given by name but is traced by number, so "Game_Train" comes back as 3.
    if (e.payload == "scene") expected = std::string(e.name) + " 3";
    // Comparing the whole list, not just looking for the name, also catches an entry that raises a
    // second event or the wrong one.
    EXPECT_EQ(raised, std::vector<std::string>{expected});
  }
}

TEST_F(BusTest, RaisingByNameParsesThePayloadAndReachesTheHandlers) {
  std::vector<std::string> log;
  EventManager::onActionText.Add(this, 1, [&](std::string t) { log.push_back("[" + t + "]"); });
  EventManager::onCameraShake.Add(this, 1, [&](float d) { log.push_back(std::to_string(d)); });
  EventManager::loadLevel.Subscribe(this, 1, [&](SceneIndex s) { log.push_back(std::to_string(int(s))); });
  std::string error;
  // Outer spaces and the quotes around a text are dropped, while the spaces between its words
  // stay. Unquoted text arrives whole, as the next line shows.
  EXPECT_TRUE(EventManager::RaiseByName("onActionText", "  \"SAVE THE PRISIONER\" ", error));
  EXPECT_TRUE(EventManager::RaiseByName("onActionText", "plain words", error));
  EXPECT_TRUE(EventManager::RaiseByName("onCameraShake", " 0.25", error));
  EXPECT_TRUE(EventManager::RaiseByName("loadLevel", "2", error));
  // std::to_string prints six decimals, which is why 0.25 is logged as "0.250000".
  EXPECT_EQ(log, (std::vector<std::string>{"[SAVE THE PRISIONER]", "[plain words]", "0.250000", "2"}));
  EventManager::loadLevel.UnsubscribeAll(this);
}

TEST_F(BusTest, RaisingByNameRejectsUnknownNamesAndBadPayloadsWithoutRaising) {
  struct Case {
    std::string_view name, payload, error;
  };
  // The cases lie at the edges of each kind: names are case-sensitive, 99999999999 does not fit a
  // 32-bit int, "nan" is refused although it can be parsed as a float, scenes stop at 4, and both
  // missing and surplus numbers are errors.
  const Case cases[] = {
      {"onFoo", "", "unknown event \"onFoo\""},
      {"onaim", "true", "unknown event \"onaim\""},
      {"onAim", "maybe", "onAim takes true or false, not \"maybe\""},
      {"onAim", "", "onAim takes true or false, not \"\""},
      {"onTimerTick", "3.5", "onTimerTick takes a whole number, not \"3.5\""},
      {"onTimerTick", "99999999999", "onTimerTick takes a whole number, not \"99999999999\""},
      {"onCameraShake", "fast", "onCameraShake takes a number, not \"fast\""},
      {"onCameraShake", "nan", "onCameraShake takes a number, not \"nan\""},
      {"onGameStart", "1", "onGameStart takes no payload, not \"1\""},
      {"loadLevel", "7", "loadLevel takes a scene number 0-4 or a scene name, not \"7\""},
      {"loadLevel", "-1", "loadLevel takes a scene number 0-4 or a scene name, not \"-1\""},
      {"onCoinChanged", "5", "onCoinChanged takes two whole numbers, not \"5\""},
      {"onCoinChanged", "5 6 7", "onCoinChanged takes two whole numbers, not \"5 6 7\""},
      {"onCoinPick", "1 2", "onCoinPick takes three numbers, not \"1 2\""},
      {"onAttack", "", "onAttack carries a payload that cannot be written as text (AttackDef)"},
      {"onEnemyEscape", "Exit", "onEnemyEscape carries a payload that cannot be written as text (transform)"},
  };
  for (const Case& c : cases) {
    std::string error, checkError;
    // The check and the raise must refuse the same input with the same words, so that a payload
    // can be tested beforehand without raising anything.
    EXPECT_FALSE(EventManager::CheckRaiseByName(c.name, c.payload, checkError)) << c.name << " " << c.payload;
    EXPECT_FALSE(EventManager::RaiseByName(c.name, c.payload, error)) << c.name << " " << c.payload;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(checkError, c.error);
  }
  // The list is checked once after all the cases, so a raise that reported failure but still sent
  // its event would show here.
  EXPECT_TRUE(raised.empty());

  std::string error;
  EXPECT_TRUE(EventManager::CheckRaiseByName("onAim", "true", error));
  EXPECT_TRUE(raised.empty());  // checking raises nothing
}

TEST_F(BusTest, RecordsStartAsTheGameExpects) {
  // A record built without values can be raised as it stands, as the trace test does with
  // AttackDef{}. Handlers therefore have to expect empty references and a damage of 0.
  AttackDef a;
  EXPECT_FALSE(a.attacker);
  EXPECT_FALSE(a.aimInfo.target);
  EXPECT_FALSE(a.aimInfo.collider);
  EXPECT_FALSE(a.aimInfo.onAttack);
  EXPECT_EQ(a.aimInfo.damageRotation, engine::Quat(1, 0, 0, 0));
  EXPECT_FALSE(a.ragDollRB);
  EXPECT_EQ(a.damage, 0);
  EXPECT_FALSE(a.isBulletTime);
  EXPECT_EQ(a.timeBetweenShooting, 0);
  farshot::LevelCompleteInfo info;
  EXPECT_FALSE(info.isSuccess);
  EXPECT_FALSE(info.isProgressive);
}
