#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace zr {

class SceneObject;
class Transform;

enum class Space { World, Self };

// Told when a watched transform's world pose may have changed: its own local
// pose, an ancestor's, its parent, or (NotifyObservers) its object's layer.
// World poses are worked out lazily, so a change further up reaches a
// transform whose pose nobody read since the last change only once: an
// observer that reads the pose after each word (localToWorldMatrix) hears of
// every change.
class TransformObserver {
 public:
  virtual void TransformChanged(Transform& transform) = 0;

 protected:
  ~TransformObserver() = default;
};

// Position, rotation and scale of a scene object, relative to its parent, plus
// the ordered list of children. The transform owns its children's scene
// objects: the hierarchy is the ownership tree. World values are cached and
// recomputed lazily after a change anywhere above.
class Transform {
 public:
  explicit Transform(SceneObject* owner);
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& sceneObject() const { return *_owner; }

  // Local pose.
  const Vector3& localPosition() const { return _localPosition; }
  const Quaternion& localRotation() const { return _localRotation; }
  const Vector3& localScale() const { return _localScale; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
  void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

  // World pose.
  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }

  Vector3 forward() const { return rotation() * Vector3::forward; }
  Vector3 up() const { return rotation() * Vector3::up; }
  Vector3 right() const { return rotation() * Vector3::right; }
  void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }
  void SetUp(const Vector3& u) { SetRotation(Quaternion::FromToRotation(Vector3::up, u)); }
  void SetRight(const Vector3& r) { SetRotation(Quaternion::FromToRotation(Vector3::right, r)); }

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

  Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
  Vector3 InverseTransformVector(const Vector3& v) const;

  void Translate(const Vector3& delta, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float angle);
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);

  // Hierarchy.
  Transform* parent() const { return _parent; }
  Transform& root();
  int childCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int index) const;
  // "a/b/c" path of child names below this transform; nullptr if absent.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;  // true for itself too, like the engine
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // Reparent. worldPositionStays keeps the world pose (local values change);
  // otherwise the local values are kept. nullptr makes it a root of its scene.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  void DetachChildren();

  // Set on every change of the pose; cleared by whoever watches it.
  bool hasChanged = false;

  // Observers are told in the order they were added; one added twice is
  // told twice. Remove them before they go.
  void AddObserver(TransformObserver* observer) { _observers.push_back(observer); }
  void RemoveObserver(TransformObserver* observer);
  void NotifyObservers();

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Engine;
  void MarkWorldDirty();
  void UpdateWorld() const;
  std::unique_ptr<SceneObject> DetachFromParentOrScene();

  SceneObject* _owner;
  Transform* _parent = nullptr;
  std::vector<std::unique_ptr<SceneObject>> _children;

  Vector3 _localPosition{};
  Quaternion _localRotation = Quaternion::identity;
  Vector3 _localScale{1.f, 1.f, 1.f};

  mutable bool _worldDirty = true;
  mutable Matrix4x4 _localToWorld;
  mutable Quaternion _worldRotation;
  std::vector<TransformObserver*> _observers;
};

}  // namespace zr
