#include "core/GameTypes.h"

namespace farshot {

void RegisterActorsTypes() {}

}  // namespace farshot
