#pragma once
// The shaders the renderer knows, by name. Materials name one of them; the GL
// backend holds the programs. Each has a default render queue and blending.
//
//   "Lit"                 one directional light + ambient, soft shadows (PCF);
//                         _Color, _MainTex
//   "Unlit"               _Color x _MainTex
//   "Particles/Additive"  vertex colour x _Color x _MainTex, added; a round soft
//   "Particles/Alpha"     dot when _MainTex is white (_Soft, 0..1, default 1)
//   "UI"                  _MainTex x vertex colour (alpha-only glyph atlases too)
//   "RadialRing"          a ring on the quad's uv square: _Color, _InnerRadius
//                         (fraction of the outer radius, default 0.7). "_Arc2"
//                         is the part of the ring left EMPTY, in degrees: 360
//                         draws nothing, 0 draws the whole ring; the drawn arc
//                         starts at the top and runs clockwise.
//   "TransitionCover"     a full-screen cover in _Color. "_Threshold" 1 covers
//                         everything, 0 reveals everything; in between an iris
//                         closes from the edges towards the centre (_Softness,
//                         the width of its soft edge, default 0.05).
#include <string_view>

namespace zr {

enum class ShaderKind { Lit, Unlit, ParticlesAdditive, ParticlesAlpha, UI, RadialRing, TransitionCover };
enum class BlendMode { Opaque, Alpha, Additive };

struct ShaderInfo {
  ShaderKind kind;
  std::string_view name;
  int renderQueue;  // 2000 opaque geometry, 3000 transparent
  BlendMode blend;
};

namespace RenderQueue {
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
// From this queue on materials are drawn back to front with blending.
inline constexpr int FirstTransparent = 2501;
}  // namespace RenderQueue

namespace Shader {
// Null for an unknown name.
const ShaderInfo* Find(std::string_view name);
const ShaderInfo& Get(ShaderKind kind);
}  // namespace Shader

}  // namespace zr
