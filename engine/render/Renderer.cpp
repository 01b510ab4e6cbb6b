/*
 * Turns one frame's list of draw items into a series of GL passes. Init has to succeed first, or
 * DrawScene returns without drawing. A frame begins with BeginFrame, which empties the lists;
 * camera, environment, outline groups and items follow, then DrawScene. There the shadow box is
 * fitted and Cull writes a visibility mask and a sort key per item, which the passes read by item
 * index. The passes also share GL state: one that changes depth writes, blending or culling sets
 * it back for the next.
 */
#include "engine/render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

#include "engine/render/Shaders.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
Vec3 Rgb(Color c) { return Vec3(c.r, c.g, c.b); }
}  // namespace

// The capacities reserved here are the limits that Submit and AddOutline test against, so nothing
// else may reserve or shrink these vectors. inView_ and sortKeys_ are resized to the capacity of
// items_, which makes any valid item index valid in them too.
Renderer::Renderer(const RendererDesc& desc) : desc_(desc), overlay_(desc.overlayQuads) {
  items_.reserve(static_cast<size_t>(std::max(desc_.maxDrawItems, 1)));
  // A group marks the stencil with its index + 1, which has to fit in 8 bits and differ from the
  // cleared 0. With 254 groups the marks run from 1 to 254.
  outlines_.reserve(static_cast<size_t>(std::clamp(desc_.maxOutlines, 1, 254)));
  drawOrder_.reserve(items_.capacity());
  inView_.resize(items_.capacity());
  sortKeys_.resize(items_.capacity());
  // Resized and not just reserved, because ParticlePass writes through data() and takes the quad
  // limit from size() / 4. The default of 8192 quads gives 32768 vertices.
  particleVerts_.resize(static_cast<size_t>(std::max(desc_.maxParticleQuads, 1)) * 4);
}

// Needs the GL context still current. A zero name means the object was never made, as when Init
// failed early or multisampling was not used.
Renderer::~Renderer() {
  if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
  if (msaaColor_) glDeleteRenderbuffers(1, &msaaColor_);
  if (msaaDepth_) glDeleteRenderbuffers(1, &msaaDepth_);
  if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  if (resolveColor_) glDeleteRenderbuffers(1, &resolveColor_);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
  if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
  if (particleIbo_) glDeleteBuffers(1, &particleIbo_);
}

// Stops at the first failure with ready_ still false, so a renderer that failed here draws no
// scene. Uniform locations are fetched once, after the programs are built, and the passes use the
// stored numbers.
bool Renderer::Init(std::string& error) {
  if (!mesh_.program.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error)) return false;
  if (!depth_.program.Build("depth", shaders::kDepthVertex, shaders::kDepthFragment, error)) return false;
  if (!outline_.program.Build("outline", shaders::kOutlineVertex, shaders::kOutlineFragment, error)) return false;
  if (!sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
  if (!particle_.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment, error)) return false;
  if (!overlay_.Init(error)) return false;

  const ShaderProgram& m = mesh_.program;
  mesh_.model = m.Location("uModel");
  mesh_.normalMat = m.Location("uNormalMat");
  mesh_.viewProj = m.Location("uViewProj");
  mesh_.lightViewProj = m.Location("uLightViewProj");
  mesh_.smooth = m.Location("uSmooth");
  mesh_.normalOffset = m.Location("uNormalOffset");
  mesh_.color = m.Location("uColor");
  mesh_.lit = m.Location("uLit");
  mesh_.toSun = m.Location("uToSun");
  mesh_.sunColor = m.Location("uSunColor");
  mesh_.ambSky = m.Location("uAmbSky");
  mesh_.ambEquator = m.Location("uAmbEquator");
  mesh_.ambGround = m.Location("uAmbGround");
  mesh_.camPos = m.Location("uCamPos");
  mesh_.fogColor = m.Location("uFogColor");
  mesh_.fog = m.Location("uFog");
  mesh_.shadowMap = m.Location("uShadowMap");
  mesh_.shadowStrength = m.Location("uShadowStrength");
  depth_.model = depth_.program.Location("uModel");
  depth_.viewProj = depth_.program.Location("uViewProj");
  outline_.model = outline_.program.Location("uModel");
  outline_.normalMat = outline_.program.Location("uNormalMat");
  outline_.viewProj = outline_.program.Location("uViewProj");
  outline_.color = outline_.program.Location("uColor");
  outline_.viewport = outline_.program.Location("uViewport");
  outline_.width = outline_.program.Location("uWidth");
  skyInvViewProj_ = sky_.Location("uInvViewProj");
  skyCamPos_ = sky_.Location("uCamPos");
  skyTop_ = sky_.Location("uTop");
  skyHorizon_ = sky_.Location("uHorizon");
  skyBottom_ = sky_.Location("uBottom");
  skyExponent_ = sky_.Location("uExponent");
  skyToSun_ = sky_.Location("uToSun");
  skySunColor_ = sky_.Location("uSunColor");
  skySunCos_ = sky_.Location("uSunCos");
  partViewProj_ = particle_.Location("uViewProj");
  partCamPos_ = particle_.Location("uCamPos");
  partFogColor_ = particle_.Location("uFogColor");
  partFog_ = particle_.Location("uFog");

  if (!shadow_.Init(std::max(desc_.shadowMapSize, 64))) {
    error = "the shadow map's depth target is not supported by this GL";
    return false;
  }
  // SkyPass draws three vertices with no vertex buffer; this array object without attributes is
  // what it binds for that.
  glGenVertexArrays(1, &emptyVao_);

  // Particle quads: one dynamic vertex buffer, indices made once.
  glGenVertexArrays(1, &particleVao_);
  // The buffer gets its full size now with no contents; ParticlePass later overwrites just the
  // front part it needs.
  glGenBuffers(1, &particleVbo_);
  glGenBuffers(1, &particleIbo_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVerts_.size() * sizeof(ParticleVertex)), nullptr,
               GL_DYNAMIC_DRAW);
  size_t quads = particleVerts_.size() / 4;
  std::vector<uint32_t> idx(quads * 6);
  // Two triangles per quad sharing the diagonal from corner 0 to corner 2. Quad 1 starts at vertex
  // 4 and gets 4, 5, 6 and 4, 6, 7. The indices are 32-bit because 16-bit ones would run out past
  // 16384 quads, and the count is configurable.
  for (uint32_t q = 0; q < quads; ++q) {
    uint32_t b = q * 4;
    uint32_t* o = &idx[q * 6];
    o[0] = b, o[1] = b + 1, o[2] = b + 2, o[3] = b, o[4] = b + 2, o[5] = b + 3;
  }
  // The vertex array object remembers this binding and the attribute layout below, so it must be
  // bound at this point. ParticlePass can then draw after binding the array object alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                        reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                        reinterpret_cast<void*>(offsetof(ParticleVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                        reinterpret_cast<void*>(offsetof(ParticleVertex, color)));
  glBindVertexArray(0);

  unitShapes_[static_cast<int>(MeshKind::Box)] = AddMesh(ProceduralMesh::Box());
  unitShapes_[static_cast<int>(MeshKind::Cylinder)] = AddMesh(ProceduralMesh::Cylinder());
  unitShapes_[static_cast<int>(MeshKind::Sphere)] = AddMesh(ProceduralMesh::Sphere());
  unitShapes_[static_cast<int>(MeshKind::Plane)] = AddMesh(ProceduralMesh::Plane());
  unitShapes_[static_cast<int>(MeshKind::Capsule)] = AddMesh(ProceduralMesh::Capsule());
  ready_ = true;
  return true;
}

// ---- meshes ----

MeshId Renderer::AddMesh(const MeshData& data) {
  // Index 0xFFFF means "no mesh", so the list stops short of it and a full list returns an invalid
  // id, which Submit turns away. Meshes are appended and not removed, so an id stays good, and the
  // unique_ptr keeps a GpuMesh in place when the vector grows.
  if (meshes_.size() >= 0xFFFE) return {};
  meshes_.push_back(std::make_unique<GpuMesh>(data));
  return MeshId{static_cast<uint16_t>(meshes_.size() - 1)};
}

// Null for an invalid or unknown id. Submit checks this once per item, which is why the passes use
// the result without a test.
const GpuMesh* Renderer::mesh(MeshId id) const {
  return id.valid() && id.index < meshes_.size() ? meshes_[id.index].get() : nullptr;
}

// The caller must build its model matrix with the returned scale, not with size. A plane's y scale
// is fixed at 1: a zero there would leave a matrix with no inverse, and DrawMeshItem inverts it
// for the normals.
MeshId Renderer::ShapeMesh(MeshKind kind, Vec3 size, Vec3& scale) {
  int k = std::clamp(static_cast<int>(kind), 0, 4);
  if (kind != MeshKind::Capsule) {
    scale = kind == MeshKind::Plane ? Vec3(size.x, 1.0f, size.z) : size;
    return unitShapes_[k];
  }
  // Capsules keep round caps: one mesh per size (to the millimetre), made on first use.
  scale = Vec3(1.0f);
  // size.x is a diameter in metres, so times 500 gives the radius in millimetres. A capsule of 0.8
  // by 1.8 gets the key 400, 1800; one 0.8004 wide rounds to the same key and shares the mesh. The
  // mesh is built from the rounded numbers, so it does not depend on which size came first.
  int r = static_cast<int>(std::lround(size.x * 500.0f));
  int h = static_cast<int>(std::lround(size.y * 1000.0f));
  for (const CapsuleKey& c : capsules_)
    if (c.radiusMm == r && c.heightMm == h) return c.mesh;
  MeshId id = AddMesh(ProceduralMesh::Capsule(static_cast<float>(r) / 1000.0f, static_cast<float>(h) / 1000.0f));
  capsules_.push_back({r, h, id});
  return id;
}

// ---- frame ----

void Renderer::BeginFrame(int width, int height) {
  // A zero-sized window still gives a target of at least one pixel. clear() keeps the capacity, so
  // the limits hold from frame to frame. Camera and environment are not reset and keep their last
  // values until set again, while outline group numbers from the previous frame no longer apply.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  items_.clear();
  outlines_.clear();
  stats_ = {};
}

void Renderer::SetCamera(const CameraMath& camera) { camera_ = camera; }

void Renderer::SetEnvironment(const Environment& e) { env_ = e; }

int Renderer::AddOutline(const OutlineStyle& style) {
  // Comparing with the capacity keeps push_back from reallocating. The returned index is the
  // number to put in DrawItem::outline.
  if (outlines_.size() >= outlines_.capacity()) return -1;
  outlines_.push_back(style);
  return static_cast<int>(outlines_.size()) - 1;
}

// Counts an item as dropped when the list is full and also when its mesh is unknown. The outline
// group is not checked here; OutlinePass ignores numbers outside its list.
bool Renderer::Submit(const DrawItem& item) {
  if (items_.size() >= items_.capacity() || !mesh(item.mesh)) {
    ++stats_.dropped;
    return false;
  }
  items_.push_back(item);
  return true;
}

void Renderer::DrawScene(const ParticleSystem* particles) {
  if (!ready_) return;
  stats_.items = static_cast<int>(items_.size());
  viewProj_ = camera_.ViewProjectionMatrix();
  // Normalising a zero vector would give NaN, so a missing sun direction becomes straight down.
  // The uniforms for the meshes and the sky use the same fallback, which keeps shading and shadows
  // in agreement.
  Vec3 sunDir = glm::length(env_.sunDirection) > 1e-6f ? glm::normalize(env_.sunDirection) : Vec3(0, -1, 0);
  float radius = desc_.shadowDistance * 0.5f;
  // With the default 80 m the radius is 40: the centre lies 40 m ahead of the camera and the
  // fitted radius is 46, a margin of 15 percent. Both matrices must be ready before Cull, which
  // tests items against each.
  lightViewProj_ = shadow_.Fit(camera_.position + camera_.forward() * radius, radius * 1.15f, sunDir);
  Cull();

  glEnable(GL_DEPTH_TEST);
  // Equal depths pass: OutlinePass draws items a second time at their own depth, and GL_LESS would
  // reject them. It also lets through a fragment lying exactly at the cleared depth.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // glClear obeys the scissor and the write masks, so what earlier drawing left behind is reset
  // before anything is cleared.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilMask(0xFF);
  ShadowPass();

  BindSceneTarget();
  glViewport(0, 0, width_, height_);
  // The clear covers the whole target, and parts outside the camera's rectangle keep the fog
  // colour. Stencil 0 is a value no outline group uses as its mark.
  glClearColor(env_.fogColor.r, env_.fogColor.g, env_.fogColor.b, 1.0f);
  glClearStencil(0);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // The camera's own rectangle of the screen (the whole of it unless its rect says otherwise).
  const PixelRect& r = camera_.pixelRect;
  glViewport(static_cast<GLint>(std::lround(r.x)), static_cast<GLint>(std::lround(r.y)),
             std::max(1, static_cast<GLsizei>(std::lround(r.width))),
             std::max(1, static_cast<GLsizei>(std::lround(r.height))));
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  // Only the camera's draw rectangle, when it has one (whole pixels, rounded outward).
  const PixelRect& d = camera_.drawRect;
  // A rectangle without area means no limit. The edges are rounded, not the width: x 10.4 and
  // width 20.2 end at 30.6, giving pixels 10 to 31, 21 wide. This comes after the clear, which
  // would otherwise be cut to the rectangle as well.
  if (d.width > 0 && d.height > 0) {
    const GLint x0 = static_cast<GLint>(std::floor(d.x)), y0 = static_cast<GLint>(std::floor(d.y));
    const GLint x1 = static_cast<GLint>(std::ceil(d.x + d.width)), y1 = static_cast<GLint>(std::ceil(d.y + d.height));
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
  }

  // The order matters. Opaque items fill the depth buffer that the later passes test against, and
  // the blended passes come last because they mix with the colour already there.
  OpaquePass();
  SkyPass();
  OutlinePass();
  TransparentPass();
  if (particles) ParticlePass(*particles);
  // Blits obey the scissor too; left on, it would copy just the camera's draw rectangle to the
  // screen.
  glDisable(GL_SCISSOR_TEST);
  ResolveSceneTarget();

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

// The GL names are made once, and storage is allocated again only when the frame size changes.
// When multisampling is off, the screen itself is the target.
void Renderer::BindSceneTarget() {
  if (desc_.msaaSamples <= 1) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  if (!msaaFbo_ || msaaWidth_ != width_ || msaaHeight_ != height_) {
    if (!msaaFbo_) {
      glGenFramebuffers(1, &msaaFbo_);
      glGenRenderbuffers(1, &msaaColor_);
      glGenRenderbuffers(1, &msaaDepth_);
      glGenFramebuffers(1, &resolveFbo_);
      glGenRenderbuffers(1, &resolveColor_);
    }
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for more samples than the driver allows is a GL error, so a request for 8 where the
    // limit is 4 becomes 4.
    msaaSamples_ = std::min(desc_.msaaSamples, static_cast<int>(maxSamples));
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaaSamples_, GL_RGBA8, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    // Stencil is part of the format because OutlinePass needs it. The resolve target below has
    // colour alone, which is all that gets copied.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaaSamples_, GL_DEPTH24_STENCIL8, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // A plain target of the same format: multisampled blits may not change format, and the
    // screen's format is the window system's.
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    msaaWidth_ = width_;
    msaaHeight_ = height_;
    if (!ok) {
      desc_.msaaSamples = 0;  // not supported here: draw straight to the screen from now on
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
}

// Two copies: the first merges the samples into the plain target, the second moves that to the
// screen. Source and destination rectangles are identical, as a multisampled blit requires. The
// screen stays bound afterwards, so what the caller draws next lands there.
void Renderer::ResolveSceneTarget() {
  if (desc_.msaaSamples <= 1 || !msaaFbo_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Uses the size from BeginFrame, so that must come first. It clears the screen directly and leaves
// the multisampled target alone. Masks and scissor are reset because they would limit the clear.
void Renderer::ClearScreen(Color c) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  glClearColor(c.r, c.g, c.b, c.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

namespace {
// The six planes (x, y, z, w; inside where dot >= 0) of a view-projection's clip volume.
void FrustumPlanes(const Mat4& m, Vec4 out[6]) {
  // GLM indexes by column and then row, so r0 to r3 gather the matrix rows. A point's clip x is r0
  // · p and its w is r3 · p; the condition -w <= x becomes (r3 + r0) · p >= 0, and the other five
  // follow in the same way.
  Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  out[0] = r3 + r0, out[1] = r3 - r0, out[2] = r3 + r1, out[3] = r3 - r1, out[4] = r3 + r2, out[5] = r3 - r2;
}
bool SphereInside(const Vec4 planes[6], Vec3 c, float r) {
  for (int i = 0; i < 6; ++i) {
    Vec3 n(planes[i]);
    // The planes are not normalised, so the radius is multiplied by the normal's length instead.
    // With normal (2, 0, 0), w 0, radius 1 and centre x = -1.5, -3 is below -2 and the sphere is
    // out. A sphere near a corner can pass while being outside, which costs a draw but loses
    // nothing visible.
    if (glm::dot(n, c) + planes[i].w < -r * glm::length(n)) return false;
  }
  return true;
}
}  // namespace

// Bounds each item by a sphere: half the box diagonal times the largest axis scale. A unit box
// scaled by (2, 1, 4) gets 0.866 * 4, about 3.46, large enough at any rotation.
void Renderer::Cull() {
  Vec4 cam[6], light[6];
  FrustumPlanes(viewProj_, cam);
  FrustumPlanes(lightViewProj_, light);
  for (size_t i = 0; i < items_.size(); ++i) {
    const DrawItem& it = items_[i];
    const GpuMesh* m = mesh(it.mesh);
    Vec3 half = (m->boundsMax() - m->boundsMin()) * 0.5f;
    Vec3 centre = Vec3(it.model * Vec4((m->boundsMax() + m->boundsMin()) * 0.5f, 1.0f));
    float scale =
        std::max({glm::length(Vec3(it.model[0])), glm::length(Vec3(it.model[1])), glm::length(Vec3(it.model[2]))});
    float r = glm::length(half) * scale;
    // The two tests are kept apart because an item outside the camera's view can still throw a
    // shadow into it. Bit 1 admits it to the camera passes, bit 2 to the shadow pass.
    inView_[i] =
        static_cast<uint8_t>((SphereInside(cam, centre, r) ? 1 : 0) | (SphereInside(light, centre, r) ? 2 : 0));
    if (!(inView_[i] & 1)) ++stats_.culled;
    // Squared distances sort the same as distances and save the root. OpaquePass uses these keys;
    // TransparentPass later writes its own over them.
    sortKeys_[i] = glm::dot(centre - camera_.position, centre - camera_.position);
  }
}

void Renderer::ShadowPass() {
  shadow_.BeginPass();
  // Back faces only: closed shapes cast from their far side (less acne on lit faces), and the
  // single-sided ground planes, which would fill the whole map, cast nothing.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(0.5f, 1.0f);
  depth_.program.Use();
  ShaderProgram::Set(depth_.viewProj, lightViewProj_);
  for (size_t i = 0; i < items_.size(); ++i) {
    const DrawItem& it = items_[i];
    // Tests the shadow bit, not the camera bit. Unlit items do cast; transparent ones do not,
    // whatever their castShadows says.
    if (!it.castShadows || it.shading == Shading::Transparent || !(inView_[i] & 2)) continue;
    ShaderProgram::Set(depth_.model, it.model);
    mesh(it.mesh)->Draw();
    ++stats_.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  // Later passes switch culling on and off but do not choose the face again, so it has to be back
  // faces from here on.
  glCullFace(GL_BACK);
}

// Called by both mesh passes, since the sky and the outlines change the current program in
// between.
void Renderer::SetMeshFrameUniforms() {
  mesh_.program.Use();
  // sunDirection is the way the light travels; the shader gets the opposite, pointing at the sun.
  Vec3 toSun = -glm::normalize(glm::length(env_.sunDirection) > 1e-6f ? env_.sunDirection : Vec3(0, -1, 0));
  ShaderProgram::Set(mesh_.viewProj, viewProj_);
  ShaderProgram::Set(mesh_.lightViewProj, lightViewProj_);
  // Back faces fill the map, so lit faces need next to no push; a large one would lift the shadow
  // off the ground along the foot of every wall.
  ShaderProgram::Set(mesh_.normalOffset, shadow_.texelWorldSize() * 0.25f);
  ShaderProgram::Set(mesh_.toSun, toSun);
  ShaderProgram::Set(mesh_.sunColor, Rgb(env_.sunColor) * env_.sunIntensity);
  ShaderProgram::Set(mesh_.ambSky, Rgb(env_.ambientSky) * env_.ambientIntensity);
  ShaderProgram::Set(mesh_.ambEquator, Rgb(env_.ambientEquator) * env_.ambientIntensity);
  ShaderProgram::Set(mesh_.ambGround, Rgb(env_.ambientGround) * env_.ambientIntensity);
  ShaderProgram::Set(mesh_.camPos, camera_.position);
  ShaderProgram::Set(mesh_.fogColor, Rgb(env_.fogColor));
  // Fog is packed as start, end and an on/off flag, so 20 to 100 m with fog on is (20, 100, 1).
  ShaderProgram::Set(mesh_.fog, Vec3(env_.fogStart, env_.fogEnd, env_.fog ? 1.0f : 0.0f));
  ShaderProgram::Set(mesh_.shadowStrength, std::clamp(env_.shadowStrength, 0.0f, 1.0f));
  ShaderProgram::Set(mesh_.shadowMap, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadow_.texture());
}

void Renderer::DrawMeshItem(const DrawItem& it, bool transparent) {
  const GpuMesh* gm = mesh(it.mesh);
  // The inverse transpose keeps normals perpendicular under uneven scaling: a mesh stretched by
  // (2, 1, 1) has its normals scaled by (0.5, 1, 1).
  glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(it.model)));
  ShaderProgram::Set(mesh_.model, it.model);
  ShaderProgram::Set(mesh_.normalMat, normalMat);
  ShaderProgram::Set(mesh_.smooth, it.shading == Shading::Smooth ? 1.0f : 0.0f);
  ShaderProgram::Set(mesh_.lit, it.shading == Shading::Unlit ? 0 : 1);
  Color c = it.color;
  // Blending is off for these items, so a lower alpha would be written straight into the target.
  if (!transparent) c.a = 1.0f;
  ShaderProgram::Set(mesh_.color, c);
  gm->Draw();
  ++stats_.drawCalls;
  // Triangles are counted here alone; shadow, sky, outline and particle draws add to drawCalls but
  // not to this number.
  stats_.triangles += gm->indexCount() / 3;
}

void Renderer::OpaquePass() {
  // Front to back: what is near fills the depth buffer first, so the fragments it hides further back
  // fail the depth test before they are shaded.
  drawOrder_.clear();
  for (int i = 0; i < static_cast<int>(items_.size()); ++i)
    if (items_[static_cast<size_t>(i)].shading != Shading::Transparent && (inView_[static_cast<size_t>(i)] & 1))
      drawOrder_.push_back(i);
  std::sort(drawOrder_.begin(), drawOrder_.end(),
            [this](int a, int b) { return sortKeys_[static_cast<size_t>(a)] < sortKeys_[static_cast<size_t>(b)]; });
  SetMeshFrameUniforms();
  for (int i : drawOrder_) DrawMeshItem(items_[static_cast<size_t>(i)], false);
}

void Renderer::SkyPass() {
  // Without depth writes the sky cannot hide what is drawn after it.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  sky_.Use();
  Vec3 toSun = -glm::normalize(glm::length(env_.sunDirection) > 1e-6f ? env_.sunDirection : Vec3(0, -1, 0));
  ShaderProgram::Set(skyInvViewProj_, glm::inverse(viewProj_));
  ShaderProgram::Set(skyCamPos_, camera_.position);
  ShaderProgram::Set(skyTop_, Rgb(env_.skyTop));
  ShaderProgram::Set(skyHorizon_, Rgb(env_.skyHorizon));
  ShaderProgram::Set(skyBottom_, Rgb(env_.skyBottom));
  ShaderProgram::Set(skyExponent_, std::max(env_.skyExponent, 0.01f));
  ShaderProgram::Set(skyToSun_, toSun);
  ShaderProgram::Set(skySunColor_, Rgb(env_.sunColor));
  // The size is in degrees, held between 0.05 and 30, and passed as a cosine; a size of 60 is
  // treated as 30 and gives about 0.866.
  ShaderProgram::Set(skySunCos_, std::cos(std::clamp(env_.sunDiscSize, 0.05f, 30.0f) * kDegToRad));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
}

void Renderer::OutlinePass() {
  if (outlines_.empty()) return;
  bool any = false;
  // Looks for an item in a valid group first, so a frame with styles but no members skips the
  // state changes.
  for (const DrawItem& it : items_) any = any || (it.outline >= 0 && it.outline < static_cast<int>(outlines_.size()));
  if (!any) return;
  // Each group marks its own silhouette in the stencil (value group + 1), then draws its hull,
  // pushed out along the smooth normals, wherever the stencil does not hold its mark.
  glEnable(GL_STENCIL_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  for (int g = 0; g < static_cast<int>(outlines_.size()); ++g) {
    const OutlineStyle& s = outlines_[static_cast<size_t>(g)];
    // The setting holds for both the mark and the hull. With the depth test on, hidden parts fail
    // it and neither mark the stencil nor show an outline.
    if (s.throughWalls)
      glDisable(GL_DEPTH_TEST);
    else
      glEnable(GL_DEPTH_TEST);
    glStencilFunc(GL_ALWAYS, g + 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    // Colour writes are off and depth writes already are, so this draw changes nothing but the
    // stencil.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    depth_.program.Use();
    ShaderProgram::Set(depth_.viewProj, viewProj_);
    for (size_t i = 0; i < items_.size(); ++i) {
      const DrawItem& it = items_[i];
      if (it.outline != g || !(inView_[i] & 1)) continue;
      ShaderProgram::Set(depth_.model, it.model);
      mesh(it.mesh)->Draw();
      ++stats_.drawCalls;
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The members of a group share one mark, so the line runs around them as a whole and not
    // between touching members. Other groups' marks do not block the hull, so the stencil needs no
    // clearing between groups.
    glStencilFunc(GL_NOTEQUAL, g + 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    bool blend = s.color.a < 0.999f;
    if (blend) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    outline_.program.Use();
    ShaderProgram::Set(outline_.viewProj, viewProj_);
    // The camera's rectangle, not the whole window, is the viewport in use here; the width in
    // pixels is relative to it.
    ShaderProgram::Set(outline_.viewport,
                       Vec2(std::max(camera_.pixelRect.width, 1.0f), std::max(camera_.pixelRect.height, 1.0f)));
    ShaderProgram::Set(outline_.width, std::max(s.width, 0.0f));
    ShaderProgram::Set(outline_.color, s.color);
    for (size_t i = 0; i < items_.size(); ++i) {
      const DrawItem& it = items_[i];
      if (it.outline != g || !(inView_[i] & 1)) continue;
      ShaderProgram::Set(outline_.model, it.model);
      ShaderProgram::Set(outline_.normalMat, glm::transpose(glm::inverse(glm::mat3(it.model))));
      mesh(it.mesh)->Draw();
      ++stats_.drawCalls;
    }
    if (blend) glDisable(GL_BLEND);
  }
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
}

void Renderer::TransparentPass() {
  drawOrder_.clear();
  Vec3 eye = camera_.position;
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    const DrawItem& it = items_[static_cast<size_t>(i)];
    if (it.shading != Shading::Transparent || !(inView_[static_cast<size_t>(i)] & 1)) continue;
    Vec3 p(it.model[3]);
    // Replaces the key from Cull, which measured to the centre of the bounds. This is possible
    // only because OpaquePass has already finished with those keys.
    sortKeys_[static_cast<size_t>(i)] = glm::dot(p - eye, p - eye);
    drawOrder_.push_back(i);
  }
  if (drawOrder_.empty()) return;
  // Back to front, by the object's origin, so that blending layers the nearer over the farther.
  std::sort(drawOrder_.begin(), drawOrder_.end(),
            [this](int a, int b) { return sortKeys_[static_cast<size_t>(a)] > sortKeys_[static_cast<size_t>(b)]; });
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
  // 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Still tested against opaque depth, but not written, so one transparent item cannot cut away
  // another.
  glDepthMask(GL_FALSE);
  SetMeshFrameUniforms();
  for (int i : drawOrder_) DrawMeshItem(items_[static_cast<size_t>(i)], true);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void Renderer::ParticlePass(const ParticleSystem& particles) {
  // The quads are built on the CPU from the camera's right and up vectors, into the array sized by
  // the constructor. Its size / 4 is passed as the limit.
  int quads = particles.BuildQuads(camera_.position, camera_.right(), camera_.up(), particleVerts_.data(),
                                   static_cast<int>(particleVerts_.size() / 4));
  stats_.particles = quads;
  if (quads == 0) return;
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  // Uploads the used part alone: 100 quads are 400 vertices, drawn below with 600 of the prepared
  // indices. Data left behind that part from earlier frames is not drawn.
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(static_cast<size_t>(quads) * 4 * sizeof(ParticleVertex)),
                  particleVerts_.data());
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied; additive particles write alpha 0
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  particle_.Use();
  ShaderProgram::Set(partViewProj_, viewProj_);
  ShaderProgram::Set(partCamPos_, camera_.position);
  ShaderProgram::Set(partFogColor_, Rgb(env_.fogColor));
  ShaderProgram::Set(partFog_, Vec3(env_.fogStart, env_.fogEnd, env_.fog ? 1.0f : 0.0f));
  glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
  // Puts blending, depth writes and culling back, as the other passes do.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

}  // namespace engine
