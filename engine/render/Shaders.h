#pragma once
// GLSL ES 3.00 sources of the render layer's programs. The same sources run on phones.
namespace engine::shaders {

extern const char* const kMeshVertex;    // lit / unlit meshes: world position, normal, light-space position
extern const char* const kMeshFragment;  // sun with shadow map, hemisphere ambient, fog
extern const char* const kDepthVertex;   // shadow map and outline stencil: position only
extern const char* const kDepthFragment;
extern const char* const kOutlineVertex;  // silhouette pushed out along smooth normals, in pixels
extern const char* const kOutlineFragment;
extern const char* const kSkyVertex;    // one full-screen triangle at the far plane
extern const char* const kSkyFragment;  // gradient and sun disc
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kOverlayVertex;  // 2D pixels, origin lower left
extern const char* const kOverlayFragment;

}  // namespace engine::shaders
