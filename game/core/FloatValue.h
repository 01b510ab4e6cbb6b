#pragma once
// A shared designer asset holding one number (a character's maximum hit points, for one). Several
// objects may share one asset; it is read-only once loaded.
#include "engine/core/Asset.h"

namespace farshot {

class FloatValue : public engine::Asset {
 public:
  float value = 0.0f;
};

}  // namespace farshot
