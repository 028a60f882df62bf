#pragma once
// Screen-space canvases, their scaler, and canvas groups.
//
// A root canvas (one with no canvas above it) covers the whole screen: its
// rect is Screen::width() x Screen::height() divided by the scale factor, and
// its transform sits at the screen centre scaled by the factor, so one canvas
// unit is `scaleFactor` pixels and world space below it is screen pixels.
// Canvases draw in ascending sorting order (ties: the one enabled first);
// elements of one canvas draw in hierarchy order, later on top. A nested
// canvas belongs to its parent's drawing unless it overrides the sorting.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Vector2.h"
#include "engine/render/EnabledList.h"

namespace zr {

class RectTransform;

class Canvas : public Component {
  ZR_COMPONENT(Canvas)

  ~Canvas() override;

  int sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }
  bool overrideSorting() const { return _overrideSorting; }
  void SetOverrideSorting(bool on) { _overrideSorting = on; }

  // Set by a CanvasScaler on the same object; 1 otherwise.
  float scaleFactor() const { return _scaleFactor; }
  void SetScaleFactor(float factor);

  // A canvas with no enabled canvas above it.
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // The sorting order this canvas draws at (its own when root or overriding,
  // else its parent canvas's).
  int renderOrder();
  // Root and overriding canvases draw on their own; others draw with their parent.
  bool drawsSeparately() { return isRootCanvas() || _overrideSorting; }

  RectTransform& rectTransform();

  // Root canvases: evaluates the scaler and places the canvas over the screen.
  void UpdateRootRect();

  // Enabled canvases, in the order they were enabled.
  static const std::vector<Canvas*>& Enabled();
  // The canvases that draw separately, in drawing order (bottom first).
  static std::vector<Canvas*> DrawOrder();

  void Fields(FieldVisitor& f) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int _sortingOrder = 0;
  bool _overrideSorting = false;
  float _scaleFactor = 1.f;
  bool _placingRoot = false;
  EnabledList<Canvas> _enabled;  // this run's enabled canvases
};

ZR_ENUM(CanvasScaleMode, int, ConstantPixelSize, ScaleWithScreenSize)
ZR_ENUM(ScreenMatchMode, int, MatchWidthOrHeight, Expand, Shrink)

class CanvasScaler : public Component {
  ZR_COMPONENT(CanvasScaler)

  CanvasScaleMode uiScaleMode() const { return _uiScaleMode; }
  void SetUiScaleMode(CanvasScaleMode mode) { _uiScaleMode = mode; }
  Vector2 referenceResolution() const { return _referenceResolution; }
  void SetReferenceResolution(Vector2 r);
  ScreenMatchMode screenMatchMode() const { return _screenMatchMode; }
  void SetScreenMatchMode(ScreenMatchMode mode) { _screenMatchMode = mode; }
  // 0 matches the width, 1 the height, between them a logarithmic blend.
  float matchWidthOrHeight() const { return _matchWidthOrHeight; }
  void SetMatchWidthOrHeight(float match);
  // The factor in ConstantPixelSize mode.
  float scaleFactor() const { return _scaleFactor; }
  void SetScaleFactor(float factor);

  // The scale factor for a screen of `screen` pixels.
  float Evaluate(Vector2 screen) const;
  // ScaleWithScreenSize maths on its own (tests, tools).
  static float ScaleFactorFor(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match);

  void Fields(FieldVisitor& f) override;

 private:
  CanvasScaleMode _uiScaleMode = CanvasScaleMode::ConstantPixelSize;
  Vector2 _referenceResolution{800.f, 600.f};
  ScreenMatchMode _screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float _matchWidthOrHeight = 0.f;
  float _scaleFactor = 1.f;
};

// Fades and disables a whole subtree: alpha multiplies every graphic below,
// interactable false makes buttons and sliders below ignore presses, and
// blocksRaycasts false lets pointers pass through the subtree.
class CanvasGroup : public Component {
  ZR_COMPONENT(CanvasGroup)

  float alpha() const { return _alpha; }
  void SetAlpha(float a);
  bool interactable() const { return _interactable; }
  void SetInteractable(bool on) { _interactable = on; }
  bool blocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }

  void Fields(FieldVisitor& f) override;

 private:
  float _alpha = 1.f;
  bool _interactable = true;
  bool _blocksRaycasts = true;
};

// Whether the groups above (and on) an object allow interaction.
bool GroupsAllowInteraction(const SceneObject& object);

}  // namespace zr
