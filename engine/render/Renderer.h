#pragma once
// The scene renderer on OpenGL ES 3.0. Each frame the caller hands it a camera, the environment
// and a list of draw items (mesh, model matrix, colour, shading), and the renderer draws, in order:
// the sun's shadow map, opaque items (flat lit, smooth lit, unlit), the sky behind them, outlines
// of highlighted groups, transparent items back to front, and particles. The 2D overlay is drawn
// after, by the caller, through overlay().
//
// Every per-frame list is sized up front (RendererDesc); Submit drops and counts what does not fit,
// so a frame never allocates. Meshes live as long as the renderer.
//
// Does NOT know about game objects or components: the render system walks the scene and submits.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/CameraMath.h"
#include "engine/render/Environment.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/OverlayBatch.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShadowMap.h"

namespace engine {

enum class Shading { Flat, Smooth, Unlit, Transparent };

struct MeshId {
  uint16_t index = 0xFFFF;
  bool valid() const { return index != 0xFFFF; }
  friend bool operator==(MeshId, MeshId) = default;
};

struct DrawItem {
  Mat4 model{1.0f};
  Color color{1.0f};
  MeshId mesh;
  Shading shading = Shading::Flat;
  bool castShadows = true;
  int outline = -1;  // a group from AddOutline this frame, or -1
};

struct OutlineStyle {
  Color color{1.0f, 0.25f, 0.15f, 1.0f};
  float width = 3.0f;         // pixels
  bool throughWalls = false;  // also drawn where the group is hidden behind other things
};

struct RendererDesc {
  int maxDrawItems = 4096;
  int maxOutlines = 64;
  int shadowMapSize = 2048;
  float shadowDistance = 80.0f;  // metres in front of the camera that get shadows
  int maxParticleQuads = 8192;
  int overlayQuads = 8192;
  // Multisampled edges: the scene is drawn into an offscreen target with this many samples and
  // resolved to the screen (0 or 1: straight to the screen). Costs fill rate; phones take 4 well.
  int msaaSamples = 0;
};

struct RenderStats {
  int items = 0;
  int dropped = 0;  // submits beyond maxDrawItems
  int drawCalls = 0;
  int triangles = 0;
  int particles = 0;
  int culled = 0;  // items outside the camera's view (not drawn in the camera passes)
};

class Renderer {
 public:
  explicit Renderer(const RendererDesc& desc = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the programs and makes the GL objects; needs a current context. On failure says why.
  bool Init(std::string& error);

  // ---- meshes ----
  // The shared mesh of a shape at a size, and the scale the model matrix must apply to it (the box,
  // cylinder, sphere and plane meshes are unit-sized; capsules are built per size to keep their caps
  // round). Sizes as in ProceduralMesh (capsule: x = diameter, y = height).
  MeshId ShapeMesh(MeshKind kind, Vec3 size, Vec3& scale);
  MeshId AddMesh(const MeshData& data);
  const GpuMesh* mesh(MeshId id) const;

  // ---- one frame ----
  void BeginFrame(int width, int height);
  void SetCamera(const CameraMath& camera);
  void SetEnvironment(const Environment& environment);
  int AddOutline(const OutlineStyle& style);  // -1 when full
  bool Submit(const DrawItem& item);
  void DrawScene(const ParticleSystem* particles = nullptr);
  // Instead of DrawScene when there is nothing to look through.
  void ClearScreen(Color color);
  OverlayBatch& overlay() { return overlay_; }

  int width() const { return width_; }
  int height() const { return height_; }
  const RenderStats& stats() const { return stats_; }
  const Environment& environment() const { return env_; }
  const CameraMath& camera() const { return camera_; }

 private:
  struct MeshProgram {
    ShaderProgram program;
    int model, normalMat, viewProj, lightViewProj, smooth, normalOffset, color, lit, toSun, sunColor, ambSky,
        ambEquator, ambGround, camPos, fogColor, fog, shadowMap, shadowStrength;
  };
  struct SimpleProgram {
    ShaderProgram program;
    int model = -1, normalMat = -1, viewProj = -1, color = -1, viewport = -1, width = -1;
  };
  struct CapsuleKey {
    int radiusMm, heightMm;
    MeshId mesh;
  };

  void ShadowPass();
  void OpaquePass();
  void SkyPass();
  void OutlinePass();
  void TransparentPass();
  void ParticlePass(const ParticleSystem& particles);
  void SetMeshFrameUniforms();
  void Cull();
  void BindSceneTarget();  // the multisampled target (made or resized on demand), else the screen
  void ResolveSceneTarget();
  void DrawMeshItem(const DrawItem& item, bool transparent);

  RendererDesc desc_;
  std::vector<std::unique_ptr<GpuMesh>> meshes_;
  MeshId unitShapes_[5];
  std::vector<CapsuleKey> capsules_;
  std::vector<DrawItem> items_;
  std::vector<OutlineStyle> outlines_;
  std::vector<int> drawOrder_;   // the opaque pass's, then the transparent pass's order of items
  std::vector<uint8_t> inView_;  // per item: 1 seen by the camera, 2 inside the shadow box
  std::vector<float> sortKeys_;  // squared distance from the camera, per item
  std::vector<ParticleVertex> particleVerts_;

  CameraMath camera_;
  Environment env_;
  ShadowMap shadow_;
  Mat4 viewProj_{1.0f}, lightViewProj_{1.0f};
  int width_ = 1, height_ = 1;
  RenderStats stats_;

  MeshProgram mesh_;
  SimpleProgram depth_, outline_;
  ShaderProgram sky_, particle_;
  int skyInvViewProj_, skyCamPos_, skyTop_, skyHorizon_, skyBottom_, skyExponent_, skyToSun_, skySunColor_, skySunCos_;
  int partViewProj_, partCamPos_, partFogColor_, partFog_;
  unsigned emptyVao_ = 0, particleVao_ = 0, particleVbo_ = 0, particleIbo_ = 0;
  unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0, resolveFbo_ = 0, resolveColor_ = 0;
  int msaaWidth_ = 0, msaaHeight_ = 0, msaaSamples_ = 0;
  OverlayBatch overlay_;
  bool ready_ = false;
};

}  // namespace engine
