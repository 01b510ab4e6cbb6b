/*
 * Drives the settings panel. Awake writes the version and hides the body, Start decides on the
 * language button from the number of languages, and Show and OnClose switch only the content
 * object. The buttons lead on to the language list, the ad service's consent display and the
 * mediation debugger.
 */
#include "game/services/kit/SettingManager.h"

#include "engine/ads/MediationSdk.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/kit/AdsManager.h"
#include "game/services/kit/LumeManager.h"

namespace Lumera::GameUtils {

std::string SettingManager::VersionText() {
  // Uses the live manager when the base class has none. With neither, the kit version and the
  // sample stay empty, so version 1.2 reads "v1.2  sdk".
  LumeManager* m = LUMEMANAGER() ? LUMEMANAGER() : LumeManager::Current();
  std::string s = "v" + std::string(engine::Application::version()) + "  sdk" + (m ? m->VERSION : std::string());
  const std::string sample = m ? m->abTestingManager.GetPlayerSample() : std::string();
  if (!sample.empty()) s += " (" + sample + ")";
  return s;
}

void SettingManager::Awake() {
  BaseManager::Awake();
  if (engine::Button* b = bRestorePurchase.get()) b->gameObject().SetActive(false);
  // The language list is filled in LumeManager::Awake, so the button stays hidden here and Start
  // decides whether to show it.
  if (engine::Button* b = bLang.get()) b->gameObject().SetActive(false);
  if (engine::Text* t = tVersion.get()) t->text = VersionText();
  if (engine::Button* b = bVersion.get()) b->onClick.Add(this, &SettingManager::OnVersion);
  if (engine::GameObject* c = content.get()) c->SetActive(false);
}

void SettingManager::Start() {
  LumeManager* m = LUMEMANAGER();
  // A single language leaves nothing to switch to, so the button and its row need at least two;
  // without a manager both stay hidden.
  const bool languages = m && m->localizationManager.LanguageCount() > 1;
  if (engine::Button* b = bLang.get()) {
    b->gameObject().SetActive(languages);
    if (languages) {
      ShowFlag();
      b->onClick.Add(this, &SettingManager::OnLanguage);
    }
  }
  if (engine::GameObject* row = panelBts.get()) row->SetActive(languages);
  if (engine::Button* b = bClose.get()) b->onClick.Add(this, &SettingManager::OnClose);
  if (engine::Button* b = bDataPrivacy.get()) b->onClick.Add(this, &SettingManager::OnDataPrivacy);
}

void SettingManager::OnDestroyDuringPlay() {
  if (engine::Button* b = bVersion.get()) b->onClick.Remove(this, &SettingManager::OnVersion);
  if (engine::Button* b = bLang.get()) b->onClick.Remove(this, &SettingManager::OnLanguage);
  if (engine::Button* b = bClose.get()) b->onClick.Remove(this, &SettingManager::OnClose);
  if (engine::Button* b = bDataPrivacy.get()) b->onClick.Remove(this, &SettingManager::OnDataPrivacy);
}

void SettingManager::Show() {
  if (engine::GameObject* c = content.get()) c->SetActive(true);
}

bool SettingManager::isShown() const {
  engine::GameObject* c = content.get();
  return c && c->activeSelf();
}

void SettingManager::OnClose() {
  if (engine::GameObject* c = content.get()) c->SetActive(false);
}

// Reaches the consent screen through the ad service, and does nothing when the manager or the
// service is absent.
void SettingManager::OnDataPrivacy() {
  if (LumeManager* m = LUMEMANAGER())
    if (AdsManager* ads = m->adsManager.get()) ads->DisplayGDPR();
}

// The stored language has to move on first, because ShowFlag reads the current one back from the
// store.
void SettingManager::OnLanguage() {
  if (LumeManager* m = LUMEMANAGER()) m->localizationManager.NextLanguages();
  ShowFlag();
}

void SettingManager::ShowFlag() {
  LumeManager* m = LUMEMANAGER();
  engine::Button* b = bLang.get();
  if (!m || !b) return;
  // The flag is drawn by the Image on the button's own object; a button without one keeps its
  // look.
  if (engine::Image* img = b->gameObject().GetComponent<engine::Image>())
    img->sprite = m->localizationManager.CurrentFlag();
}

void SettingManager::OnVersion() {
  const float now = engine::Time::time();
  // Clicks at 10.0 and 10.2 are 0.2 s apart and open the debugger. The time is saved after every
  // click, so a third at 10.4 opens it again. The starting value of -1000 keeps a click in the
  // first moments of a run from counting as a second one.
  if (now - _versionLastClick < kDoubleClickSeconds) engine::MediationSdk::Get().ShowMediationDebugger();
  _versionLastClick = now;
}

}  // namespace Lumera::GameUtils
