#pragma once
// Textures described as small JSON recipes under resources/ (no binary
// assets to review): a size, a pattern and two colours, drawn on the CPU.
//
//   resources/Textures/Line/Stripes.json
//   { "size": [32, 32], "pattern": "stripes",
//     "colors": ["#FFFFFF", "#9A9A9A"],       foreground, background ("#RRGGBBAA" for alpha)
//     "wrap": "repeat", "filter": "bilinear" } optional: clamp | repeat, bilinear | point
//
// u runs along x (along a line), v along y (across it). Patterns, each one
// tile: solid, stripes (diagonal), dashes, dots, zigzag, chevrons, rails
// (two rails with sleepers), gradient (across), checker, glow (bright core,
// fading sides), edges (outlined band), wave; and for interface images
// (with "wrap": "clamp") disc, pill and rounded (a rounded rectangle).
#include <memory>
#include <string>
#include <string_view>

namespace zr {

class Texture2D;

class TextureResources {
 public:
  TextureResources() = delete;

  // The texture at resources/<path>.json, cached (every caller shares it).
  // Null with a log line naming the file when it is missing or malformed.
  static std::shared_ptr<Texture2D> Load(std::string_view path);
  // Builds one from recipe text. Null with the reason in *error.
  static std::shared_ptr<Texture2D> FromJson(std::string_view text, std::string name, std::string* error);
  static void ClearCache();
};

}  // namespace zr
