#include "core/GameTypes.h"

namespace farshot {

void RegisterServicesTypes() {}

}  // namespace farshot
