#pragma once
// Views that restyle the stage from the playing state. Each subscribes when
// created (the current value arrives at once) and keeps following for its
// own lifetime. Editor-set arrays are indexed by value modulo their length.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/rx/Observable.h"
#include "game/util/CameraViews.h"

namespace zr {
class Renderer;
class Material;
}  // namespace zr

namespace App::Game::View {

// The floor hazard: one of _objects is active, none for the floor type None.
class FloorView : public zr::Component {
  ZR_COMPONENT(FloorView)

 public:
  void Fields(zr::FieldVisitor& f) override;
  // What a floor value shows (an index into _objects), -1 for none.
  static int ActiveIndex(int floorType, int count);

  std::vector<zr::Ref<zr::SceneObject>> _objects;

 protected:
  void Awake() override;

 private:
  void Apply(int floorType);
};

// The location swaps the renderer's material.
class LocationChangeMaterialView : public zr::Component {
  ZR_COMPONENT(LocationChangeMaterialView)

 public:
  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<zr::Renderer> _Renderer;
  std::vector<zr::ResourcePath> _Materials;

 protected:
  void Awake() override;

 private:
  std::vector<std::shared_ptr<zr::Material>> _loaded;
};

// The location tints the renderer's own material instance (the far sky).
class LocationMostBgView : public zr::Component {
  ZR_COMPONENT(LocationMostBgView)

 public:
  void Fields(zr::FieldVisitor& f) override;

  std::vector<zr::Color> _Colors;
  zr::Ref<zr::Renderer> _renderer;

 protected:
  void Awake() override;
};

// The location shows one of _objects; the camera's zoom scales the whole
// backdrop by (2s - 1) so it keeps filling the view. Without an adjuster set,
// it follows the first one in the loaded scenes.
class LocationChangeVisibleView : public zr::Component {
  ZR_COMPONENT(LocationChangeVisibleView)

 public:
  void Fields(zr::FieldVisitor& f) override;

  // Scales the backdrop by every value of `changeScale` from now on.
  void FollowChangeScale(const zr::Observable<float>& changeScale);
  static float ScaleFor(float s) { return 2.0f * s - 1.0f; }

  zr::Ref<MardleLib::View::CameraAdjustFieldOfView> _followCameraAdjustFieldOfView;
  std::vector<zr::Ref<zr::SceneObject>> _objects;

 protected:
  void Awake() override;

 private:
  zr::Disposable _scaleSubscription;
};

// Activates objects[index modulo count] and deactivates the others; index -1
// deactivates all.
void ShowOnly(const std::vector<zr::Ref<zr::SceneObject>>& objects, int index);
// value modulo count, never negative; -1 for an empty list.
int WrapIndex(int value, int count);

}  // namespace App::Game::View
