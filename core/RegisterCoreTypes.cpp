/*
 * Registers the core folder's two components and its one asset type, whose only registered field
 * goes by the name "value".
 */
#include "core/EventManager.h"
#include "core/FloatValue.h"
#include "core/GameTypes.h"
#include "core/TarnEngine.h"
#include "engine/core/Registry.h"

namespace farshot {

void RegisterCoreTypes() {
  engine::Registry::Component<EventManager>("EventManager");
  engine::Registry::Asset<FloatValue>("FloatValue").Field("value", &FloatValue::value);

  // ---- shared utilities ----
  engine::Registry::Component<TarnEngine>("TarnEngine");
}

}  // namespace farshot
