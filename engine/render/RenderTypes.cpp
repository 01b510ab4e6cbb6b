/*
 * Ties the field names used in data to C++ members: one call makes a chain per type, and each link
 * pairs a string with a pointer to member. The string is the field's name in the registry, so
 * renaming a member leaves data untouched as long as its string stays the same.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderFields.h"
#include "engine/render/Skybox.h"

namespace engine {

void RegisterRenderTypes() {
  // Particle effect assets have their own registration function, so their fields are not in this
  // list.
  RegisterParticleEffectAsset();
  Registry::Component<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("rect", &Camera::rect)
      .Field("depth", &Camera::depth);
  // A size may be zero but not negative; the other fields in this chain carry no limits.
  Registry::Component<MeshRenderer>("MeshRenderer")
      .Field("mesh", &MeshRenderer::mesh)
      .Field("size", &MeshRenderer::size, Limits::AtLeast(0, 1e4))
      .Field("center", &MeshRenderer::center)
      .Field("color", &MeshRenderer::color)
      .Field("shading", &MeshRenderer::shading)
      .Field("castShadows", &MeshRenderer::castShadows);
  Registry::Component<Light>("Light")
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("shadowStrength", &Light::shadowStrength)
      .Field("shadows", &Light::shadows);
  Registry::Component<ParticleEffect>("ParticleEffect")
      .Field("effect", &ParticleEffect::effect)
      .Field("scale", &ParticleEffect::scale)
      .Field("playOnStart", &ParticleEffect::playOnStart)
      .Field("destroyWhenDone", &ParticleEffect::destroyWhenDone);
  Registry::Component<Outline>("Outline")
      .Field("color", &Outline::color)
      .Field("width", &Outline::width)
      .Field("throughWalls", &Outline::throughWalls);
  // Registered as an asset and not as a component, unlike the types above. The two fog distances
  // are each kept from going below zero; the registration does not compare one with the other.
  Registry::Asset<Skybox>("Skybox")
      .Field("top", &Skybox::top)
      .Field("horizon", &Skybox::horizon)
      .Field("bottom", &Skybox::bottom)
      .Field("exponent", &Skybox::exponent)
      .Field("sunDirection", &Skybox::sunDirection)
      .Field("sunColor", &Skybox::sunColor)
      .Field("sunIntensity", &Skybox::sunIntensity)
      .Field("sunSize", &Skybox::sunSize)
      .Field("shadowStrength", &Skybox::shadowStrength)
      .Field("ambientStrength", &Skybox::ambientStrength)
      .Field("fog", &Skybox::fog)
      .Field("fogColor", &Skybox::fogColor)
      .Field("fogStart", &Skybox::fogStart, Limits::AtLeast(0))
      .Field("fogEnd", &Skybox::fogEnd, Limits::AtLeast(0));
}

}  // namespace engine
