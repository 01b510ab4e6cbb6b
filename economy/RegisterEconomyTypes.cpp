#include "core/GameTypes.h"

namespace farshot {

void RegisterEconomyTypes() {}

}  // namespace farshot
