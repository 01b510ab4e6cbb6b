#include "core/GameTypes.h"

namespace farshot {

void RegisterUiTypes() {}

}  // namespace farshot
