#include "game/ui/RegisterUiTypes.h"

namespace farshot {

void RegisterUiTypes() {}

}  // namespace farshot
