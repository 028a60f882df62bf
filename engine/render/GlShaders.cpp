/*
 * Carries a vertex from mesh space to a shaded pixel. The vertex stage skins and places it and
 * passes on its normal, uv, colour and light-space position; in the fragment stage Base()
 * multiplies texture, u_color and vertex colour, and the KIND_* branch adds lighting or shapes the
 * alpha. Neither string has a #version line or a KIND_* define, so both must be put in front when
 * compiling, the version first. With no kind defined, o_color is never written.
 */
#include "engine/render/GlShaders.h"

namespace zr::gl {

// Joint indices arrive as floats, so 0.5 is added before truncation, then each is multiplied by 3
// to reach its first row: joint 5 reads u_bones[15] to [17], and joint 63 ends at [191], the last
// element. Weights are not normalised here and w is set to 1, so they must add up to 1 or the
// vertex is scaled towards the origin. Normals skip the translation column. Both parts of
// u_uvTransform.xy must be non-zero because they divide: uv 0.5 with scale 2 and offset 0.25 gives
// 0.5.
const char* const kVertexShader = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_joints;
layout(location = 5) in vec4 a_weights;
uniform mat4 u_model;
// Skinning: three rows of each bone's skin matrix (world matrix times bind
// pose), up to 64 bones; u_skinned 0 leaves the vertex as it is.
uniform vec4 u_bones[192];
uniform float u_skinned;
uniform mat4 u_viewProj;
uniform mat4 u_lightVP;
uniform mat3 u_normalMat;
uniform vec4 u_uvTransform;  // uv = a_uv / xy + zw; identity (1, 1, 0, 0) for all but some meshes
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_shadowPos;
void main() {
  vec4 p = vec4(a_pos, 1.0);
  vec3 n = a_normal;
  if (u_skinned > 0.5) {
    // The weighted sum of the four bones' matrices, applied once.
    ivec4 j = ivec4(a_joints + 0.5) * 3;
    vec4 r0 = a_weights.x * u_bones[j.x] + a_weights.y * u_bones[j.y] + a_weights.z * u_bones[j.z] +
              a_weights.w * u_bones[j.w];
    vec4 r1 = a_weights.x * u_bones[j.x + 1] + a_weights.y * u_bones[j.y + 1] +
              a_weights.z * u_bones[j.z + 1] + a_weights.w * u_bones[j.w + 1];
    vec4 r2 = a_weights.x * u_bones[j.x + 2] + a_weights.y * u_bones[j.y + 2] +
              a_weights.z * u_bones[j.z + 2] + a_weights.w * u_bones[j.w + 2];
    p = vec4(dot(r0, p), dot(r1, p), dot(r2, p), 1.0);
    n = vec3(dot(r0.xyz, n), dot(r1.xyz, n), dot(r2.xyz, n));
  }
  vec4 w = u_model * p;
  v_normal = u_normalMat * n;
  v_uv = a_uv / u_uvTransform.xy + u_uvTransform.zw;
  v_color = a_color;
  v_shadowPos = u_lightVP * w;
  gl_Position = u_viewProj * w;
}
)";

// Points outside the shadow map count as lit. The depth bias grows as light grazes the surface,
// 0.0006 head-on and 0.002 at ndl 0.2, to stop self-shadowing. u_lightDir must be unit length, as
// only the normal is normalised. The ring passes x before y to atan to start at the top: u_arc 90
// gives fill 0.75, hiding the upper-left quarter; the second step() hides the sliver left at 360.
// The cover opens from the centre: threshold 0.5 with softness 0.1 puts edge at 0.5, clear below
// it and opaque from 0.6. The extra softness in edge makes thresholds 1 and 0 fully covered and
// fully clear.
const char* const kFragmentShader = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shadowPos;
uniform sampler2D u_mainTex;
uniform sampler2DShadow u_shadowMap;
uniform vec4 u_color;
uniform float u_alphaOnly;
uniform vec3 u_lightDir;     // towards the light
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform float u_useShadow;
uniform float u_softShadow;
uniform float u_shadowStrength;
uniform float u_shadowTexel;
uniform float u_arc;         // RadialRing: degrees left empty
uniform float u_inner;       // RadialRing: inner radius / outer radius
uniform float u_threshold;   // TransitionCover: 1 covered .. 0 revealed
uniform float u_softness;
uniform float u_soft;        // particles: round soft dot
out vec4 o_color;

vec4 Base() {
  vec4 t = texture(u_mainTex, v_uv);
  if (u_alphaOnly > 0.5) t = vec4(1.0, 1.0, 1.0, t.a);
  return t * u_color * v_color;
}

float Shadow(float ndl) {
  if (u_useShadow < 0.5) return 1.0;
  vec3 p = v_shadowPos.xyz / v_shadowPos.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = max(0.0025 * (1.0 - ndl), 0.0006);
  float z = p.z - bias;
  float lit = 0.0;
  if (u_softShadow > 0.5) {
    // 4x4 taps between texels, each itself filtered by the comparison sampler.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        vec2 o = (vec2(float(x), float(y)) - 1.5) * u_shadowTexel * 1.2;
        lit += texture(u_shadowMap, vec3(p.xy + o, z));
      }
    lit /= 16.0;
  } else {
    lit = texture(u_shadowMap, vec3(p.xy, z));
  }
  return mix(1.0, lit, u_shadowStrength);
}

void main() {
#if defined(KIND_DEPTH)
  o_color = vec4(1.0);
#elif defined(KIND_LIT)
  vec4 base = Base();
  vec3 n = normalize(v_normal);
  float ndl = max(dot(n, u_lightDir), 0.0);
  float s = ndl > 0.0 ? Shadow(ndl) : 1.0;
  o_color = vec4(base.rgb * (u_ambient + u_lightColor * ndl * s), base.a);
#elif defined(KIND_UNLIT) || defined(KIND_UI)
  o_color = Base();
#elif defined(KIND_PARTICLES_ADD) || defined(KIND_PARTICLES_ALPHA)
  vec4 base = Base();
  float r = length(v_uv * 2.0 - 1.0);
  float dot_ = clamp(1.0 - r, 0.0, 1.0);
  base.a *= mix(1.0, dot_ * dot_ * (3.0 - 2.0 * dot_), clamp(u_soft, 0.0, 1.0));
#if defined(KIND_PARTICLES_ADD)
  o_color = vec4(base.rgb * base.a, base.a);
#else
  o_color = base;
#endif
#elif defined(KIND_RING)
  vec4 base = Base();
  vec2 p = v_uv * 2.0 - 1.0;
  float r = length(p);
  float aa = max(fwidth(r), 1e-4);
  float ring = smoothstep(u_inner - aa, u_inner + aa, r) * (1.0 - smoothstep(1.0 - aa, 1.0 + aa, r));
  // 0 at the top, growing clockwise.
  float a = atan(p.x, p.y) / 6.2831853;
  a = a < 0.0 ? a + 1.0 : a;
  float fill = 1.0 - clamp(u_arc / 360.0, 0.0, 1.0);
  float arc = fill >= 1.0 ? 1.0 : step(a, fill) * step(0.0001, fill);
  o_color = vec4(base.rgb, base.a * ring * arc);
#elif defined(KIND_COVER)
  vec4 base = Base();
  float d = length(v_uv - 0.5) / 0.7072;
  float s = max(u_softness, 0.0001);
  float edge = (1.0 - clamp(u_threshold, 0.0, 1.0)) * (1.0 + 2.0 * s) - s;
  o_color = vec4(base.rgb, base.a * smoothstep(edge, edge + s, d));
#endif
}
)";

}  // namespace zr::gl
