#pragma once
// Pointer routing for the interface.
//
// Once per frame, right after the engine applies input, every touch (the
// mouse acts as finger 0) is raycast against the raycast-target graphics of
// the enabled canvases, top-most first: higher sorting order, then later in
// the hierarchy. The hit element and its ancestors receive the events:
//   down  - the first one (from the hit upwards) handling down or click
//   click - on release, when the release hits the same handler and no drag began
//   drag  - the first one handling drag, once the finger moved past a threshold
//           (the pressed element then gets its up without a click)
// and the frame's answer to "is this finger over the interface" is kept for
// game code (the in-game touch input asks before drawing a line).
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace zr {

class Engine;
class Graphic;
class SceneObject;

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;
  Vector2 delta;          // since the previous frame
  Vector2 pressPosition;  // where the finger went down
  bool dragging = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData& e) = 0;
  virtual void OnEndDrag(const PointerEventData&) {}
};

// One raycast hit, top-most first.
struct UiRaycastHit {
  Graphic* graphic = nullptr;
  int depth = 0;  // drawing position: higher is on top
};

class EventSystem {
 public:
  // Whether any current touch, or the mouse, is over a raycast target.
  static bool IsPointerOverGameObject();
  // Whether this finger is over a raycast target this frame.
  static bool IsPointerOverGameObject(int fingerId);
  // Whether the running engine routes pointers to the interface (InstallUi ran for it).
  static bool installed();

  // Raycast-target graphics under a screen point, top-most first.
  static std::vector<UiRaycastHit> RaycastAll(Vector2 screenPoint);
  // The top-most one's object, or null.
  static SceneObject* Raycast(Vector2 screenPoint);

  // Routes this frame's pointers. The installed hook calls it; tests may too.
  static void Process();
  // Movement (screen pixels) before a press becomes a drag.
  static float dragThreshold();
  static void SetDragThreshold(float pixels);
};

// Installs the pointer routing in the engine's input phase, after the input
// itself (installed first if needed), and the interface drawing as the
// renderer's draw source. Idempotent per engine.
void InstallUi(Engine& engine);

}  // namespace zr
