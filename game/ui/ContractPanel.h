#pragma once
// ContractPanel: the card of the level's contract, "CONTRACT 3" with the target's portrait, shown
// from the start of the level until the player first looks through the scope or the level ends.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace farshot {

class ContractPanel : public engine::Component {
 public:
  // ---- designer fields ----
  engine::Ref<engine::Text> ContractLevelText;
  engine::Ref<engine::Image> TargetSprite;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // ---- bus ----
  void onLevelCompleted(bool isSuccess);
  void onAim(bool state);

  // The UI sprite name of a portrait's resource path: "Sprites/Targets/Broker" is the picture
  // content/Sprites/Targets/Broker.png, whose sprite name is "Targets/Broker".
  static std::string SpriteName(std::string_view resourcePath);
};

}  // namespace farshot
