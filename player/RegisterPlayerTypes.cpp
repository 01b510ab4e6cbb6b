#include "core/GameTypes.h"

namespace farshot {

void RegisterPlayerTypes() {}

}  // namespace farshot
