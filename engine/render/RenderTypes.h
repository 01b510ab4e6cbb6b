#pragma once
// Registers the render layer's component and asset types with the data registry (idempotent):
// Camera, MeshRenderer, Light, ParticleEffect, Outline and the Skybox asset.
namespace engine {

void RegisterRenderTypes();

}  // namespace engine
