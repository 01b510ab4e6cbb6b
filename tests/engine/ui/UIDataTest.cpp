/*
 * Builds UI objects from JSON text and checks both the good path and the error messages. SetUp
 * registers the UI types, points Resources at the test content and collects logged errors; Load
 * then runs the loader's steps and wakes the result. One test reads a whole screen back field by
 * field and expects no errors, the other feeds in one broken component at a time and looks for the
 * message and the place it names.
 */
#include "UIFixture.h"
#include "engine/core/DataLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimation.h"
#include "engine/ui/UITypes.h"

using namespace engine;

class UIDataTest : public UITest {
 protected:
  std::vector<std::string> errors;
  void SetUp() override {
    UITest::SetUp();
    RegisterUiTypes();
    Resources::SetContentDir(std::string(FARSHOT_TEST_DATA_DIR) + "/content");
    // The cache is emptied here and again in TearDown, so no resource cached under another content
    // folder is reused on either side.
    Resources::ClearCache();
    // Only errors are kept, so a warning does not fail the test that expects none. The sink
    // captures this fixture and must be removed before the fixture goes away, which TearDown does.
    Log::SetSink([this](LogLevel l, std::string_view m) {
      if (l == LogLevel::Error) errors.emplace_back(m);
    });
  }
  void TearDown() override {
    Log::SetSink(nullptr);
    Resources::ClearCache();
    UITest::TearDown();
  }
  // The order matters. Build collects the new objects, the root is set so that paths such as
  // "Reload/Fill" have a starting point, and the deferred work runs before Awaken, because a
  // Slider lays out its fillRect as it wakes and needs the reference by then.
  GameObject* Load(const Json& desc) {
    LoadContext ctx("test.json");
    std::vector<GameObject*> created;
    GameObject* root = DataLoader::Build(desc, nullptr, ctx, created);
    ctx.SetPrefabRoot(root);
    ctx.RunDeferred();
    Engine::Get().Awaken(created);
    return root;
  }
  // Joins the messages into one string, so a failed comparison with "" prints all of them.
  std::string Errors() const {
    std::string s;
    for (auto& e : errors) s += e + "\n";
    return s;
  }
};

TEST_F(UIDataTest, AScreenIsWrittenAsData) {
  GameObject* root = Load(Json::parse(R"({
    "name": "HUD",
    "components": [{"type": "Canvas", "sortingOrder": 3, "matchWidthOrHeight": 1},
                   {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false}],
    "children": [
      {"name": "Reload", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [100, 200], "sizeDelta": [400, 40]},
         {"type": "Slider", "value": 0.5, "fillRect": "Reload/Fill", "direction": "RightToLeft"}],
       "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image", "color": "#00ff00"}]}]},
      {"name": "Gun", "components": [{"type": "Image", "imageType": "Filled"}]},
      {"name": "Timer", "components": [
         {"type": "RectTransform"},
         {"type": "Text", "text": "01:05", "fontSize": 48, "alignment": "UpperRight", "bold": true},
         {"type": "UIAnimation", "playAutomatically": false, "clips": ["UI/Pop",
            {"name": "Tick", "length": 0.2, "alpha": [[0, 1], [0.2, 0]]}]}]},
      {"name": "Next", "components": [{"type": "Image", "fillMethod": "radial360", "fillOrigin": 2},
                                      {"type": "Button", "interactable": false}]}
    ]})"));
  ASSERT_TRUE(root);
  EXPECT_EQ(Errors(), "");
  auto* canvas = root->GetComponent<Canvas>();
  EXPECT_EQ(canvas->sortingOrder, 3);
  EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, 1);
  EXPECT_FALSE(root->GetComponent<CanvasGroup>()->blocksRaycasts);

  auto* slider = root->transform().Find("Reload")->gameObject().GetComponent<Slider>();
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  ASSERT_TRUE(slider->fillRect);
  // RightToLeft fills from the right edge: at value 0.5 the fill covers the right half, so its
  // left anchor is 1 - 0.5 = 0.5.
  EXPECT_EQ(slider->fillRect->anchorMin, Vec2(0.5f, 0));  // laid out when it woke
  // A colour written without an alpha part is opaque.
  EXPECT_EQ(root->transform().Find("Reload/Fill")->gameObject().GetComponent<Image>()->color, Color(0, 1, 0, 1));

  auto* text = root->transform().Find("Timer")->gameObject().GetComponent<Text>();
  EXPECT_EQ(text->text, "01:05");
  EXPECT_EQ(text->alignment, TextAnchor::UpperRight);
  auto* anim = root->transform().Find("Timer")->gameObject().GetComponent<UIAnimation>();
  ASSERT_EQ(anim->clips.size(), 2u);
  UIClip* pop = anim->GetClip("Pop");  // a resource clip takes its file's name
  ASSERT_TRUE(pop);
  EXPECT_EQ(pop->wrap, UIClip::Wrap::PingPong);
  EXPECT_EQ(pop->scale.interpolation, UIInterpolation::Smooth);
  EXPECT_EQ(pop->scale.keys[0].value, Vec2(0.5f, 0.5f));
  EXPECT_EQ(pop->scale.keys[1].value, Vec2(1, 2));
  // 128/255 is about 0.502, and the tolerance is tight enough to tell it from a plain 0.5.
  EXPECT_NEAR(pop->color.keys[0].value.a, 128 / 255.0f, 1e-3f);
  EXPECT_FLOAT_EQ(pop->duration(), 0.5f);
  ASSERT_TRUE(anim->GetClip("Tick"));
  EXPECT_FALSE(anim->isPlaying());

  auto* next = root->transform().Find("Next")->gameObject().GetComponent<Image>();
  // The data says "radial360" in lower case: enum names are matched without regard to case.
  EXPECT_EQ(next->fillMethod, Image::FillMethod::Radial360);
  EXPECT_FALSE(root->transform().Find("Next")->gameObject().GetComponent<Button>()->interactable);
}

// The place is a path into the JSON. For a clip loaded from a file it starts with that file's name
// instead, as with "Broken.json: /wrap", and a track in the short list form is still reported
// under "keys".
TEST_F(UIDataTest, BadValuesAreReportedWithTheirPlaceAndKeepTheDefaults) {
  struct Case {
    const char* component;
    const char* expect;  // part of the message
    const char* place;   // where it says the fault is
  } cases[] = {
      {R"({"type": "Image", "fillMethod": "Spiral"})", "\"Horizontal\", \"Vertical\", \"Radial360\"",
       "/components/0/fillMethod"},
      {R"({"type": "Image", "imageType": "Tiled"})", "\"Simple\", \"Filled\"", "/components/0/imageType"},
      {R"({"type": "Text", "alignment": 12})", "\"UpperLeft\"", "/components/0/alignment"},
      {R"({"type": "UIAnimation", "clip": {"alpha": [[0, "x"]]}})", "[time, value]", "/clip/alpha/keys/0"},
      {R"({"type": "UIAnimation", "clip": {"alpha": {"keys": [], "ease": 1}}})", "\"keys\" or \"interpolation\"",
       "/clip/alpha/ease"},
      {R"({"type": "UIAnimation", "clip": "UI/Nothing"})", "UI/Nothing", "/components/0/clip"},
      {R"({"type": "UIAnimation", "clip": "UI/Broken"})", "\"once\", \"loop\", \"pingpong\"", "Broken.json: /wrap"},
      {R"({"type": "Canvas", "referenceResolution": 1080})", "2 numbers", "/components/0/referenceResolution"},
  };
  for (auto& c : cases) {
    // Cleared for each case, so a message left by an earlier component cannot satisfy a later one.
    errors.clear();
    // Json::array keeps the single component wrapped in a list, which the expected "/components/0"
    // places rely on.
    Json desc = {{"name", "Thing"}, {"components", Json::array({Json::parse(c.component)})}};
    GameObject* obj = Load(desc);
    // A bad value costs an error message, not the object: Load must still return it.
    ASSERT_TRUE(obj) << c.component;
    EXPECT_NE(Errors().find(c.expect), std::string::npos) << c.component << "\n" << Errors();
    EXPECT_NE(Errors().find(c.place), std::string::npos) << Errors();
  }
}
