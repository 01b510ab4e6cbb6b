/*
 * Appends purchase listeners in call order; adding one product twice keeps both entries.
 */
#include "game/services/kit/InAppManager.h"

namespace Lumera::GameUtils {

void InAppManager::AddListener(const std::string& product, std::function<void()> onPurchased) {
  listeners_.push_back({product, std::move(onPurchased)});
}

}  // namespace Lumera::GameUtils
