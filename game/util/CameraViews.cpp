/*
 * Moves an object between stored local placements and drives a camera's field of view from the
 * screen's aspect. The tweening methods and their immediate counterparts read their targets
 * through the same getters, so ignored angle axes behave alike in both. CameraAdjustFieldOfView
 * records the camera's original field of view once, computes each new value from it and publishes
 * the result; FollowFov subscribes to that stream and copies the values to its own camera.
 */
#include "game/util/CameraViews.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweening.h"

namespace MardleLib::View {

// ------------------------------------------------------------- MultipleTransform

void MultipleTransform::Fields(zr::FieldVisitor& f) {
  f("_mListTransformData", _mListTransformData);
  f("IgnoreAngle", IgnoreAngle);
}

void MultipleTransform::Awake() {
  // Keeps an ease that SetEase chose before Awake ran.
  if (!_mAlreadySetEase) _mEase = zr::Ease::OutQuad;
}

void MultipleTransform::SetEase(zr::Ease ease) {
  _mEase = ease;
  _mAlreadySetEase = true;
}

zr::Vector3 MultipleTransform::GetLocalPosition(int index) const {
  return Has(index) ? _mListTransformData[static_cast<size_t>(index)].LocalPosition : zr::Vector3();
}

zr::Vector3 MultipleTransform::GetLocalAngles(int index) const {
  if (!Has(index)) return zr::Vector3();
  zr::Vector3 angles = _mListTransformData[static_cast<size_t>(index)].LocalEulerAngles;
  const zr::Vector3 current = transform().localEulerAngles();
  // An ignored axis takes the angle the object has at the moment of this call; a tween gets it as
  // a fixed target when it is created.
  if (IgnoreAngle.x) angles.x = current.x;
  if (IgnoreAngle.y) angles.y = current.y;
  if (IgnoreAngle.z) angles.z = current.z;
  return angles;
}

zr::Vector3 MultipleTransform::GetLocalScale(int index) const {
  // An index out of range gives unit scale, since a zero scale would collapse the object.
  return Has(index) ? _mListTransformData[static_cast<size_t>(index)].LocalScales : zr::Vector3(1, 1, 1);
}

void MultipleTransform::SetTransform(int index, const zr::Transform& t) {
  if (index < 0) return;
  // Growing fills the gap with default placements: storing index 3 in an empty list makes four
  // entries, of which 0 to 2 keep unit scale.
  if (index >= Count()) _mListTransformData.resize(static_cast<size_t>(index) + 1);
  auto& data = _mListTransformData[static_cast<size_t>(index)];
  data.LocalPosition = t.localPosition();
  data.LocalEulerAngles = t.localEulerAngles();
  data.LocalScales = t.localScale();
}

namespace {

zr::TweenHandle Finish(zr::TweenHandle tween, MultipleTransform::Callback callback) {
  if (callback) tween.OnComplete(std::move(callback));
  return tween;
}

// With no placement there is nothing to tween, but a caller waiting for the callback must still go
// on. It runs synchronously, before the caller has received the empty handle.
zr::TweenHandle CallNow(const MultipleTransform::Callback& callback) {
  if (callback) callback();
  return {};
}

}  // namespace

zr::TweenHandle MultipleTransform::Move(int n, float duration, Callback callback) {
  if (!Has(n)) return CallNow(callback);
  return Finish(zr::DOLocalMove(transform(), GetLocalPosition(n), duration).SetEase(_mEase),
                std::move(callback));
}

zr::TweenHandle MultipleTransform::Rotation(int n, float duration, Callback callback) {
  if (!Has(n)) return CallNow(callback);
  return Finish(zr::DOLocalRotate(transform(), GetLocalAngles(n), duration).SetEase(_mEase),
                std::move(callback));
}

zr::TweenHandle MultipleTransform::Scale(int n, float duration, Callback callback) {
  if (!Has(n)) return CallNow(callback);
  return Finish(zr::DOScale(transform(), GetLocalScale(n), duration).SetEase(_mEase), std::move(callback));
}

zr::TweenHandle MultipleTransform::All(int n, float duration, Callback callback) {
  if (!Has(n)) return CallNow(callback);
  // Join runs the rotation and the scale alongside the appended move, so the callback belongs to
  // the whole sequence and fires once, not once per tween.
  auto sequence = zr::Tweens::Sequence()
                      .Append(zr::DOLocalMove(transform(), GetLocalPosition(n), duration).SetEase(_mEase))
                      .Join(zr::DOLocalRotate(transform(), GetLocalAngles(n), duration).SetEase(_mEase))
                      .Join(zr::DOScale(transform(), GetLocalScale(n), duration).SetEase(_mEase));
  sequence.SetTarget(&sceneObject());
  if (callback) sequence.OnComplete(std::move(callback));
  return sequence;
}

void MultipleTransform::MoveImmediately(int n) {
  if (Has(n)) transform().SetLocalPosition(GetLocalPosition(n));
}

void MultipleTransform::RotationImmediately(int n) {
  if (Has(n)) transform().SetLocalEulerAngles(GetLocalAngles(n));
}

void MultipleTransform::ScaleImmediately(int n) {
  if (Has(n)) transform().SetLocalScale(GetLocalScale(n));
}

void MultipleTransform::AllImmediately(int n) {
  // Each of the three checks the index itself, so an n out of range changes nothing.
  MoveImmediately(n);
  RotationImmediately(n);
  ScaleImmediately(n);
}

// ------------------------------------------------------- CameraAdjustFieldOfView

void CameraAdjustFieldOfView::Fields(zr::FieldVisitor& f) {
  f("BaseAspectWidth", BaseAspectWidth);
  f("BaseAspectHeight", BaseAspectHeight);
}

float CameraAdjustFieldOfView::AspectFactor(int baseWidth, int baseHeight, int width, int height) {
  // Also keeps the divisions below from dividing by zero, for instance when the screen reports no
  // size.
  if (baseWidth <= 0 || baseHeight <= 0 || width <= 0 || height <= 0) return 1.f;
  const float base = static_cast<float>(baseHeight) / static_cast<float>(baseWidth);
  const float screen = static_cast<float>(height) / static_cast<float>(width);
  // With the 750 x 1334 base (about 1.779), a 1125 x 2436 screen (about 2.165) gives about 1.217,
  // while a 1536 x 2048 screen (about 1.333) is less tall and gives 1.
  return base < screen ? screen / base : 1.f;
}

void CameraAdjustFieldOfView::Awake() {
  // SetFovScale may have run this already; a second run would record the altered field of view as
  // the original.
  if (_woke) return;
  // Must be set before the SetFovScale call below, which would otherwise call Awake again without
  // end.
  _woke = true;
  _camera = GetComponent<zr::Camera>();
  auto* camera = _camera.get();
  if (!camera) return;
  _orgFov = camera->fieldOfView();
  if (!camera->orthographic()) {
    SetFovScale(1.f);
    return;
  }
  const int w = zr::Screen::width();
  const int h = zr::Screen::height();
  // Scaling by base aspect over screen aspect keeps the visible width constant: 0.562 / 0.462 is
  // about 1.217 on a 1125 x 2436 screen. Unlike AspectFactor, this also goes below 1, on screens
  // wider than the base.
  if (w > 0 && h > 0 && BaseAspectHeight > 0)
    camera->SetOrthographicSize(camera->orthographicSize() *
                                (static_cast<float>(BaseAspectWidth) / static_cast<float>(BaseAspectHeight)) /
                                (static_cast<float>(w) / static_cast<float>(h)));
}

void CameraAdjustFieldOfView::SetFovScale(float scale) {
  // Lets another component call this before Awake has run; otherwise the camera would be unset and
  // _orgFov still at its default of 60.
  if (!_woke) Awake();
  const float s =
      AspectFactor(BaseAspectWidth, BaseAspectHeight, zr::Screen::width(), zr::Screen::height()) * scale;
  auto* camera = _camera.get();
  if (!camera) return;
  // Starts from the recorded original, so repeated calls do not add up: with an original of 60 and
  // an aspect factor of 1.2, scale 1 gives 72 and a following 0.5 gives 36.
  camera->SetFieldOfView(_orgFov * s);
  _subjectOnChangeScale.OnNext(s);
  // Read back from the camera, so subscribers get the value it actually holds.
  _subjectOnChangeFov.OnNext(camera->fieldOfView());
}

// --------------------------------------------------------------------- FollowFov

void FollowFov::Fields(zr::FieldVisitor& f) {
  f("_followCameraAdjustFieldOfView", _followCameraAdjustFieldOfView);
}

void FollowFov::Start() {
  _camera = GetComponent<zr::Camera>();
  auto* source = _followCameraAdjustFieldOfView.get();
  if (!source) return;
  // The lambda captures this, so the subscription must not outlive the component; it is handed to
  // Disposables() for that reason.
  Disposables().Add(source->ObservableOnChangeFov().Subscribe([this](const float& fov) {
    if (auto* camera = _camera.get()) camera->SetFieldOfView(fov);
  }));
}

}  // namespace MardleLib::View
