/*
 * Turns canvases into a flat list of graphics, and that list into batches of triangles. Collect
 * goes through the canvases in draw order and lets Walk lay out each subtree and append its
 * graphics, parents before children. A WalkState goes down with the walk and carries the alpha,
 * clip and raycast state; a nested canvas starts from what Inherited gathers above it.
 * BuildDrawList calls Collect itself, so layout runs again on each call.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace zr {

namespace {

struct WalkState {
  float alpha = 1.f;
  bool blocks = true;
  bool clipped = false;
  Rect clip;
};

// Takes the smallest upright box around the four transformed corners, so a rotated mask clips to
// its bounding box: a 100 by 100 square turned by 45 degrees gives a box about 141 wide.
Rect ScreenBounds(RectTransform& rt) {
  const Rect r = rt.rect();
  const Transform& t = rt.transform();
  const Vector3 c[4] = {t.TransformPoint({r.xMin(), r.yMin(), 0.f}), t.TransformPoint({r.xMin(), r.yMax(), 0.f}),
                        t.TransformPoint({r.xMax(), r.yMax(), 0.f}), t.TransformPoint({r.xMax(), r.yMin(), 0.f})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector3& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that don't meet give size 0, not a negative size: x ranges 0 to 10 and 20 to 30
  // give 10 - 20, raised to 0.
  return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

// What the components of one object add to the state of its subtree.
void Accumulate(SceneObject& o, WalkState& st) {
  for (auto& c : o.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* g = dynamic_cast<CanvasGroup*>(c.get())) {
      st.alpha *= g->alpha();
      st.blocks = st.blocks && g->blocksRaycasts();
    } else if (dynamic_cast<RectMask2D*>(c.get())) {
      if (auto* rt = o.GetComponent<RectTransform>()) {
        const Rect r = ScreenBounds(*rt);
        // The clip means nothing until clipped is set, so the first mask replaces it and later
        // ones narrow it.
        st.clip = st.clipped ? Intersect(st.clip, r) : r;
        st.clipped = true;
      }
    }
  }
}

// A disabled canvas doesn't count here, so its graphics are listed with the canvas above.
bool DrawsOnItsOwn(const SceneObject& o) {
  for (auto& c : o.components())
    if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->isActiveAndEnabled() && canvas->overrideSorting())
      return true;
  return false;
}

// The state is passed by value, so what one child adds never reaches its siblings. Layout comes
// before Accumulate because a mask's screen bounds depend on the transform, and Accumulate before
// the graphics so that an object's own group and mask apply to them.
void Walk(Transform& t, WalkState st, Canvas* canvas, std::vector<UiElement>& out) {
  SceneObject& o = t.sceneObject();
  if (!o.activeInHierarchy()) return;
  if (auto* rt = o.GetComponent<RectTransform>()) {
    for (auto& c : o.components())
      if (auto* d = dynamic_cast<ILayoutDriver*>(c.get()); d && c->isActiveAndEnabled()) d->DriveLayout(*rt);
    rt->ApplyLayout();
  }
  Accumulate(o, st);
  for (auto& c : o.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled())
      out.push_back({g, canvas, st.alpha, st.clip, st.clipped, st.blocks});
  for (int i = 0; i < t.childCount(); ++i) {
    Transform* child = t.GetChild(i);
    if (DrawsOnItsOwn(child->sceneObject())) continue;
    Walk(*child, st, canvas, out);
  }
}

// The state a nested canvas inherits from the objects above it.
WalkState Inherited(Transform& t) {
  // Starts at the parent because Walk adds the canvas's own object; counting it here too would
  // turn a group alpha of 0.5 into 0.25.
  std::vector<Transform*> chain;
  for (Transform* p = t.parent(); p; p = p->parent()) chain.push_back(p);
  WalkState st;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) Accumulate((*it)->sceneObject(), st);
  return st;
}

Color32 WithAlpha(Color32 c, float alpha) {
  if (alpha >= 1.f) return c;
  c.a = static_cast<uint8_t>(std::lround(std::clamp(c.a * alpha, 0.f, 255.f)));
  return c;
}

}  // namespace

std::vector<UiElement> UiSystem::Collect() {
  std::vector<UiElement> out;
  for (Canvas* canvas : Canvas::DrawOrder()) {
    if (canvas->isRootCanvas()) {
      canvas->UpdateRootRect();
      Walk(canvas->transform(), WalkState{}, canvas, out);
    } else {
      canvas->rectTransform().ApplyLayoutChain();
      Walk(canvas->transform(), Inherited(canvas->transform()), canvas, out);
    }
  }
  return out;
}

void UiSystem::BuildDrawList(UiDrawList& list) {
  UiMesh mesh;
  for (const UiElement& e : Collect()) {
    if (e.clipped && (e.clip.width <= 0.f || e.clip.height <= 0.f)) continue;
    if (e.alpha <= 0.f) continue;
    Graphic& g = *e.graphic;
    const float pixelScale = std::abs(g.transform().lossyScale().y);
    // NaN fails the first comparison, so it needs the finite check.
    if (pixelScale <= 1e-6f || !std::isfinite(pixelScale)) continue;
    mesh.Clear();
    g.PopulateMesh(mesh, pixelScale);
    const Matrix4x4& m = g.transform().localToWorldMatrix();
    const Rect clip = e.clipped ? e.clip : Rect();
    for (UiMeshPart& part : mesh.parts) {
      if (part.indices.empty()) continue;
      UiDrawBatch* batch = list.batches.empty() ? nullptr : &list.batches.back();
      // Only the last batch is a candidate, which keeps the drawing order: textures A, B, A make
      // three batches.
      if (!batch || batch->texture != part.texture || batch->material != g.material() || !(batch->clip == clip) ||
          batch->alphaOnlyTexture != part.alphaOnly) {
        list.batches.push_back({});
        batch = &list.batches.back();
        batch->texture = part.texture;
        batch->material = g.material();
        batch->clip = clip;
        batch->alphaOnlyTexture = part.alphaOnly;
      }
      // Indices count from the part's first vertex: with 4 vertices already in the batch, index 0
      // becomes 4. The base must be read before the new vertices go in.
      const auto base = static_cast<uint32_t>(batch->vertices.size());
      for (const UiVertex& v : part.vertices) {
        const Vector3 p = m.MultiplyPoint3x4({v.position.x, v.position.y, 0.f});
        batch->vertices.push_back({{p.x, p.y}, v.uv, WithAlpha(v.color, e.alpha)});
      }
      for (uint32_t i : part.indices) batch->indices.push_back(base + i);
    }
  }
}

}  // namespace zr
