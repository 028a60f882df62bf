/*
 * Turns a camera's settings and transform into matrices, pixel rectangles, point conversions and
 * rays. World points go through the view and projection matrices to the viewport and then through
 * pixelRect() to the screen; the reverse path undoes these steps from a depth given in z. Results
 * are computed from the current fields on each call, so a changed screen size, texture or rect
 * needs no refresh. Enabling and disabling the component joins and leaves the list that main()
 * searches.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/render/Texture2D.h"

namespace zr {

Camera::~Camera() = default;

void Camera::OnEnable() { _enabledEntry.Join(this); }
void Camera::OnDisable() { _enabledEntry.Leave(); }

const std::vector<Camera*>& Camera::allCameras() { return EnabledList<Camera>::All(); }

Camera* Camera::main() {
  for (Camera* c : allCameras())
    if (c->sceneObject().CompareTag(kMainCameraTag)) return c;
  return nullptr;
}

void Camera::SetFieldOfView(float degrees) {
  // A non-finite angle keeps the previous one; std::clamp would pass NaN on into the projection.
  if (!std::isfinite(degrees)) return;
  _fieldOfView = std::clamp(degrees, 0.01f, 179.0f);
}

void Camera::TargetSize(int& w, int& h) const {
  // A texture without a usable size falls back to the screen, like no texture at all.
  if (_targetTexture && _targetTexture->width() > 0 && _targetTexture->height() > 0) {
    w = _targetTexture->width();
    h = _targetTexture->height();
  } else {
    w = Screen::width();
    h = Screen::height();
  }
}

Rect Camera::pixelRect() const {
  int w = 0, h = 0;
  TargetSize(w, h);
  // The normalised rect is clipped to the target, as the engine does.
  float x0 = std::clamp(_rect.x, 0.0f, 1.0f), y0 = std::clamp(_rect.y, 0.0f, 1.0f);
  // The edges are clipped, not the width: x -0.25 with width 1 runs from 0 to 0.75 and covers
  // three quarters of the target. A rect wholly outside ends up with no area.
  float x1 = std::clamp(_rect.x + _rect.width, 0.0f, 1.0f),
        y1 = std::clamp(_rect.y + _rect.height, 0.0f, 1.0f);
  return Rect(x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  Rect r = pixelRect();
  // An empty viewport reports 1 to avoid a division by zero and keep the projection usable.
  return r.height > 0.0f && r.width > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  return Matrix4x4::WorldToCamera(transform().position(), transform().rotation());
}

float Camera::EffectiveNear() const {
  // A perspective view needs its near plane in front of the eye: at or behind
  // it there is no depth range and screen rays have no direction.
  return _orthographic ? _near : std::max(_near, kMinPerspectiveNear);
}

Matrix4x4 Camera::projectionMatrix() const {
  float a = aspect();
  float n = EffectiveNear(), f = _far;
  // Keeps some depth range when far is at or before near; written as a negation so that a NaN far
  // plane is caught too.
  if (!(f > n)) f = n + 0.01f;
  if (_orthographic) {
    float s = _orthographicSize;
    return Matrix4x4::Ortho(-s * a, s * a, -s, s, n, f);
  }
  return Matrix4x4::Perspective(_fieldOfView, a, n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Matrix4x4 view = worldToCameraMatrix();
  Vector3 v = view.MultiplyPoint3x4(world);
  Vector4 clip = projectionMatrix() * Vector4(v.x, v.y, v.z, 1.0f);
  float w = clip.w;
  // A point in the camera plane has no projection; keep it finite.
  if (std::fabs(w) < 1e-12f) w = 1e-12f;
  // Maps -1..1 to 0..1, so the centre 0 becomes 0.5. The view looks down -z, so -v.z is positive
  // in front of the camera and negative behind it.
  return Vector3((clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -v.z);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& p) const {
  Rect r = pixelRect();
  return Vector3(r.x + p.x * r.width, r.y + p.y * r.height, p.z);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
  Rect r = pixelRect();
  // An empty viewport divides by 1 instead of 0.
  float w = r.width > 0 ? r.width : 1.0f, h = r.height > 0 ? r.height : 1.0f;
  return Vector3((p.x - r.x) / w, (p.y - r.y) / h, p.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& p) const {
  float nx = p.x * 2.0f - 1.0f, ny = p.y * 2.0f - 1.0f, d = p.z;
  // In perspective the view widens with distance: 60 degrees at depth 10 gives 10 * tan(30) =
  // about 5.77 units of half height. An orthographic view has the same size at every depth.
  float halfH = _orthographic ? _orthographicSize : d * std::tan(_fieldOfView * 0.5f * Mathf::Deg2Rad);
  float halfW = halfH * aspect();
  // View space looks down -z.
  Vector3 local(nx * halfW, ny * halfH, -d);
  return worldToCameraMatrix().inverse().MultiplyPoint3x4(local);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
  // Uses the same near distance as the projection. In perspective it is above zero, so this point
  // differs from the eye and their difference gives a direction.
  Vector3 onNear = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, EffectiveNear()));
  if (_orthographic) return Ray(onNear, transform().forward());
  return Ray(onNear, onNear - transform().position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::Fields(FieldVisitor& f) {
  f("orthographic", _orthographic);
  f("fieldOfView", _fieldOfView, &Camera::SetFieldOfView, this);
  f("orthographicSize", _orthographicSize);
  f("nearClipPlane", _near);
  f("farClipPlane", _far);
  f("cullingMask", _cullingMask);
  f("clearFlags", _clearFlags);
  f("backgroundColor", _backgroundColor);
  f("depth", _depth);
  // The rect is visited as a Vector4 with width in z and height in w, then copied back so that a
  // change made by the visitor reaches _rect.
  Vector4 r(_rect.x, _rect.y, _rect.width, _rect.height);
  f("rect", r);
  _rect = Rect(r.x, r.y, r.z, r.w);
}

}  // namespace zr
