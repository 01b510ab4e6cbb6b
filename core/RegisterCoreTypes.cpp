#include "core/GameTypes.h"

namespace farshot {

void RegisterCoreTypes() {}

}  // namespace farshot
