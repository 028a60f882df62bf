/*
 * Turns anchors, pivot, offset and size into a local x/y on the object's Transform, and answers
 * queries about the resulting rectangle. Setters refuse non-finite values and lay out again:
 * ancestors from the top down, this element, then its descendants. Sizes are not cached; rect()
 * works them out through the parents on each call. The last position written is remembered, so a
 * move made directly on the Transform shows up as a difference and is folded into the anchored
 * position at the next layout.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace zr {

namespace {
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
Vector2 OrKeep(Vector2 v, Vector2 old) { return Finite(v) ? v : old; }
}  // namespace

RectTransform& EnsureRectTransform(SceneObject& object) {
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return *object.AddComponent<RectTransform>();
}

void RectTransform::Fields(FieldVisitor& f) {
  f("anchorMin", _anchorMin);
  f("anchorMax", _anchorMax);
  f("pivot", _pivot);
  f("anchoredPosition", _anchoredPosition);
  f("sizeDelta", _sizeDelta);
}

// The stored offset plus whatever the transform moved since the last write: if layout wrote x 50
// and a tween then set x 60, the result is 10 more than _anchoredPosition.
Vector2 RectTransform::anchoredPosition() const {
  if (!_hasWritten) return _anchoredPosition;
  const Vector3& lp = transform().localPosition();
  return _anchoredPosition + Vector2(lp.x - _written.x, lp.y - _written.y);
}

void RectTransform::SetAnchorMin(Vector2 v) {
  _anchorMin = OrKeep(v, _anchorMin);
  ApplyLayoutChain();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  _anchorMax = OrKeep(v, _anchorMax);
  ApplyLayoutChain();
}
void RectTransform::SetPivot(Vector2 v) {
  _pivot = OrKeep(v, _pivot);
  ApplyLayoutChain();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  if (!Finite(v)) return;
  if (_hasWritten) {
    // Forget any pending transform move: the new value replaces it.
    const Vector3& lp = transform().localPosition();
    _written = {lp.x, lp.y};
  }
  _anchoredPosition = v;
  ApplyLayoutChain();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  _sizeDelta = OrKeep(v, _sizeDelta);
  ApplyLayoutChain();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(_sizeDelta, _pivot); }
Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Vector2::Scale(_sizeDelta, Vector2::one - _pivot);
}

// Moves the lower-left corner while the upper-right one stays. With size 100, pivot 0.5 and
// position 0, setting -30 in place of -50 gives size 80 and position 10, so the corners are -30
// and 50. _sizeDelta is assigned directly so that only SetAnchoredPosition triggers a layout.
void RectTransform::SetOffsetMin(Vector2 v) {
  if (!Finite(v)) return;
  const Vector2 offset = v - offsetMin();
  const Vector2 newSize = _sizeDelta - offset;
  const Vector2 pos = anchoredPosition() + Vector2::Scale(offset, Vector2::one - _pivot);
  _sizeDelta = newSize;
  SetAnchoredPosition(pos);
}

// Mirror of SetOffsetMin: the lower-left corner stays, so the position moves by the pivot's share
// of the change.
void RectTransform::SetOffsetMax(Vector2 v) {
  if (!Finite(v)) return;
  const Vector2 offset = v - offsetMax();
  const Vector2 newSize = _sizeDelta + offset;
  const Vector2 pos = anchoredPosition() + Vector2::Scale(offset, _pivot);
  _sizeDelta = newSize;
  SetAnchoredPosition(pos);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  if (!std::isfinite(size)) return;
  const int i = static_cast<int>(axis);
  RectTransform* parent = parentRect();
  const float parentSize = parent ? parent->rect().size()[i] : 0.f;
  Vector2 sd = _sizeDelta;
  // Solves size = anchored span + sizeDelta for sizeDelta: size 50 under a 200-wide parent with
  // anchors 0 and 1 gives -150.
  sd[i] = size - parentSize * (_anchorMax[i] - _anchorMin[i]);
  SetSizeDelta(sd);
}

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform().parent();
  return p ? p->sceneObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
  Vector2 size = _sizeDelta;
  if (RectTransform* parent = parentRect()) size = size + Vector2::Scale(_anchorMax - _anchorMin, parent->rect().size());
  return Rect(Vector2(-_pivot.x * size.x, -_pivot.y * size.y), size);
}

Vector2 RectTransform::LocalPivotPosition() const {
  RectTransform* parent = parentRect();
  if (!parent) return anchoredPosition();
  const Rect pr = parent->rect();
  const Vector2 anchorPoint = _anchorMin + Vector2::Scale(_anchorMax - _anchorMin, _pivot);  // anchors lerped by the pivot
  // pr.min() is the parent's lower-left corner measured from the parent's pivot, which puts the
  // result in the parent's local space.
  return pr.min() + Vector2::Scale(anchorPoint, pr.size()) + anchoredPosition();
}

void RectTransform::ApplyLayout() {
  if (!parentRect()) {
    // The top of a hierarchy is placed by its canvas (or by hand when it has none).
    if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->isActiveAndEnabled()) canvas->UpdateRootRect();
    return;
  }
  // The target and the folded offset both need the old _written; updating it first would lose a
  // move made on the transform.
  const Vector2 target = LocalPivotPosition();
  _anchoredPosition = anchoredPosition();
  Transform& t = transform();
  const Vector3& lp = t.localPosition();
  if (lp.x != target.x || lp.y != target.y) t.SetLocalPosition({target.x, target.y, lp.z});
  _written = target;
  _hasWritten = true;
}

void RectTransform::ApplyLayoutChain() {
  std::vector<RectTransform*> chain;
  for (RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->ApplyLayout();
  // Children depend on this rect's size: keep them in place too.
  std::vector<Transform*> stack;
  for (int i = 0; i < transform().childCount(); ++i) stack.push_back(transform().GetChild(i));
  while (!stack.empty()) {
    Transform* c = stack.back();
    stack.pop_back();
    // Objects without a rect transform are skipped, but their children are still visited.
    if (auto* rt = c->sceneObject().GetComponent<RectTransform>()) rt->ApplyLayout();
    for (int i = 0; i < c->childCount(); ++i) stack.push_back(c->GetChild(i));
  }
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) {
  ApplyLayoutChain();
  const Rect r = rect();
  const Transform& t = transform();
  corners[0] = t.TransformPoint({r.xMin(), r.yMin(), 0.f});
  corners[1] = t.TransformPoint({r.xMin(), r.yMax(), 0.f});
  corners[2] = t.TransformPoint({r.xMax(), r.yMax(), 0.f});
  corners[3] = t.TransformPoint({r.xMax(), r.yMin(), 0.f});
}

// Rotation can put any corner at an extreme, so all four are compared.
Rect RectTransform::screenRect() {
  Vector3 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

// local is written only on success. A near-zero scale is refused because the mapping back to local
// space has no usable inverse there.
bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& local) {
  ApplyLayoutChain();
  const Vector3 s = transform().lossyScale();
  if (std::abs(s.x) < 1e-8f || std::abs(s.y) < 1e-8f) return false;
  const Vector3 p = transform().InverseTransformPoint({screenPoint.x, screenPoint.y, transform().position().z});
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  local = {p.x, p.y};
  return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) {
  Vector2 local;
  return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

}  // namespace zr
