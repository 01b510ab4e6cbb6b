#pragma once
// The kit's settings panel: the build's version ("v<version>  sdk<kit version>", with the player's
// A/B sample in brackets when there is one), the language button when the content ships more than
// one language, the data-privacy button, and close. Two clicks on the version label less than 0.3 s of
// game time apart open the mediation SDK's debugger.
#include "engine/core/Object.h"
#include "game/services/kit/BaseManager.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Lumera::GameUtils {

class SettingManager : public BaseManager {
 public:
  static constexpr float kDoubleClickSeconds = 0.3f;

  // ---- designer fields ----
  engine::Ref<engine::Button> bClose, bRestorePurchase, bDataPrivacy, bLang, bVersion;
  engine::Ref<engine::GameObject> panelBts;  // the row of optional buttons
  engine::Ref<engine::GameObject> content;   // the panel body, hidden until Show
  engine::Ref<engine::Text> tVersion;

  void Show();
  bool isShown() const;
  // The version label's text as the panel writes it.
  static std::string VersionText();

  void Awake() override;
  void Start() override;

 protected:
  void OnDestroyDuringPlay() override;

 private:
  void OnClose();
  void OnDataPrivacy();
  void OnLanguage();
  void OnVersion();
  void ShowFlag();
  float _versionLastClick = -1000.0f;
};

}  // namespace Lumera::GameUtils
