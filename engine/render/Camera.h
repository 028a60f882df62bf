#pragma once
// A camera: what part of the world is drawn, from where, into which part of
// the screen (or of a render target).
//
// Spaces, as game code expects them:
//   screen    pixels of the render target (Screen::width() x height() unless a
//             targetTexture is set), origin lower left, y up; z is the distance
//             in world units in front of the camera;
//   viewport  0..1 over the camera's rect, same orientation.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Layers.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/render/EnabledList.h"

namespace zr {

class Texture2D;

// Skybox clears like SolidColor (there is no sky).
ZR_ENUM(CameraClearFlags, int, Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4)

class Camera : public Component {
  ZR_COMPONENT(Camera)

  ~Camera() override;

  bool orthographic() const { return _orthographic; }
  void SetOrthographic(bool on) { _orthographic = on; }
  // Vertical, in degrees (clamped to 0.01 .. 179).
  float fieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees);
  // Half the vertical size of the view in world units.
  float orthographicSize() const { return _orthographicSize; }
  void SetOrthographicSize(float size) { _orthographicSize = size; }
  // As set; a perspective view draws and casts rays from at least 0.01.
  float nearClipPlane() const { return _near; }
  void SetNearClipPlane(float d) { _near = d; }
  float farClipPlane() const { return _far; }
  void SetFarClipPlane(float d) { _far = d; }

  LayerMask cullingMask() const { return LayerMask(static_cast<uint32_t>(_cullingMask)); }
  void SetCullingMask(LayerMask mask) { _cullingMask = static_cast<int64_t>(mask.value); }
  CameraClearFlags clearFlags() const { return _clearFlags; }
  void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
  const Color& backgroundColor() const { return _backgroundColor; }
  void SetBackgroundColor(const Color& c) { _backgroundColor = c; }
  // Cameras draw in increasing depth order (later ones on top).
  float depth() const { return _depth; }
  void SetDepth(float d) { _depth = d; }

  // The normalised viewport rectangle (0..1 over the target).
  const Rect& rect() const { return _rect; }
  void SetRect(const Rect& r) { _rect = r; }
  // The viewport in pixels of the target.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // Width over height of the viewport.
  float aspect() const;

  // Render to texture: the camera draws into a target of the texture's size
  // instead of the screen. Null draws to the screen.
  const std::shared_ptr<Texture2D>& targetTexture() const { return _targetTexture; }
  void SetTargetTexture(std::shared_ptr<Texture2D> texture) { _targetTexture = std::move(texture); }

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  // From the near plane through the point (perspective: from the camera
  // through the point; orthographic: parallel to the view direction).
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ViewportPointToRay(const Vector3& viewport) const;

  // The first enabled camera tagged "MainCamera", or null.
  static Camera* main();
  // Every enabled camera, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();
  static constexpr std::string_view kMainCameraTag = "MainCamera";

  void Fields(FieldVisitor& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Target size in pixels (the screen or the texture).
  void TargetSize(int& w, int& h) const;
  // The near distance drawing and rays use (perspective: at least kMinPerspectiveNear).
  float EffectiveNear() const;
  static constexpr float kMinPerspectiveNear = 0.01f;

  bool _orthographic = false;
  float _fieldOfView = 60.0f;
  float _orthographicSize = 5.0f;
  float _near = 0.3f;
  float _far = 1000.0f;
  int64_t _cullingMask = -1;  // every layer
  CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
  Color _backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  float _depth = 0.0f;
  Rect _rect{0, 0, 1, 1};
  std::shared_ptr<Texture2D> _targetTexture;
  EnabledList<Camera> _enabledEntry;
};

}  // namespace zr
