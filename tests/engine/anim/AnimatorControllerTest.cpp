/*
 * Checks how a controller is read from JSON: states with their clips, bool parameters, transitions
 * and bone names. Names in the data become indices into the controller's lists, so a name that
 * refers to nothing has to be caught while reading. LoadShared returns a shared object for a file,
 * and FromJson fills one given by the caller and leaves it alone on failure. Error messages carry
 * the path to the bad value, starting with the file when there is one.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"

using engine::AnimatorController;
using engine::AnimatorTransition;
using engine::HumanBone;

namespace {
const std::string kData = FARSHOT_TEST_DATA_DIR;
}

TEST(AnimatorController, LoadsStatesParametersTransitionsAndBoneNames) {
  std::string error;
  // c is held to the end of the test. The later load through "/./" must return this same pointer,
  // so files are matched by their normalized path and not by the text given.
  auto c = AnimatorController::LoadShared(kData + "/Soldier.json", error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->name, "Soldier");
  ASSERT_EQ(c->states.size(), 3u);
  EXPECT_EQ(c->states[c->defaultState].name, "Stand");
  // FindState gives -1 for an unknown name, so using its result directly as an index is only valid
  // for states known to exist.
  EXPECT_FLOAT_EQ(c->states[c->FindState("Sprint")].speed, 2.0f);
  EXPECT_EQ(c->states[c->FindState("Sprint")].clip->name, "Sprint");
  EXPECT_EQ(c->FindState("Walk"), -1);

  ASSERT_GE(c->FindParameter("Calm"), 0);
  EXPECT_TRUE(c->parameterDefaults[c->FindParameter("Calm")]);
  EXPECT_FALSE(c->parameterDefaults[c->FindParameter("Run")]);

  // any-state transitions are checked first, the rest keep their data order
  ASSERT_EQ(c->transitions.size(), 4u);
  // kAnyState stands in place of a state index in "from"; it comes from "*" in the data.
  EXPECT_EQ(c->transitions[0].from, AnimatorTransition::kAnyState);
  EXPECT_EQ(c->transitions[0].conditions.size(), 2u);
  EXPECT_EQ(c->transitions[1].to, c->FindState("Sprint"));
  EXPECT_FLOAT_EQ(c->transitions[3].exitTime, 1.0f);
  // A negative exit time means the transition has none and depends on its conditions alone.
  EXPECT_LT(c->transitions[1].exitTime, 0.0f);

  EXPECT_EQ(c->BoneName(HumanBone::Head), "Skull");               // from the controller
  EXPECT_EQ(c->BoneName(HumanBone::LeftUpperArm), "UpperArm.L");  // default

  // the same file is shared while held; clips are shared between controllers
  EXPECT_EQ(AnimatorController::LoadShared(kData + "/./Soldier.json", error), c);
  auto scout = AnimatorController::LoadShared(kData + "/Scout.json", error);
  ASSERT_TRUE(scout) << error;
  // Comparing the pointers, not the contents, shows that two controllers use one clip object.
  EXPECT_EQ(scout->states[0].clip, c->states[c->FindState("Stand")].clip);
}

TEST(AnimatorController, BadDataNamesThePlace) {
  struct Bad {
    const char* json;
    const char* mentions;
  };
  // This clip has no name, which AnimationClip::FromJson refuses by itself. Inside a state it is
  // accepted, otherwise the cases that expect a later error would already stop at the clip.
  const char* clip = R"({"length": 1, "bones": {}})";
  // Puts the clip text in place of every CLIP. The loop ends because the inserted text does not
  // contain that word itself.
  auto withClip = [&](std::string s) {
    for (size_t at; (at = s.find("CLIP")) != std::string::npos;) s.replace(at, 4, clip);
    return s;
  };
  // Each case is valid apart from one mistake, so the expected place is unambiguous. "bones" maps
  // role to object name, which makes {"Skull": "Head"} the wrong way round. A transition needs a
  // reason to fire, either conditions or an exit time, and may not lead back to its own state.
  const Bad cases[] = {
      {R"({"parameters": {}})", "states: expected"},
      {R"({"states": []})", "states: expected a list"},
      {R"({"states": [{"clip": CLIP}]})", "states[0].name"},
      {R"({"states": [{"name": "A", "clip": CLIP}, {"name": "A", "clip": CLIP}]})", "states[1].name: a state \"A\""},
      {R"({"states": [{"name": "A"}]})", "states[0].clip: expected"},
      {R"({"states": [{"name": "A", "clip": "Clips/Nowhere"}]})", "states[0].clip: "},
      {R"({"states": [{"name": "A", "clip": {"bones": 3}}]})", "states[0].clip: bones"},
      {R"({"states": [{"name": "A", "clip": CLIP, "sped": 1}]})", "states[0].sped: unknown"},
      {R"({"states": [{"name": "A", "clip": CLIP}], "defaultState": "B"})", "defaultState"},
      {R"({"parameters": {"Run": 1}, "states": [{"name": "A", "clip": CLIP}]})", "parameters.Run: expected a bool"},
      {R"({"bones": {"Skull": "Head"}, "states": [{"name": "A", "clip": CLIP}]})", "bones.Skull: expected a human"},
      {R"({"states": [{"name": "A", "clip": CLIP}], "transitions": [{"from": "Z", "to": "A", "exitTime": 1}]})",
       "transitions[0].from: expected a state of this controller, found \"Z\""},
      {R"({"states": [{"name": "A", "clip": CLIP}], "transitions": [{"from": "*", "to": "B", "exitTime": 1}]})",
       "transitions[0].to: expected a state"},
      {R"({"states": [{"name": "A", "clip": CLIP}], "transitions": [{"from": "A", "to": "A", "exitTime": 1}]})",
       "transitions[0].to: expected a state other"},
      {R"({"states": [{"name": "A", "clip": CLIP}, {"name": "B", "clip": CLIP}],
             "transitions": [{"from": "A", "to": "B", "when": {"Run": true}}]})",
       "transitions[0].when.Run: expected a parameter declared"},
      {R"({"parameters": {"Run": false}, "states": [{"name": "A", "clip": CLIP}, {"name": "B", "clip": CLIP}],
             "transitions": [{"from": "A", "to": "B", "when": {"Run": "yes"}}]})",
       "transitions[0].when.Run: expected true or false"},
      {R"({"states": [{"name": "A", "clip": CLIP}, {"name": "B", "clip": CLIP}],
             "transitions": [{"from": "A", "to": "B"}]})",
       "transitions[0]: expected \"when\" conditions or an \"exitTime\""},
      {R"({"states": [{"name": "A", "clip": CLIP}, {"name": "B", "clip": CLIP}],
             "transitions": [{"from": "A", "to": "B", "exitTime": 1, "duration": -1}]})",
       "transitions[0].duration"},
  };
  for (const Bad& b : cases) {
    AnimatorController c;
    c.name = "untouched";
    std::string error;
    const std::string json = withClip(b.json);
    // kData is the folder that clip paths such as "Clips/Nowhere" are resolved against.
    EXPECT_FALSE(AnimatorController::FromJson(nlohmann::json::parse(json), kData, c, error)) << json;
    EXPECT_NE(error.find(b.mentions), std::string::npos) << json << "\n gave: " << error;
    // The marker name set above must survive, so nothing may be written to the controller until
    // all the data has passed.
    EXPECT_EQ(c.name, "untouched");
  }
}

TEST(AnimatorController, AMissingClipFileIsNamedWithTheController) {
  const std::string dir = ::testing::TempDir();
  const std::string file = dir + "/Lonely.json";
  {
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs(R"({"states": [{"name": "A", "clip": "Clips/Gone"}]})", f);
    // Closing writes out the buffered text; the load below would otherwise find an empty file.
    std::fclose(f);
  }
  std::string error;
  EXPECT_FALSE(AnimatorController::LoadShared(file, error));
  // The message is a chain: controller file, place in it, clip file, cause. The clip's own error
  // is kept at the end, so both files can be found from one line.
  EXPECT_NE(error.find("Lonely.json: states[0].clip: "), std::string::npos) << error;
  EXPECT_NE(error.find("Gone.json: cannot be opened"), std::string::npos) << error;
}
