#pragma once
// The rectangle of an interface element, laid out inside its parent's
// rectangle (or, for a canvas, the screen). The object's Transform still holds
// the hierarchy, rotation and scale; the rect transform writes the pivot's
// position into the transform's local x/y whenever the layout is refreshed, so
// world space under a screen-space canvas is screen pixels.
//
// The usual anchor maths: the anchors are fractions of the parent rectangle;
// with anchors apart the element stretches (size = anchored span + sizeDelta);
// the pivot is a fraction of the element's own rectangle; anchoredPosition is
// the pivot's offset from the anchor point interpolated by the pivot.
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace zr {

class RectTransform : public Component {
  ZR_COMPONENT(RectTransform)

  enum class Axis { Horizontal = 0, Vertical = 1 };

  Vector2 anchorMin() const { return _anchorMin; }
  Vector2 anchorMax() const { return _anchorMax; }
  Vector2 pivot() const { return _pivot; }
  Vector2 anchoredPosition() const;
  Vector2 sizeDelta() const { return _sizeDelta; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);

  // Lower-left and upper-right corners relative to the anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  // Resizes along one axis keeping the anchors (sizeDelta absorbs it).
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The element's rectangle in its own local space (origin at the pivot).
  Rect rect() const;
  // The parent element's rect transform, or null at the top of a hierarchy.
  RectTransform* parentRect() const;

  // Corners in world space (screen pixels under a screen-space canvas):
  // lower left, upper left, upper right, lower right. Refreshes the layout of
  // this element and its ancestors first.
  void GetWorldCorners(Vector3 corners[4]);
  // The screen-aligned bounds of the world corners.
  Rect screenRect();
  // A screen point in the element's local space (false if the transform is
  // degenerate, e.g. a zero scale).
  bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& local);
  bool ContainsScreenPoint(Vector2 screenPoint);

  // Writes this element's pivot position into its transform. Ancestors must
  // be laid out already (the canvas pass goes top down); a change someone
  // made to the transform's local x/y since the last write moves the
  // anchored position by the same amount, so transform moves and tweens work.
  void ApplyLayout();
  // ApplyLayout for every ancestor with a rect transform, then for this one.
  void ApplyLayoutChain();

  // The pivot's position in the parent rect's local space.
  Vector2 LocalPivotPosition() const;

  void Fields(FieldVisitor& f) override;

 protected:
  void Awake() override { ApplyLayoutChain(); }

 private:
  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _anchoredPosition{0.f, 0.f};
  Vector2 _sizeDelta{100.f, 100.f};
  Vector2 _written{0.f, 0.f};
  bool _hasWritten = false;
};

// The object's rect transform, added if missing (graphics and canvases need one).
RectTransform& EnsureRectTransform(SceneObject& object);

}  // namespace zr
