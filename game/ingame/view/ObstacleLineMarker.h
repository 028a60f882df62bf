#pragma once
// The blocked-stretch marker both line views show while the finger is over
// an obstacle: a pointer object at the entry point and a marker line from
// there to the finger. One copy of the logic, owned by each view.
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace zr {
class Component;
class LineRenderer;
class SceneObject;
}  // namespace zr

namespace App::Game::View {

class ObstacleLineMarker {
 public:
  // At the view's creation: the pointer starts hidden.
  static void HidePointer(const zr::Ref<zr::SceneObject>& pointer);

  // First call: enter obstacle mode, show `pointer` at `point`, spawn a copy
  // of `prefab` under `owner` with one point there. Later calls: the marker
  // line gets two points, the second at `point`. A missing template or
  // pointer is logged once; the rest still works.
  void Add(zr::Component& owner, const zr::ResourcePath& prefab, const zr::Ref<zr::SceneObject>& pointer,
           const zr::Vector3& point);
  // Only in obstacle mode: hide the pointer, destroy the marker line, leave
  // obstacle mode.
  void Clear(const zr::Ref<zr::SceneObject>& pointer);

  bool isObstacle() const { return _isObstacle; }
  // The spawned marker line (null outside obstacle mode or when the
  // template had no line renderer).
  zr::LineRenderer* currentLine() const { return _currentObstacleLineRenderer.get(); }
  zr::SceneObject* currentObject() const { return _currentObstacleObject.get(); }

 private:
  bool _isObstacle = false;
  zr::Ref<zr::LineRenderer> _currentObstacleLineRenderer;
  // The marker template's root: what is destroyed (the renderer may sit below it).
  zr::Ref<zr::SceneObject> _currentObstacleObject;
  bool _warnedTemplate = false;
  bool _warnedPointer = false;
};

}  // namespace App::Game::View
