#pragma once
// The kit's attribution manager. Nothing is measured or sent in this build; Init only records that the
// ad SDK came up, so that a later attribution partner knows where to start.
namespace Lumera::GameUtils {

class MmpManager {
 public:
  void Init() { initialised_ = true; }
  bool initialised() const { return initialised_; }

 private:
  bool initialised_ = false;
};

}  // namespace Lumera::GameUtils
