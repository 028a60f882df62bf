#pragma once
// Camera building blocks: stored placements of one object (MultipleTransform),
// the field of view widened for screens taller than the authored aspect and
// scaled by a zoom factor (CameraAdjustFieldOfView), and a second camera that
// keeps the same field of view (FollowFov).
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/rx/Subject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace zr {
class Camera;
class Transform;
}  // namespace zr

namespace MardleLib::View {

// One stored placement, in local space.
struct TransformData {
  zr::Vector3 LocalPosition;
  zr::Vector3 LocalEulerAngles;
  zr::Vector3 LocalScales{1, 1, 1};
  void Fields(zr::FieldVisitor& f) {
    f("LocalPosition", LocalPosition);
    f("LocalEulerAngles", LocalEulerAngles);
    f("LocalScales", LocalScales);
  }
};

// Angle axes a placement leaves as the object has them.
struct IgnoreTransformAxis {
  bool x = false;
  bool y = false;
  bool z = false;
  void Fields(zr::FieldVisitor& f) {
    f("x", x);
    f("y", y);
    f("z", z);
  }
};

class MultipleTransform : public zr::Component {
  ZR_COMPONENT(MultipleTransform)
 public:
  using Callback = std::function<void()>;

  int Count() const { return static_cast<int>(_mListTransformData.size()); }
  // Placement `index` (index < Count()).
  zr::Vector3 GetLocalPosition(int index) const;
  // With the ignored axes taken from the object's current local angles.
  zr::Vector3 GetLocalAngles(int index) const;
  zr::Vector3 GetLocalScale(int index) const;
  // Stores t's local position, angles and scale as placement `index`,
  // growing the list when needed.
  void SetTransform(int index, const zr::Transform& t);
  void SetEase(zr::Ease ease);
  zr::Ease ease() const { return _mEase; }

  // Tweened over `duration`; an index at or beyond Count() calls back at once.
  zr::TweenHandle Move(int n, float duration, Callback callback = {});
  zr::TweenHandle Rotation(int n, float duration, Callback callback = {});
  zr::TweenHandle Scale(int n, float duration, Callback callback = {});
  zr::TweenHandle All(int n, float duration, Callback callback = {});

  void MoveImmediately(int n);
  void RotationImmediately(int n);
  void ScaleImmediately(int n);
  void AllImmediately(int n);

  void Fields(zr::FieldVisitor& f) override;

  std::vector<TransformData> _mListTransformData;
  IgnoreTransformAxis IgnoreAngle;

 protected:
  void Awake() override;

 private:
  bool Has(int n) const { return n >= 0 && n < Count(); }

  zr::Ease _mEase = zr::Ease::OutQuad;
  bool _mAlreadySetEase = false;
};

class CameraAdjustFieldOfView : public zr::Component {
  ZR_COMPONENT(CameraAdjustFieldOfView)
 public:
  // The factor a screen of `width` x `height` widens the view by: the
  // screen's height over width against the base's, 1 when not taller.
  static float AspectFactor(int baseWidth, int baseHeight, int width, int height);

  // Field of view := original x aspect factor x scale; the total scale goes
  // out on ObservableOnChangeScale, the new field of view on ObservableOnChangeFov.
  void SetFovScale(float scale);

  zr::Observable<float> ObservableOnChangeFov() const { return _subjectOnChangeFov.AsObservable(); }
  zr::Observable<float> ObservableOnChangeScale() const { return _subjectOnChangeScale.AsObservable(); }
  float orgFov() const { return _orgFov; }

  void Fields(zr::FieldVisitor& f) override;

  int BaseAspectWidth = 750;
  int BaseAspectHeight = 1334;

 protected:
  void Awake() override;

 private:
  zr::Subject<float> _subjectOnChangeFov;
  zr::Subject<float> _subjectOnChangeScale;
  zr::Ref<zr::Camera> _camera;
  float _orgFov = 60.f;
  bool _woke = false;
};

class FollowFov : public zr::Component {
  ZR_COMPONENT(FollowFov)
 public:
  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<CameraAdjustFieldOfView> _followCameraAdjustFieldOfView;

 protected:
  void Start() override;

 private:
  zr::Ref<zr::Camera> _camera;
};

}  // namespace MardleLib::View
