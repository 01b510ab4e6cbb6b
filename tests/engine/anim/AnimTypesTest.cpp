// Designer data: curves as fields of any component, and the animator's own fields, read by the loader.

// First, alone: the curve's field reader must work with the core's field traits seen before it, too.
// clang-format off
#include "engine/core/FieldTraits.h"
// clang-format on

#include <gtest/gtest.h>

#include "Figure.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/core/DataLoader.h"
#include "engine/core/Registry.h"

using anim_test::FigureTest;
using engine::AnimationCurve;
using engine::Json;

namespace {

// The constant 30 matters to the bad-data test: a rejected curve must leave this value behind, and
// no rejected input there could produce it.
struct Zoom : engine::Component {
  AnimationCurve fov = AnimationCurve::Constant(0, 1, 30);
  std::vector<AnimationCurve> extra;
};

class DesignerFields : public FigureTest {
 protected:
  // The base fixture is set up first, then the animation types and Zoom are registered, so that
  // Build can find both component types and their fields by name.
  void SetUp() override {
    FigureTest::SetUp();
    engine::RegisterAnimTypes();
    engine::Registry::Component<Zoom>("Zoom").Field("fov", &Zoom::fov).Field("extra", &Zoom::extra);
    engine::Resources::SetContentDir(FARSHOT_TEST_DATA_DIR);
  }
  // Runs the loader's steps in order: build the objects, run the deferred work, then awaken what
  // was created. Bad field data does not stop it; the errors collect in ctx, which the caller has
  // to check. Text that is not JSON at all would throw from parse instead.
  engine::GameObject* Build(const std::string& json, engine::LoadContext& ctx) {
    std::vector<engine::GameObject*> created;
    engine::GameObject* root = engine::DataLoader::Build(Json::parse(json), nullptr, ctx, created);
    ctx.RunDeferred();
    engine::Engine::Get().Awaken(created);
    return root;
  }
};

}  // namespace

TEST_F(DesignerFields, ACurveFieldReadsEveryDataForm) {
  engine::LoadContext ctx("zoom.json");
  engine::GameObject* o = Build(R"({"name": "Cam", "components": [{"type": "Zoom",
        "fov": {"keys": [[0, 60, 0, 0], [1, 20, 0, 0]]},
        "extra": [[[0, 0], [2, 4]], 7]}]})",
                                ctx);
  ASSERT_TRUE(ctx.ok()) << ctx.errors().front();
  const Zoom* z = o->GetComponent<Zoom>();
  ASSERT_TRUE(z);
  // Both keys have flat tangents, so half-way in time is half-way in value: 60 down to 20 gives
  // 40.
  EXPECT_FLOAT_EQ(z->fov.Evaluate(0.5f), 40.0f);
  // Time 3 is past the last key at 1, so the last value holds.
  EXPECT_FLOAT_EQ(z->fov.Evaluate(3.0f), 20.0f);
  ASSERT_EQ(z->extra.size(), 2u);
  // The shorthand gives its two end keys flat tangents, so time 1 of 2 lies half-way between 0 and
  // 4.
  EXPECT_FLOAT_EQ(z->extra[0].Evaluate(1.0f), 2.0f);
  // A bare number is a constant curve, which gives 7 at a time before zero too.
  EXPECT_FLOAT_EQ(z->extra[1].Evaluate(-4.0f), 7.0f);
}

TEST_F(DesignerFields, ABadCurveIsReportedWithFileAndPlaceAndKeepsTheDefault) {
  struct Bad {
    const char* fov;
    const char* mentions;
  };
  // The place is a path from the root object down: component index, field name, then the key's
  // index inside the curve. The second case fails at key 1, hence "/fov/1".
  const Bad cases[] = {
      {R"("wide")", "zoom.json: /components/0/fov: expected a curve"},
      {R"([[0, 1], [1]])", "zoom.json: /components/0/fov/1: expected [time, value]"},
      {R"({"keys": [[1, 0, 0, 0], [0, 1, 0, 0]]})", "/components/0/fov/keys/1: expected a time after"},
      {R"({"kees": []})", "/components/0/fov: expected a \"keys\" list"},
  };
  for (const Bad& b : cases) {
    engine::LoadContext ctx("zoom.json");
    engine::GameObject* o =
        Build(std::string(R"({"name": "Cam", "components": [{"type": "Zoom", "fov": )") + b.fov + "}]}", ctx);
    // One mistake must give one error, not a chain of follow-up messages.
    ASSERT_EQ(ctx.errors().size(), 1u) << b.fov;
    EXPECT_NE(ctx.errors()[0].find(b.mentions), std::string::npos) << ctx.errors()[0];
    // The component is still built, and its curve still has the 30 it was constructed with.
    EXPECT_FLOAT_EQ(o->GetComponent<Zoom>()->fov.Evaluate(0.5f), 30.0f) << b.fov;
  }
}

TEST_F(DesignerFields, AnAnimatorFromDataPlaysItsController) {
  engine::LoadContext ctx("figure.json");
  engine::GameObject* o = Build(R"({"name": "Doll", "components": [
          {"type": "Animator", "controller": "Figure", "speed": 0.5, "bones": {"Head": "Noggin"}}],
        "children": [{"name": "Hips", "position": [0, 1, 0], "children": [
          {"name": "Spine", "children": [{"name": "Noggin"}]}]}]})",
                                ctx);
  ASSERT_TRUE(ctx.ok()) << ctx.errors().front();
  auto* a = o->GetComponent<engine::Animator>();
  ASSERT_TRUE(a);
  EXPECT_FLOAT_EQ(a->speed, 0.5f);
  EXPECT_TRUE(a->IsInState("Upright"));
  // The figure has no bone called "Head"; the "bones" entry sends that role to the object named
  // "Noggin", three levels below the root.
  ASSERT_TRUE(a->GetBoneTransform(engine::HumanBone::Head));
  EXPECT_EQ(a->GetBoneTransform(engine::HumanBone::Head)->gameObject().name(), "Noggin");
  a->Play("Sway");
  Frames(60);  // one second at half speed: Sway's yaw -30 + 30 * 0.5
  EXPECT_NEAR(Yaw(a->GetBoneTransform(engine::HumanBone::Spine)), -15.0f, 0.1f);
}

TEST_F(DesignerFields, BadAnimatorFieldsAreReported) {
  struct Bad {
    const char* fields;
    const char* mentions;
  };
  // In "bones" the key is the role and the value is the object's name, so "Tail" fails as a role
  // while 1 fails as a name.
  const Bad cases[] = {
      {R"("controller": "Nowhere")", "/components/0/controller: expected a readable controller"},
      {R"("controller": 5)", "/components/0/controller: expected a controller path"},
      {R"("bones": {"Tail": "T"})", "/components/0/bones/Tail: expected a human bone role"},
      {R"("bones": {"Head": 1})", "/components/0/bones/Head: expected a bone name"},
      {R"("speed": "fast")", "/components/0/speed: expected a number"},
  };
  for (const Bad& b : cases) {
    engine::LoadContext ctx("figure.json");
    engine::GameObject* o =
        Build(std::string(R"({"name": "Doll", "components": [{"type": "Animator", )") + b.fields + "}]}", ctx);
    ASSERT_FALSE(ctx.ok()) << b.fields;
    EXPECT_NE(ctx.errors()[0].find(b.mentions), std::string::npos) << ctx.errors()[0];
    // A bad field does not cost the object its Animator, not even when the controller itself could
    // not be read.
    ASSERT_TRUE(o->GetComponent<engine::Animator>());
    Frames(1);  // and the figure runs on without a crash
  }
}
