#pragma once
// Interface controls that react to pointers: Button, ClickDetector, Slider,
// Dropdown, on a common Selectable base (interactable flag and the colour
// tint of the target graphic: normal, pressed, disabled).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace zr {

class RectTransform;
class Text;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable() const { return _interactable; }
  void SetInteractable(bool on);
  // Interactable, enabled, active, and allowed by the canvas groups above.
  bool IsInteractable() const;
  bool isPressed() const { return _pressed; }

  Graphic* targetGraphic() const { return _targetGraphic.get(); }
  void SetTargetGraphic(Graphic* g) { _targetGraphic = Ref<Graphic>(g); }
  Color normalColor = Color::white;
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void Fields(FieldVisitor& f) override;

 protected:
  void Awake() override;
  void Update() override { ApplyTint(); }
  void OnDisable() override;
  void ApplyTint();

  bool _interactable = true;
  bool _pressed = false;
  Ref<Graphic> _targetGraphic;
};

class Button : public Selectable, public IPointerClickHandler {
  ZR_COMPONENT(Button)

  Subject<Unit>& onClick() { return _onClick; }
  Observable<Unit> OnClickAsObservable() const { return _onClick.AsObservable(); }
  // What a real click does (the scripted presses of the app use it): fires
  // onClick when the button is interactable. Returns whether it fired.
  bool SimulateClick();

  void OnPointerClick(const PointerEventData& e) override;

 private:
  Subject<Unit> _onClick;
};

// An invisible graphic that catches pointers (and counts as the interface)
// without drawing, raising down, up and click streams.
class ClickDetector : public Graphic,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
  ZR_COMPONENT(ClickDetector)

  Observable<PointerEventData> OnPointerDownAsObservable() const { return _down.AsObservable(); }
  Observable<PointerEventData> OnPointerUpAsObservable() const { return _up.AsObservable(); }
  Observable<PointerEventData> OnClickAsObservable() const { return _click.AsObservable(); }

  void PopulateMesh(UiMesh&, float) override {}
  void OnPointerDown(const PointerEventData& e) override { _down.OnNext(e); }
  void OnPointerUp(const PointerEventData& e) override { _up.OnNext(e); }
  void OnPointerClick(const PointerEventData& e) override { _click.OnNext(e); }

 private:
  Subject<PointerEventData> _down, _up, _click;
};

// A horizontal slider: the fill stretches from the left to the value, the
// handle sits at it; pressing or dragging sets the value from the pointer.
class Slider : public Selectable, public IDragHandler {
  ZR_COMPONENT(Slider)

  float minValue() const { return _minValue; }
  float maxValue() const { return _maxValue; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool wholeNumbers() const { return _wholeNumbers; }
  void SetWholeNumbers(bool on);
  float value() const { return _value; }
  void SetValue(float v);  // notifies when the value changes
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  RectTransform* fillRect() const { return _fillRect.get(); }
  RectTransform* handleRect() const { return _handleRect.get(); }
  void SetFillRect(RectTransform* r);
  void SetHandleRect(RectTransform* r);

  Subject<float>& onValueChanged() { return _onValueChanged; }
  Observable<float> OnValueChangedAsObservable() const { return _onValueChanged.AsObservable(); }

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void Fields(FieldVisitor& f) override;

 protected:
  void Awake() override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void SetFromPointer(Vector2 screen);

  float _minValue = 0.f;
  float _maxValue = 1.f;
  bool _wholeNumbers = false;
  float _value = 0.f;
  Ref<RectTransform> _fillRect;
  Ref<RectTransform> _handleRect;
  Subject<float> _onValueChanged;
};

// A list of text options; a click opens the list over everything else, a
// click on an option chooses it and closes the list.
class Dropdown : public Selectable, public IPointerClickHandler {
  ZR_COMPONENT(Dropdown)

  const std::vector<std::string>& options() const { return _options; }
  void SetOptions(std::vector<std::string> options);
  void AddOptions(const std::vector<std::string>& options);
  void ClearOptions();
  int value() const { return _value; }
  void SetValue(int v);  // notifies when it changes
  void SetValueWithoutNotify(int v);

  Subject<int>& onValueChanged() { return _onValueChanged; }
  Observable<int> OnValueChangedAsObservable() const { return _onValueChanged.AsObservable(); }

  bool isExpanded() const { return static_cast<bool>(_list); }
  void Show();
  void Hide();
  void RefreshShownValue();

  void OnPointerClick(const PointerEventData& e) override;
  void Fields(FieldVisitor& f) override;

 protected:
  void Start() override { RefreshShownValue(); }
  void OnDisable() override;

 private:
  std::vector<std::string> _options;
  int _value = 0;
  Ref<Text> _captionText;
  float _itemHeight = 40.f;
  int _itemFontSize = 24;
  Ref<SceneObject> _list;
  Subject<int> _onValueChanged;
};

}  // namespace zr
