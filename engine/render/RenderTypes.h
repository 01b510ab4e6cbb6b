#pragma once
// The maths types the render layer speaks in. They are the engine's own (glm underneath), declared
// here as well so that the pure-maths parts of this layer compile on glm alone.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a in 0..1

}  // namespace engine
