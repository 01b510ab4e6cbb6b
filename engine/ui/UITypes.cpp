/*
 * Connects the UI types to the JSON content format. The first part holds readers for values with a
 * special written form: enumeration names, animation keys and clip references. RegisterUiTypes
 * then ties each component and asset field to the key it has in content files. Readers return
 * false after a failure, with a message in the LoadContext saying what was expected.
 */
#include "engine/ui/UITypes.h"

#include <cctype>
#include <string_view>

#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimation.h"
#include "engine/ui/UIClip.h"
#include "engine/ui/UIFieldTraits.h"

namespace engine {
namespace detail {

static bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The cast to unsigned char is required: tolower is undefined for negative char values, which
  // non-ASCII bytes can give.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Accepts a name in any letter case or the plain number. The result is an index into names, so the
// table must list the names in the order of the enumeration's values, starting at 0 without gaps.
// On failure out keeps its value.
bool ReadEnumName(const Json& j, int& out, LoadContext& c, const char* const* names, int count) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    for (int i = 0; i < count; ++i)
      if (SameName(s, names[i])) return out = i, true;
  } else if (j.is_number_integer()) {
    int v = j.get<int>();
    if (v >= 0 && v < count) return out = v, true;
  }
  std::string list;
  // Builds the list of accepted names for the message, such as: one of "Simple", "Filled".
  for (int i = 0; i < count; ++i) list += (i ? ", \"" : "\"") + std::string(names[i]) + "\"";
  c.Error("one of " + list);
  return false;
}

bool ReadKeyValue(const Json& k, float& out, LoadContext& c) {
  // The size is tested first, so k[1] exists when its type is checked. The time in k[0] is neither
  // read nor checked by these overloads.
  if (k.size() != 2 || !k[1].is_number()) return c.Error("a key [time, value]"), false;
  out = k[1].get<float>();
  return true;
}

bool ReadKeyValue(const Json& k, Vec2& out, LoadContext& c) {
  // A single number serves both axes: [0.5, 2] gives (2, 2), and [0.5, 2, 3] gives (2, 3).
  if (k.size() == 2 && k[1].is_number()) return out = Vec2(k[1].get<float>()), true;
  if (k.size() == 3 && k[1].is_number() && k[2].is_number())
    return out = Vec2(k[1].get<float>(), k[2].get<float>()), true;
  c.Error("a key [time, x, y] (or [time, v] for both)");
  return false;
}

bool ReadKeyValue(const Json& k, Vec4& out, LoadContext& c) {
  // A colour written as text goes to the ordinary Vec4 reader, so keys accept the same strings as
  // any other Vec4 field.
  if (k.size() == 2 && k[1].is_string()) return FieldTraits<Vec4>::Read(k[1], out, c);
  if (k.size() == 4 || k.size() == 5) {
    Json rest = Json::array();
    // Strips the time so the ordinary reader sees only a colour: [0.5, 1, 0, 0, 1] becomes [1, 0,
    // 0, 1]. That reader also deals with a missing alpha and with entries that are not numbers.
    for (size_t i = 1; i < k.size(); ++i) rest.push_back(k[i]);
    return FieldTraits<Vec4>::Read(rest, out, c);
  }
  c.Error("a key [time, r, g, b(, a)] or [time, \"#rrggbb\"]");
  return false;
}

}  // namespace detail

bool FieldTraits<std::shared_ptr<UIClip>, void>::Read(const Json& j, std::shared_ptr<UIClip>& out, LoadContext& c) {
  // An explicit null is valid and clears the field, rather than counting as an error.
  if (j.is_null()) return out.reset(), true;
  if (j.is_string()) {
    auto a = LoadAssetForField(j.get<std::string>(), c);
    if (!a) return false;
    // The path may name an asset of another type. The cast then gives null, so out is emptied
    // before the error is reported.
    out = std::dynamic_pointer_cast<UIClip>(a);
    if (!out) return c.Error("a UIClip resource at \"" + j.get<std::string>() + "\""), false;
    return true;
  }
  if (!j.is_object()) return c.Error("a UIClip: a resource path or the clip written inline"), false;
  // An inline clip is read through its registered field list, so it works only once
  // RegisterUiTypes has run.
  const Registry::TypeDesc* d = Registry::Find(typeid(UIClip));
  if (!d) return c.Error("the UIClip type to be registered (RegisterUiTypes)"), false;
  auto clip = std::make_shared<UIClip>();
  bool ok = Registry::ReadFields(*d, static_cast<Asset*>(clip.get()), j, c, {"type"});
  // The clip is handed over even when some field failed, so out may hold a partly read clip while
  // the result is false.
  out = std::move(clip);
  return ok;
}

void RegisterUiTypes() {
  // The strings here and below are the keys of the content format: renaming one breaks existing
  // files, while a C++ member can be renamed freely if its key stays.
  Registry::Asset<UIClip>("UIClip")
      .Field("name", &UIClip::name)
      .Field("length", &UIClip::length)
      .Field("wrap", &UIClip::wrap)
      .Field("target", &UIClip::target)
      .Field("anchoredPosition", &UIClip::anchoredPosition)
      .Field("scale", &UIClip::scale)
      .Field("rotation", &UIClip::rotation)
      .Field("alpha", &UIClip::alpha)
      .Field("color", &UIClip::color);

  Registry::Component<Canvas>("Canvas")
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("raycaster", &Canvas::raycaster);
  Registry::Component<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
  Registry::Component<Image>("Image")
      .Field("color", &Image::color)
      .Field("raycastTarget", &Image::raycastTarget)
      .Field("sprite", &Image::sprite)
      .Field("imageType", &Image::type)  // "type" names the component itself
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("fillAmount", &Image::fillAmount);
  Registry::Component<Text>("Text")
      .Field("color", &Text::color)
      .Field("raycastTarget", &Text::raycastTarget)
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("font", &Text::font)
      .Field("bold", &Text::bold);
  Registry::Component<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  Registry::Component<Button>("Button")
      .Field("interactable", &Button::interactable)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("normalColor", &Button::normalColor)
      .Field("pressedColor", &Button::pressedColor)
      .Field("disabledColor", &Button::disabledColor);
  // The key is "value", though the member behind it is value_; the field is bound to that member
  // directly.
  Registry::Component<Slider>("Slider")
      .Field("value", &Slider::value_)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("direction", &Slider::direction)
      .Field("fillRect", &Slider::fillRect);
  Registry::Component<UIAnimation>("UIAnimation")
      .Field("clip", &UIAnimation::clip)
      .Field("clips", &UIAnimation::clips)
      .Field("playAutomatically", &UIAnimation::playAutomatically)
      .Field("unscaledTime", &UIAnimation::unscaledTime);
}

}  // namespace engine
