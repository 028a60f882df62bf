/*
 * Gives interface elements their pointer behaviour: tinting while pressed or disabled, clicks,
 * dragging a value along a range, and choosing from a pop-up list. Presses, button clicks and
 * slider drags check IsInteractable at the moment of the event, since the answer can change in
 * between. Slider and dropdown values are clamped first, then the visuals are brought up to date,
 * and only then are subscribers told. The pop-up rows are built on opening and refer back to their
 * owner, whose value they set when clicked.
 */
#include "engine/ui/Selectables.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace zr {

// ---------------------------------------------------------------- Selectable

void Selectable::Fields(FieldVisitor& f) {
  f("interactable", _interactable);
  f("targetGraphic", _targetGraphic);
  f("normalColor", normalColor);
  f("pressedColor", pressedColor);
  f("disabledColor", disabledColor);
}

void Selectable::Awake() {
  if (!_targetGraphic) _targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
  ApplyTint();
}

void Selectable::SetInteractable(bool on) {
  _interactable = on;
  // Otherwise the pressed tint would return if interaction were switched back on before a
  // pointer-up.
  if (!on) _pressed = false;
  ApplyTint();
}

bool Selectable::IsInteractable() const {
  return _interactable && isActiveAndEnabled() && GroupsAllowInteraction(sceneObject());
}

void Selectable::OnPointerDown(const PointerEventData&) {
  _pressed = IsInteractable();
  ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  _pressed = false;
  ApplyTint();
}

void Selectable::OnDisable() {
  _pressed = false;
  ApplyTint();
}

void Selectable::ApplyTint() {
  Graphic* g = _targetGraphic.get();
  if (!g) return;
  // disabledColor is for an active element that its own flag or a group blocks; an inactive one
  // falls through to the branches below.
  if (!IsInteractable() && isActiveAndEnabled())
    g->SetTint(disabledColor);
  else if (_pressed)
    g->SetTint(pressedColor);
  else
    g->SetTint(normalColor);
}

// ---------------------------------------------------------------- Button

bool Button::SimulateClick() {
  // Same gate as a pointer click, so code cannot click a blocked button; the result tells whether
  // the event was sent.
  if (!IsInteractable()) return false;
  _onClick.OnNext();
  return true;
}

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) _onClick.OnNext();
}

// ---------------------------------------------------------------- Slider

void Slider::Fields(FieldVisitor& f) {
  Selectable::Fields(f);
  f("minValue", _minValue);
  f("maxValue", _maxValue);
  f("wholeNumbers", _wholeNumbers);
  f("value", _value);
  f("fillRect", _fillRect);
  f("handleRect", _handleRect);
}

void Slider::Awake() {
  Selectable::Awake();
  // The value may come from the visitor in Fields, unclamped; it is brought into range here with
  // no event.
  _value = Clamp(_value);
  UpdateVisuals();
}

float Slider::Clamp(float v) const {
  if (!std::isfinite(v)) v = _minValue;
  // The limits are sorted because _minValue may exceed _maxValue, and std::clamp requires an
  // ordered pair.
  v = std::clamp(v, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
  return _wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
  v = Clamp(v);
  if (v == _value) {
    // The value can stay while the range moves: 5 in 0..10 sits at 0.5, but at 0.25 once the
    // maximum is 20.
    UpdateVisuals();
    return;
  }
  _value = v;
  UpdateVisuals();
  if (notify) _onValueChanged.OnNext(_value);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }
void Slider::SetMinValue(float v) {
  if (!std::isfinite(v)) return;
  _minValue = v;
  // Runs the old value through the new range; subscribers hear of it only if it had to move.
  Set(_value, true);
}
void Slider::SetMaxValue(float v) {
  if (!std::isfinite(v)) return;
  _maxValue = v;
  Set(_value, true);
}
void Slider::SetWholeNumbers(bool on) {
  _wholeNumbers = on;
  Set(_value, true);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A reversed one works: 7.5 between 10 and 0 gives 0.25.
  if (_maxValue == _minValue) return 0.f;
  return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) {
  if (!std::isfinite(t)) return;
  SetValue(_minValue + (_maxValue - _minValue) * std::clamp(t, 0.f, 1.f));
}

void Slider::SetFillRect(RectTransform* r) {
  _fillRect = Ref<RectTransform>(r);
  UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* r) {
  _handleRect = Ref<RectTransform>(r);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  // Only the x anchors change: the fill spans 0 to t, and the handle has both anchors at t,
  // keeping the width its sizeDelta gives.
  const float t = normalizedValue();
  if (RectTransform* fill = _fillRect.get()) {
    fill->SetAnchorMin({0.f, fill->anchorMin().y});
    fill->SetAnchorMax({t, fill->anchorMax().y});
  }
  if (RectTransform* handle = _handleRect.get()) {
    handle->SetAnchorMin({t, handle->anchorMin().y});
    handle->SetAnchorMax({t, handle->anchorMax().y});
  }
}

void Slider::SetFromPointer(Vector2 screen) {
  // The area the handle (or fill) slides in; the slider itself without either.
  RectTransform* area = nullptr;
  // The handle's anchors are fractions of its parent, so the pointer is measured against that same
  // rectangle.
  if (RectTransform* h = _handleRect.get()) area = h->parentRect();
  if (!area)
    if (RectTransform* f = _fillRect.get()) area = f->parentRect();
  if (!area) area = GetComponent<RectTransform>();
  if (!area) return;
  Vector2 local;
  if (!area->ScreenPointToLocalPoint(screen, local)) return;
  const Rect r = area->rect();
  if (r.width <= 0.f) return;
  // r.x is the left edge relative to the pivot: for a width of 200 and pivot 0.5 it is -100, so
  // local x -50 gives 0.25.
  SetNormalizedValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

// ---------------------------------------------------------------- Dropdown

namespace {
// One row of an open list.
class DropdownItem : public Component, public IPointerClickHandler {
 public:
  Ref<Component> owner;
  int index = 0;
  void OnPointerClick(const PointerEventData&) override {
    if (auto* d = dynamic_cast<Dropdown*>(owner.get())) {
      // The change is published while the list is still open; Hide follows.
      d->SetValue(index);
      d->Hide();
    }
  }
};
}  // namespace

void Dropdown::Fields(FieldVisitor& f) {
  Selectable::Fields(f);
  f("options", _options);
  f("value", _value);
  f("captionText", _captionText);
  f("itemHeight", _itemHeight);
  f("itemFontSize", _itemFontSize);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
  _options = std::move(options);
  // Clamps the old index to the new list; ending up on a different option raises no event.
  SetValueWithoutNotify(_value);
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
  _options.insert(_options.end(), options.begin(), options.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  _options.clear();
  _value = 0;
  RefreshShownValue();
}

void Dropdown::SetValueWithoutNotify(int v) {
  _value = _options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(_options.size()) - 1);
  RefreshShownValue();
}

void Dropdown::SetValue(int v) {
  const int old = _value;
  SetValueWithoutNotify(v);
  // Compared after clamping: with three options and value 2, SetValue(9) stays at 2 and sends
  // nothing.
  if (_value != old) _onValueChanged.OnNext(_value);
}

void Dropdown::RefreshShownValue() {
  if (Text* caption = _captionText.get())
    caption->SetText(_value >= 0 && _value < static_cast<int>(_options.size()) ? _options[_value] : std::string());
}

void Dropdown::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  if (isExpanded())
    Hide();
  else
    Show();
}

// Builds the list as a child hanging from the dropdown's lower edge: the anchors lie on that edge
// and the pivot is the list's top. Three options 20 high give a list 60 high with rows at 0, -20
// and -40. Changing the options later does not touch rows already built.
void Dropdown::Show() {
  if (isExpanded() || !IsInteractable()) return;
  SceneObject* list = SceneObject::Create("Dropdown List", &transform());
  _list = list->ref();
  auto* canvas = list->AddComponent<Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(30000);  // above everything
  RectTransform& rt = EnsureRectTransform(*list);
  rt.SetAnchorMin({0.f, 0.f});
  rt.SetAnchorMax({1.f, 0.f});
  rt.SetPivot({0.5f, 1.f});
  rt.SetSizeDelta({0.f, _itemHeight * static_cast<float>(_options.size())});
  rt.SetAnchoredPosition(Vector2::zero);
  list->AddComponent<Image>()->SetColor(Color(0.95f, 0.95f, 0.95f, 1.f));
  for (size_t i = 0; i < _options.size(); ++i) {
    SceneObject* row = SceneObject::Create("Item " + std::to_string(i), &list->transform());
    RectTransform& r = EnsureRectTransform(*row);
    r.SetAnchorMin({0.f, 1.f});
    r.SetAnchorMax({1.f, 1.f});
    r.SetPivot({0.5f, 1.f});
    r.SetSizeDelta({0.f, _itemHeight});
    r.SetAnchoredPosition({0.f, -_itemHeight * static_cast<float>(i)});
    row->AddComponent<Image>()->SetColor(static_cast<int>(i) == _value ? Color(0.8f, 0.88f, 1.f, 1.f)
                                                                       : Color(1.f, 1.f, 1.f, 1.f));
    auto* item = row->AddComponent<DropdownItem>();
    item->owner = ref();
    item->index = static_cast<int>(i);
    SceneObject* label = SceneObject::Create("Label", &row->transform());
    RectTransform& lr = EnsureRectTransform(*label);
    lr.SetAnchorMin(Vector2::zero);
    lr.SetAnchorMax(Vector2::one);
    // Stretched across the row with a centred pivot, -20 leaves a margin of 10 on each side.
    lr.SetSizeDelta({-20.f, 0.f});
    auto* text = label->AddComponent<Text>();
    text->SetText(_options[i]);
    text->SetFontSize(_itemFontSize);
    text->SetColor(Color::black);
    text->SetAlignment(TextAnchor::MiddleLeft);
    // The row carries the click handler, so its label must not take the pointer.
    text->SetRaycastTarget(false);
  }
}

void Dropdown::Hide() {
  if (SceneObject* list = _list.get()) {
    list->SetActive(false);  // gone from this frame's drawing already
    Destroy(list);
  }
  _list.Reset();
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  // Inside a deactivation: leave the hierarchy's flags alone, just drop the list.
  if (SceneObject* list = _list.get()) Destroy(list);
  _list.Reset();
}

}  // namespace zr
