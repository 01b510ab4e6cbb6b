/*
 * Registers the core components and the number asset with the engine's registry by name, exposing
 * the asset's number as the field "value".
 */
#include "game/core/RegisterCoreTypes.h"

#include "engine/core/Registry.h"
#include "game/core/EventManager.h"
#include "game/core/FloatValue.h"
#include "game/core/TarnEngine.h"

namespace farshot {

void RegisterCoreTypes() {
  engine::Registry::Component<EventManager>("EventManager");
  engine::Registry::Asset<FloatValue>("FloatValue").Field("value", &FloatValue::value);

  // ---- shared utilities ----
  engine::Registry::Component<TarnEngine>("TarnEngine");
}

}  // namespace farshot
