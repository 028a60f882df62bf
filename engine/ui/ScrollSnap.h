#pragma once
// A paged horizontal scroll view: the pages are the children of its content
// (by default its first child), each as wide as the view. Dragging moves the
// content; letting go snaps to the nearest page with a short tween, or to the
// next one in the drag's direction when the drag went far enough.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/EventSystem.h"

namespace zr {

class RectTransform;

class HorizontalScrollSnap : public Component, public IDragHandler {
  ZR_COMPONENT(HorizontalScrollSnap)

  int currentPage() const { return _currentPage; }
  int pageCount() const;
  // Moves to page n (clamped); immediately when not animated.
  void GoToScreen(int page, bool animate = true);
  void NextScreen() { GoToScreen(_currentPage + 1); }
  void PreviousScreen() { GoToScreen(_currentPage - 1); }
  // Lays the pages out again (after adding or removing some).
  void UpdateLayout();

  // The new page number, whenever it changes.
  Observable<int> OnPageChangedAsObservable() const { return _pageChanged.AsObservable(); }

  RectTransform* content() const { return _content.get(); }
  float pageWidth() const;

  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  void Fields(FieldVisitor& f) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void SetPage(int page);

  Ref<RectTransform> _content;
  int _startingScreen = 0;
  float _transitionDuration = 0.25f;
  // Fraction of a page a drag must cover to turn the page.
  float _swipeFraction = 0.15f;
  int _currentPage = 0;
  float _dragStartX = 0.f;
  bool _dragging = false;
  float _laidOutWidth = -1.f;
  TweenHandle _tween;
  Subject<int> _pageChanged;
};

}  // namespace zr
