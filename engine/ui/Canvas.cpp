/*
 * Sizes root canvases to the screen, orders canvases for drawing, and computes UI scale and group
 * interaction. Enabling a canvas adds it to a shared list, which DrawOrder later filters and
 * sorts. UpdateRootRect takes the factor from an enabled CanvasScaler on the same object, if there
 * is one, then places and sizes the root rect with it. Parent lookups climb the transform chain
 * and count only components that are active and enabled, so disabling one changes the answer for
 * everything below it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"

namespace zr {

namespace {
// Replaces NaN, infinity, zero, negatives and anything up to 1e-4 with 1, because the factor is
// used as a divisor when the root rect is sized.
float SafeFactor(float f) { return std::isfinite(f) && f > 1e-4f ? f : 1.f; }
}  // namespace

// ---------------------------------------------------------------- Canvas

Canvas::~Canvas() = default;

void Canvas::Fields(FieldVisitor& f) {
  f("sortingOrder", _sortingOrder);
  f("overrideSorting", _overrideSorting);
}

void Canvas::Awake() { EnsureRectTransform(sceneObject()); }

void Canvas::OnEnable() {
  _enabled.Join(this);
  UpdateRootRect();
}

void Canvas::OnDisable() { _enabled.Leave(); }

// Only stores the value; the rect follows at the next UpdateRootRect. On a root canvas with an
// enabled CanvasScaler, that call overwrites it.
void Canvas::SetScaleFactor(float factor) { _scaleFactor = SafeFactor(factor); }

const std::vector<Canvas*>& Canvas::Enabled() { return EnabledList<Canvas>::All(); }

// A canvas under a disabled parent canvas counts as a root until that parent is enabled.
bool Canvas::isRootCanvas() const {
  for (Transform* p = transform().parent(); p; p = p->parent())
    for (auto& c : p->sceneObject().components())
      if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->isActiveAndEnabled()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (Transform* p = transform().parent(); p; p = p->parent())
    for (auto& c : p->sceneObject().components())
      if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->isActiveAndEnabled()) root = canvas;
  return root;
}

// A nested canvas without its own sorting takes the order of its nearest enabled ancestor canvas,
// which may in turn ask further up. Under a root of order 5 it returns 5, whatever its own value.
// The recursion ends because each step starts higher in the tree.
int Canvas::renderOrder() {
  if (isRootCanvas() || _overrideSorting) return _sortingOrder;
  for (Transform* p = transform().parent(); p; p = p->parent())
    for (auto& c : p->sceneObject().components())
      if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->isActiveAndEnabled())
        return canvas->renderOrder();
  return _sortingOrder;
}

RectTransform& Canvas::rectTransform() { return EnsureRectTransform(sceneObject()); }

void Canvas::UpdateRootRect() {
  // Setting the rect below lays it out again, which comes back here.
  if (_placingRoot || !isRootCanvas()) return;
  // Clears the flag on every way out, including an exception; left set, it would block all later
  // updates.
  struct Guard {
    bool& flag;
    explicit Guard(bool& f) : flag(f) { flag = true; }
    ~Guard() { flag = false; }
  } guard(_placingRoot);
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  // The result is kept in _scaleFactor, so it remains in use if the scaler is later disabled.
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled())
    _scaleFactor = SafeFactor(scaler->Evaluate({w, h}));
  const float s = _scaleFactor;
  RectTransform& rt = rectTransform();
  Transform& t = transform();
  const Vector3 center{w * 0.5f, h * 0.5f, 0.f};
  // This and the checks below write only real differences, since each write may trigger another
  // layout. The squared limit of 1e-8 means a distance of 1e-4.
  if ((t.position() - center).sqrMagnitude() > 1e-8f) t.SetPosition(center);
  if (t.localScale() != Vector3(s, s, s)) t.SetLocalScale({s, s, s});
  if (t.localRotation() != Quaternion::identity) t.SetLocalRotation(Quaternion::identity);
  // Dividing by the scale makes the scaled rect cover the screen exactly: 1920x1080 at 1.5 gives
  // 1280x720 units.
  const Vector2 size{w / s, h / s};
  if (rt.anchorMin() != Vector2::zero) rt.SetAnchorMin(Vector2::zero);
  if (rt.anchorMax() != Vector2::zero) rt.SetAnchorMax(Vector2::zero);
  if (rt.pivot() != Vector2(0.5f, 0.5f)) rt.SetPivot({0.5f, 0.5f});
  if (std::abs(rt.sizeDelta().x - size.x) > 1e-4f || std::abs(rt.sizeDelta().y - size.y) > 1e-4f)
    rt.SetSizeDelta(size);
}

std::vector<Canvas*> Canvas::DrawOrder() {
  std::vector<std::pair<int, Canvas*>> order;
  for (Canvas* c : EnabledList<Canvas>::All())
    if (c->isActiveAndEnabled() && c->drawsSeparately()) order.emplace_back(c->renderOrder(), c);
  // Lower orders come first. The sort is stable, so canvases of equal order keep their places from
  // the enabled list.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Canvas*> out;
  out.reserve(order.size());
  for (auto& [o, c] : order) out.push_back(c);
  return out;
}

// ---------------------------------------------------------------- CanvasScaler

void CanvasScaler::Fields(FieldVisitor& f) {
  f("uiScaleMode", _uiScaleMode);
  f("referenceResolution", _referenceResolution, &CanvasScaler::SetReferenceResolution, this);
  f("screenMatchMode", _screenMatchMode);
  f("matchWidthOrHeight", _matchWidthOrHeight, &CanvasScaler::SetMatchWidthOrHeight, this);
  f("scaleFactor", _scaleFactor, &CanvasScaler::SetScaleFactor, this);
}

void CanvasScaler::SetReferenceResolution(Vector2 r) {
  // A bad value leaves the old resolution in place, so the stored one stays usable as a divisor.
  if (std::isfinite(r.x) && std::isfinite(r.y) && r.x > 0.f && r.y > 0.f) _referenceResolution = r;
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
  if (std::isfinite(match)) _matchWidthOrHeight = std::clamp(match, 0.f, 1.f);
}

void CanvasScaler::SetScaleFactor(float factor) { _scaleFactor = SafeFactor(factor); }

float CanvasScaler::ScaleFactorFor(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match) {
  // Written as negated comparisons so that NaN is caught along with zero and negative sizes.
  if (!(reference.x > 0.f) || !(reference.y > 0.f) || !(screen.x > 0.f) || !(screen.y > 0.f)) return 1.f;
  const float kx = screen.x / reference.x;
  const float ky = screen.y / reference.y;
  switch (mode) {
    // For a 1600x1200 screen and an 800x800 reference the ratios are 2 and 1.5, so Expand gives
    // 1.5 and Shrink gives 2.
    case ScreenMatchMode::Expand: return std::min(kx, ky);
    case ScreenMatchMode::Shrink: return std::max(kx, ky);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
      // Blending the logarithms keeps a 2x wider and a 2x taller screen
      // equally far from the reference when matching half-way.
      const float m = std::isfinite(match) ? std::clamp(match, 0.f, 1.f) : 0.f;
      // With ratios 2 and 0.5 and a match of 0.5, the logarithms 1 and -1 cancel out and the
      // factor is 1, where a plain average would give 1.25.
      const float logWeighted = std::log2(kx) * (1.f - m) + std::log2(ky) * m;
      return std::pow(2.f, logWeighted);
    }
  }
}

float CanvasScaler::Evaluate(Vector2 screen) const {
  // Only this mode looks at the screen; any other returns the fixed factor.
  if (_uiScaleMode == CanvasScaleMode::ScaleWithScreenSize)
    return ScaleFactorFor(screen, _referenceResolution, _screenMatchMode, _matchWidthOrHeight);
  return _scaleFactor;
}

// ---------------------------------------------------------------- CanvasGroup

void CanvasGroup::Fields(FieldVisitor& f) {
  f("alpha", _alpha, &CanvasGroup::SetAlpha, this);
  f("interactable", _interactable);
  f("blocksRaycasts", _blocksRaycasts);
}

void CanvasGroup::SetAlpha(float a) {
  // NaN and infinity are ignored, because clamp would let NaN through.
  if (std::isfinite(a)) _alpha = std::clamp(a, 0.f, 1.f);
}

// Starts at the object itself and climbs to the root. One enabled group that is not interactable
// is enough to refuse, and a group further down cannot lift that. Without any groups the answer is
// true.
bool GroupsAllowInteraction(const SceneObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    for (auto& c : t->sceneObject().components())
      if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->isActiveAndEnabled() && !g->interactable())
        return false;
  return true;
}

}  // namespace zr
