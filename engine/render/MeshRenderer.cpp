/*
 * Keeps live renderers in one shared list and places each shape in the world.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"

namespace engine {
namespace {

std::vector<MeshRenderer*>& Renderers() {
  static auto* all = [] {
    auto* v = new std::vector<MeshRenderer*>();  // never destroyed: renderers may outlive statics at exit
    v->reserve(1024);
    return v;
  }();
  return *all;
}

}  // namespace

MeshRenderer::MeshRenderer() { Renderers().push_back(this); }

MeshRenderer::~MeshRenderer() { std::erase(Renderers(), this); }

const std::vector<MeshRenderer*>& MeshRenderer::All() { return Renderers(); }

// The translation is applied first, in local space, so the object's own transform carries the
// offset along when it turns or moves.
Mat4 MeshRenderer::ShapeMatrix() const { return glm::translate(transform().localToWorldMatrix(), center); }

}  // namespace engine
