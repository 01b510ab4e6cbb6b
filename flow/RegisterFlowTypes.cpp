#include "core/GameTypes.h"

namespace farshot {

void RegisterFlowTypes() {}

}  // namespace farshot
