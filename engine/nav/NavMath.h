#pragma once
// Stand-in for the core maths header until the engine core lands; the aliases match it exactly.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
using Vec3 = glm::vec3;
using Quat = glm::quat;
}  // namespace engine
