#include "core/GameTypes.h"

namespace farshot {

void RegisterInputTypes() {}

}  // namespace farshot
