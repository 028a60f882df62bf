#pragma once
// The CPU half of drawing a frame: which renderers each camera draws, in what
// order, with what matrices, plus the light, the shadow setup and the
// interface batches. Building it needs no GL, so it is tested and measured on
// its own; the GL backend only walks it (and uploads what changed).
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/DrawGeometry.h"
#include "engine/render/UiDrawList.h"

namespace zr {

class Camera;
class Material;
class Mesh;
class Renderer;
class Texture2D;
struct ShaderInfo;

struct DrawItem {
  const Renderer* renderer = nullptr;
  const Material* material = nullptr;
  const ShaderInfo* shader = nullptr;
  // Either a mesh submesh (line ribbons are meshes kept by their line; their
  // indexCount is the ribbon's) ...
  Mesh* mesh = nullptr;
  int submesh = 0;
  // ... or a range of the pass's per-frame geometry (particles).
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  Matrix4x4 model = Matrix4x4::identity;
  // A skinned mesh: its skin matrices (FramePlan::skins; vertices come out in
  // world space and `model` is the identity).
  const Matrix4x4* skin = nullptr;
  int skinCount = 0;
  float viewDepth = 0.0f;  // distance in front of the camera, for sorting
  int queue = 0;
  int sortingOrder = 0;
  bool receiveShadows = true;
};

struct CameraPass {
  Camera* camera = nullptr;
  Matrix4x4 view;
  Matrix4x4 projection;
  Rect viewport;  // pixels of the target
  int targetWidth = 0;
  int targetHeight = 0;
  std::shared_ptr<Texture2D> target;  // null: the screen
  bool clearColor = true;
  bool clearDepth = true;
  Color background;
  ViewPoint viewPoint;
  // Drawn in this order: opaque front to back, transparent back to front,
  // then particles and lines back to front.
  std::vector<DrawItem> opaque;
  std::vector<DrawItem> transparent;
  std::vector<DrawItem> effects;
  DynamicGeometry dynamic;
};

struct FrameLighting {
  bool hasLight = false;
  Vector3 direction = Vector3::down;  // where the light travels
  Color color = Color::black;         // colour times intensity
  Color ambient;
  bool shadows = false;
  bool softShadows = true;
  float shadowStrength = 0.0f;
  Matrix4x4 shadowViewProjection;  // world to the light's clip space
  std::vector<DrawItem> shadowCasters;
};

struct FramePlan {
  int width = 0;  // the screen's rendering size
  int height = 0;
  std::vector<CameraPass> passes;  // by camera depth
  FrameLighting lighting;
  UiDrawList ui;
  // Skin matrices of each skinned renderer drawn this frame (the first
  // `skinCount` entries are this frame's), worked out once for every pass.
  std::vector<std::vector<Matrix4x4>> skins;
  size_t skinCount = 0;
  // Drops the contents but keeps the memory (plans are reused frame to frame).
  void Clear();
};

// Fills `plan` from every enabled camera, renderer and light, and asks the
// interface draw source for its batches when `withUi`.
void BuildFramePlan(FramePlan& plan, bool withUi = true);

}  // namespace zr
