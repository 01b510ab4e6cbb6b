#pragma once
// ActionTextPanel: the headline texts of a level. An instruction from the mode controller (or an
// information text) shows on the info line with its animation; every head hit shows one of five
// praise texts, picked at random, on the action panel with its animation.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
class UIAnimation;
}  // namespace engine

namespace farshot {

class ActionTextPanel : public engine::Component {
 public:
  static constexpr std::array<std::string_view, 5> successTexts = {"Critical!", "Head Shot!", "Perfect!", "Dominating!",
                                                                   "Bull's Eye!"};

  // ---- designer fields ----
  engine::Ref<engine::Text> infoText;
  engine::Ref<engine::Text> actionText;
  engine::Ref<engine::GameObject> actionPanel;

  // ---- taken on creation ----
  engine::Ref<engine::UIAnimation> infoTextAnimComp;
  engine::Ref<engine::UIAnimation> actionTextAnimComp;
  engine::Ref<engine::UIAnimation> actionPanelAnimComp;

  void Awake() override;
  void OnDestroy() override;

  // ---- bus ----
  void onActionText(std::string text);
  void onInfoText(std::string text);
  void onSuccess();

 private:
  void ShowInfo(const std::string& text);
};

}  // namespace farshot
