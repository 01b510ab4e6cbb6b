/*
 * GLSL sources for meshes, depth-only passes, outlines, the sky, particles and the 2D overlay,
 * kept as string constants. A vertex shader and its fragment partner must agree on the names and
 * types of what passes between them, and vertex buffers must match the attribute locations by
 * number. Meshes and particles use the same fog formula, so change both together or particles will
 * stand out against the scene.
 */
#include "engine/render/Shaders.h"

namespace engine::shaders {

// uSmooth blends from the face normal (0) to the smooth one (1); the mix of two unit vectors can
// be shorter than 1, hence the normalize. Only the shadow lookup point is moved along the normal,
// by uNormalOffset world units, which keeps a surface from shadowing itself without shifting what
// is drawn.
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aSmooth;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uSmooth;
uniform float uNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vLight;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vec3 n = normalize(uNormalMat * mix(aNormal, aSmooth, uSmooth));
  vWorld = w.xyz;
  vNormal = n;
  vLight = uLightViewProj * vec4(w.xyz + n * uNormalOffset, 1.0);
  gl_Position = uViewProj * w;
}
)";

// Back faces flip the normal, so both sides of a thin mesh are lit. Shadow dims only the sun term,
// and points outside the map count as lit. Ambient runs from uAmbGround at n.y = -1 through
// uAmbEquator at 0 to uAmbSky at 1. Fog from 60 to 300 gives (180 - 60) / 240 = 0.5 at distance
// 180; the 0.001 floor prevents a division by zero when start equals end, and uFog.z = 0 turns fog
// off.
const char* const kMeshFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vLight;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbEquator;
uniform vec3 uAmbGround;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, on
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
out vec4 fragColor;

// One tap: the depth texture compares and filters the four texels around the point itself.
float Shadow() {
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
  return texture(uShadowMap, p);
}

void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 col = uColor.rgb;
  if (uLit == 1) {
    float ndl = max(dot(n, uToSun), 0.0);
    float sh = mix(1.0, Shadow(), uShadowStrength);
    vec3 amb = n.y >= 0.0 ? mix(uAmbEquator, uAmbSky, n.y) : mix(uAmbEquator, uAmbGround, -n.y);
    col *= amb + uSunColor * ndl * sh;
  }
  float f = clamp((distance(vWorld, uCamPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) * uFog.z;
  fragColor = vec4(mix(col, uFogColor, f), uColor.a);
}
)";

const char* const kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

// Depth comes from gl_Position, so nothing needs writing here. If a colour buffer is bound, mask
// colour writes off, since the colour output is undefined.
const char* const kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

const char* const kOutlineVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec3 aSmooth;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform vec2 uViewport;
uniform float uWidth;
void main() {
  vec4 clip = uViewProj * uModel * vec4(aPos, 1.0);
  vec4 nclip = uViewProj * vec4(normalize(uNormalMat * aSmooth), 0.0);
  // Scaled so the larger screen component is one pixel: edges of boxes get the full width on both
  // axes at their corners instead of leaving notches.
  vec2 d = nclip.xy * uViewport;
  float l = max(abs(d.x), abs(d.y));
  d = l > 1e-6 ? d / l : vec2(0.0);
  clip.xy += d * uWidth * 2.0 / uViewport * clip.w;
  gl_Position = clip;
}
)";

const char* const kOutlineFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Needs no vertex buffer: drawing three vertices gives IDs 0, 1 and 2 the corners (-1,-1), (3,-1)
// and (-1,3), a triangle that covers the screen. Its depth is exactly 1, so against a buffer
// cleared to 1 the depth test must accept equal values.
const char* const kSkyVertex = R"(#version 300 es
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
out vec3 vDir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  // Points of the far plane are affine in screen position, so the view ray interpolates exactly.
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = far.xyz / far.w - uCamPos;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// With uExponent 4, a ray at y = 0.5 is already 1 - 0.5^4 = 0.94 of the way to uTop; below the
// horizon the doubled exponent makes the change faster still. The glow terms are the 12th and 64th
// powers of the cosine to the sun, built by multiplication. The disc's edge is softened by a
// quarter of 1 - uSunCos on either side.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uExponent;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uSunCos;  // cosine of the disc's angular radius
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vDir);
  float y = dir.y;
  // Leaves the horizon colour quickly: a thin warm band, then the sky's own colour.
  vec3 c = y >= 0.0 ? mix(uHorizon, uTop, 1.0 - pow(1.0 - y, uExponent))
                    : mix(uHorizon, uBottom, 1.0 - pow(1.0 + y, uExponent * 2.0));
  float a = max(dot(dir, uToSun), 0.0);
  float a2 = a * a, a4 = a2 * a2, a8 = a4 * a4, a16 = a8 * a8, a64 = a16 * a16 * a16 * a16;
  c += uSunColor * (a8 * a4 * 0.08 + a64 * 0.25);  // a wide warm glow and a tight halo
  float edge = (1.0 - uSunCos) * 0.25;
  float disc = smoothstep(uSunCos - edge, uSunCos + edge, a);
  c = mix(c, min(uSunColor * 1.25 + 0.15, vec3(1.0)), disc);
  fragColor = vec4(c, 1.0);
}
)";

// Positions arrive in world space, so there is no model matrix and many particles can share one
// draw. The additive flag travels per vertex, which lets both kinds sit in the same batch.
const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aUv;  // u, v, additive (0 or 1)
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vColor = aColor;
  vWorld = aPos;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Opacity falls smoothly from the quad's centre to 0 at r = 1, so the corners (r about 1.41)
// vanish. Blending must be ONE, ONE_MINUS_SRC_ALPHA for the premultiplied output. Additive
// particles fade out in fog instead of taking its colour, which would add light to the scene.
const char* const kParticleFragment = R"(#version 300 es
precision highp float;
in vec3 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
  float r = length(vUv.xy * 2.0 - 1.0);
  float a = clamp(1.0 - r, 0.0, 1.0);
  a = a * a * (3.0 - 2.0 * a) * vColor.a;
  float f = clamp((distance(vWorld, uCamPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) * uFog.z;
  vec3 c = vColor.rgb;
  // Premultiplied: alpha particles cover what is behind, additive ones (alpha out 0) only add.
  if (vUv.z > 0.5) {
    a *= 1.0 - f;
    fragColor = vec4(c * a, 0.0);
  } else {
    fragColor = vec4(mix(c, uFogColor, f) * a, a);
  }
}
)";

// Maps pixels to clip space: on a 540 wide viewport x = 270 lands at 0. aFill must be equal at all
// corners of a shape, since it is interpolated like the rest.
const char* const kOverlayVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aFill;  // method, amount, origin, clockwise
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vFill;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vFill = aFill;
  gl_Position = vec4(aPos / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kOverlayFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vFill;
uniform sampler2D uTexture;
out vec4 fragColor;
const float kTwoPi = 6.28318530718;
void main() {
  int method = int(vFill.x + 0.5);
  float amount = vFill.y;
  int origin = int(vFill.z + 0.5);
  if (method != 0 && amount <= 0.0) discard;
  if (method == 1) {  // horizontal: origin 0 left, 1 right
    float x = origin == 1 ? 1.0 - vLocal.x : vLocal.x;
    if (x > amount) discard;
  } else if (method == 2) {  // vertical: origin 0 bottom, 1 top
    float y = origin == 1 ? 1.0 - vLocal.y : vLocal.y;
    if (y > amount) discard;
  } else if (method == 3) {  // radial 360: origin 0 bottom, 1 right, 2 top, 3 left
    vec2 p = vLocal - 0.5;
    float ang = atan(p.x, p.y);  // 0 at the top, growing clockwise
    float start = origin == 0 ? 3.14159265 : origin == 1 ? 1.5707963 : origin == 2 ? 0.0 : 4.71238898;
    float d = vFill.w > 0.5 ? ang - start : start - ang;
    d = mod(d + 2.0 * kTwoPi, kTwoPi) / kTwoPi;
    if (d > amount) discard;
  }
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace engine::shaders
