#pragma once
// What the interface layer hands the renderer each frame: batches of
// triangles in screen pixels (origin lower left, y up, the space of
// Screen::width() x Screen::height()), drawn after every camera, in list
// order, with alpha blending and no depth test. The interface module fills
// the list; the renderer only draws it, so neither knows the other's types.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace zr {

class Texture2D;
class Material;

struct UiVertex {
  Vector2 position;  // screen pixels
  Vector2 uv;
  Color32 color;
};

struct UiDrawBatch {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;  // triangles, three per face
  std::shared_ptr<Texture2D> texture;  // null draws white
  // Null uses the interface shader (texture times vertex colour). A material
  // with its own shader (the countdown ring, the transition cover) replaces it;
  // it still receives the texture as "_MainTex".
  std::shared_ptr<Material> material;
  // Pixels outside are not drawn (masks and scroll views); empty = no clipping.
  Rect clip;
  // Glyph atlases hold coverage in alpha only; the shader treats them alike.
  bool alphaOnlyTexture = false;
};

struct UiDrawList {
  std::vector<UiDrawBatch> batches;
  void Clear() { batches.clear(); }
};

// The interface module registers the one function that fills the list; the
// renderer calls it once per rendered frame, after the cameras. Registering
// again replaces the earlier source; an empty function removes it. Each run
// (StateContext.h) has its own, none at first.
using UiDrawSource = std::function<void(UiDrawList&)>;
void SetUiDrawSource(UiDrawSource source);
const UiDrawSource& GetUiDrawSource();

}  // namespace zr
