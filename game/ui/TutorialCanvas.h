#pragma once
// TutorialCanvas: marks the canvas that holds the first level's hint. It has no behaviour.
#include "engine/core/Component.h"

namespace farshot {

class TutorialCanvas : public engine::Component {};

}  // namespace farshot
