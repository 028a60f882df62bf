/*
 * Shifts a row of equally wide pages so that one of them fills the view. The content's x is minus
 * the page number times the page width, and a change of width makes Update lay out again. Dragging
 * moves x freely within limits; the release picks a page and goes through GoToScreen. The page
 * number switches when a move starts, not when its tween ends.
 */
#include "engine/ui/ScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/PropertyTweens.h"
#include "engine/ui/RectTransform.h"

namespace zr {

void HorizontalScrollSnap::Fields(FieldVisitor& f) {
  f("content", _content);
  f("startingScreen", _startingScreen);
  f("transitionDuration", _transitionDuration);
  f("swipeFraction", _swipeFraction);
}

void HorizontalScrollSnap::Awake() {
  EnsureRectTransform(sceneObject());
  if (!_content && transform().childCount() > 0)
    _content = Ref<RectTransform>(&EnsureRectTransform(transform().GetChild(0)->sceneObject()));
}

void HorizontalScrollSnap::Start() {
  UpdateLayout();
  // Set before GoToScreen, so SetPage sees no change and the starting page raises no event.
  _currentPage = std::clamp(_startingScreen, 0, std::max(0, pageCount() - 1));
  GoToScreen(_currentPage, false);
}

void HorizontalScrollSnap::Update() {
  // A new screen size changes the page width: lay out again and stay on the page.
  if (!_dragging && pageWidth() != _laidOutWidth) {
    UpdateLayout();
    GoToScreen(_currentPage, false);
  }
}

int HorizontalScrollSnap::pageCount() const {
  RectTransform* c = _content.get();
  return c ? c->transform().childCount() : 0;
}

float HorizontalScrollSnap::pageWidth() const {
  auto* rt = GetComponent<RectTransform>();
  return rt ? rt->rect().width : 0.f;
}

void HorizontalScrollSnap::UpdateLayout() {
  RectTransform* c = _content.get();
  if (!c) return;
  const float w = pageWidth();
  const int n = pageCount();
  _laidOutWidth = w;
  c->SetAnchorMin({0.f, 0.f});
  c->SetAnchorMax({0.f, 1.f});
  // With the left edge as anchor and pivot, three pages 300 wide sit at 0, 300 and 600 in a
  // content 900 wide.
  c->SetPivot({0.f, 0.5f});
  c->SetSizeDelta({w * static_cast<float>(n), 0.f});
  for (int i = 0; i < n; ++i) {
    RectTransform& page = EnsureRectTransform(c->transform().GetChild(i)->sceneObject());
    page.SetAnchorMin({0.f, 0.f});
    page.SetAnchorMax({0.f, 1.f});
    page.SetPivot({0.f, 0.5f});
    page.SetSizeDelta({w, 0.f});
    page.SetAnchoredPosition({w * static_cast<float>(i), 0.f});
  }
}

void HorizontalScrollSnap::SetPage(int page) {
  if (page == _currentPage) return;
  _currentPage = page;
  _pageChanged.OnNext(page);
}

void HorizontalScrollSnap::GoToScreen(int page, bool animate) {
  RectTransform* c = _content.get();
  if (!c) return;
  page = std::clamp(page, 0, std::max(0, pageCount() - 1));
  // A tween still running would fight the new move over x.
  _tween.Kill();
  const float x = -pageWidth() * static_cast<float>(page);
  if (animate && _transitionDuration > 0.f)
    _tween = DOAnchorPosX(*c, x, _transitionDuration).SetEase(Ease::OutCubic);
  else
    c->SetAnchoredPosition({x, c->anchoredPosition().y});
  SetPage(page);
}

void HorizontalScrollSnap::OnBeginDrag(const PointerEventData&) {
  _tween.Kill();
  _dragging = true;
  if (RectTransform* c = _content.get()) _dragStartX = c->anchoredPosition().x;
}

void HorizontalScrollSnap::OnDrag(const PointerEventData& e) {
  RectTransform* c = _content.get();
  if (!c) return;
  const float scale = std::abs(transform().lossyScale().x);
  if (scale <= 1e-6f) return;
  const float w = pageWidth();
  const float lo = -w * static_cast<float>(std::max(0, pageCount() - 1)) - w * 0.25f;
  // Measured from the press rather than added up per event, so clamping causes no drift. Dividing
  // by the scale turns pixels into local units: 100 pixels at scale 2 move 50. A quarter page of
  // overshoot is allowed at each end.
  const float x = std::clamp(_dragStartX + (e.position.x - e.pressPosition.x) / scale, lo, w * 0.25f);
  c->SetAnchoredPosition({x, c->anchoredPosition().y});
}

void HorizontalScrollSnap::OnEndDrag(const PointerEventData&) {
  // Cleared before the early return below, since Update skips its width check while this is set.
  _dragging = false;
  RectTransform* c = _content.get();
  const float w = pageWidth();
  if (!c || w <= 0.f) return;
  const float x = c->anchoredPosition().x;
  int target = static_cast<int>(std::lround(-x / w));
  const float moved = x - _dragStartX;
  // A short drag rounds back to the same page. At width 300 and fraction 0.15, a move of -60 from
  // page 0 rounds to 0 but exceeds 45, so the target becomes page 1. GoToScreen clamps a target
  // past either end.
  if (target == _currentPage && std::abs(moved) > w * _swipeFraction) target += moved < 0.f ? 1 : -1;
  GoToScreen(target);
}

}  // namespace zr
