#pragma once
// The kit's in-app purchases. This build sells nothing: purchases never complete, so listeners are
// kept but never called.
#include <functional>
#include <string>
#include <vector>

namespace Lumera::GameUtils {

class InAppManager {
 public:
  void AddListener(const std::string& product, std::function<void()> onPurchased);
  void BuyProductIDAdsRemove() {}
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

 private:
  struct Listener {
    std::string product;
    std::function<void()> onPurchased;
  };
  std::vector<Listener> listeners_;
};

}  // namespace Lumera::GameUtils
