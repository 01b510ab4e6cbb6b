#include "game/services/RegisterServicesTypes.h"

namespace farshot {

void RegisterServicesTypes() {}

}  // namespace farshot
