#pragma once
// The base of every kit manager that lives on a scene object (the ad service, the settings panel):
// on creation it finds the kit's central manager once for all of them, and it tells a destruction at
// the application's quit from one during play.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lumera::GameUtils {

class LumeManager;

class BaseManager : public engine::Component {
 public:
  // The kit's central manager, found once and shared by every kit manager.
  static LumeManager* LUMEMANAGER();
  static void ForgetLumeManager();
  // The kit's cross-promotion component: this build has none, so it stays empty.
  static inline engine::Ref<engine::Component> CROSSPROMO;

  bool isQuitting = false;

  void Awake() override;
  void OnApplicationQuit() override { isQuitting = true; }
  void OnDestroy() override;

 protected:
  // Called on destruction unless the application is quitting.
  virtual void OnDestroyDuringPlay() {}
  // Walks the active scene's root objects (and all their descendants, inactive ones too) for the
  // central manager, unless it is already known.
  static void FindKitManagers();
};

}  // namespace Lumera::GameUtils
