/*
 * Keeps local poses as the stored truth and derives world poses from them on demand. Setters write
 * local values and mark the subtree dirty, which tells observers; a later read walks up through
 * dirty parents and caches the result. World setters first convert into the parent's space, then
 * go through the local ones. Hierarchy edits move the owning pointer between a parent's child list
 * and the scene's root list, so an object sits in one list at a time.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"

namespace zr {

Transform::Transform(SceneObject* owner) : _owner(owner) {}

Transform::~Transform() = default;

// hasChanged is raised even when the early return follows, so a second change to an unread pose
// still shows on this node, though its descendants are not visited again.
void Transform::MarkWorldDirty() {
  hasChanged = true;
  if (_worldDirty) return;  // a dirty node's whole subtree is already dirty
  _worldDirty = true;
  NotifyObservers();
  for (auto& c : _children) c->_transform.MarkWorldDirty();
}

// Removes the first match only: an observer added twice needs two removals. An unknown one is
// ignored.
void Transform::RemoveObserver(TransformObserver* observer) {
  auto it = std::find(_observers.begin(), _observers.end(), observer);
  if (it != _observers.end()) _observers.erase(it);
}

void Transform::NotifyObservers() {
  // By index: an observer may add or remove observers while it is told.
  for (size_t i = 0; i < _observers.size(); ++i) _observers[i]->TransformChanged(*this);
}

// Cleaning the parent first means a clean node has only clean ancestors. MarkWorldDirty relies on
// this when it stops at a dirty node.
void Transform::UpdateWorld() const {
  if (!_worldDirty) return;
  Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
  if (_parent) {
    _parent->UpdateWorld();
    _localToWorld = _parent->_localToWorld * local;
    // Rotation is chained apart from the matrix, whose axes also carry scale and mirroring.
    _worldRotation = _parent->_worldRotation * _localRotation;
  } else {
    _localToWorld = local;
    _worldRotation = _localRotation;
  }
  _worldDirty = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
  _localPosition = p;
  _worldDirty = false;  // force the subtree walk: children may be clean
  MarkWorldDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  // Normalizing on each set keeps rounding from repeated Rotate calls from building up in the
  // quaternion's length.
  _localRotation = q.normalized();
  _worldDirty = false;
  MarkWorldDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
  _localScale = s;
  _worldDirty = false;
  MarkWorldDirty();
}
// Both halves are stored before the one walk, so observers never see the new position with the old
// rotation.
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
  _localPosition = p;
  _localRotation = q.normalized();
  _worldDirty = false;
  MarkWorldDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return _localToWorld;
}

Vector3 Transform::position() const {
  // A root's local pose is its world pose. This shortcut leaves the dirty flag alone, so reading a
  // root this way does not arm the next notification; localToWorldMatrix() does.
  if (!_parent) return _localPosition;
  return localToWorldMatrix().GetPosition();
}

Quaternion Transform::rotation() const {
  if (!_parent) return _localRotation;
  UpdateWorld();
  return _worldRotation;
}

Vector3 Transform::lossyScale() const {
  if (!_parent) return _localScale;
  // Lengths of the world axes, signed against rotation(): a mirrored ancestor
  // shows up on the axis it mirrors, which is what keeps a reparented child's
  // pose (the rotation chain never carries the mirroring).
  const Matrix4x4& m = localToWorldMatrix();
  const Quaternion r = rotation();
  auto axis = [&](const Vector3& unit) {
    Vector3 column = m.MultiplyVector(unit);
    float length = column.magnitude();
    // With no rotation, a world x axis of (-2, 0, 0) has length 2 and a negative dot product with
    // right, so the x scale is -2.
    return Vector3::Dot(column, r * unit) < 0.f ? -length : length;
  };
  return {axis(Vector3::right), axis(Vector3::up), axis(Vector3::forward)};
}

void Transform::SetPosition(const Vector3& p) {
  SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
  // Solves parent * local = q for the local rotation.
  SetLocalRotation(_parent ? Quaternion::Inverse(_parent->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  if (_parent)
    SetLocalPositionAndRotation(_parent->InverseTransformPoint(p), Quaternion::Inverse(_parent->rotation()) * q);
  else
    SetLocalPositionAndRotation(p, q);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  // The inverse is worked out on each call, not cached.
  return localToWorldMatrix().inverse().MultiplyPoint3x4(p);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  return localToWorldMatrix().inverse().MultiplyVector(v);
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
  // In Self space delta is turned but not scaled: (1, 0, 0) moves one world unit even when the
  // object's scale is 2.
  SetPosition(position() + (relativeTo == Space::World ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
  Quaternion q = Quaternion::Euler(eulers);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (relativeTo == Space::Self)
    SetLocalRotation(_localRotation * q);
  else
    SetRotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
  Quaternion q = Quaternion::AngleAxis(angle, axis);
  SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  Vector3 dir = worldPosition - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
  if (dir.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return &_children[static_cast<size_t>(index)]->_transform;
}

// Takes one name per pass: "a/b" looks up "a", then "b" below it. An empty path gives this
// transform. The first child with a matching name is followed without backtracking, so a later
// namesake is not tried.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (auto& c : at->_children)
      if (c->name() == part) {
        next = &c->_transform;
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->_parent)
    if (t == &other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  // With neither parent nor scene, the owner is not found among its own children and the result is
  // 0.
  const auto& list = _parent ? _parent->_children : (_owner->_scene ? _owner->_scene->_roots : _children);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == _owner) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto* list = _parent ? &_parent->_children : (_owner->_scene ? &_owner->_scene->_roots : nullptr);
  if (!list || list->empty()) return;
  int from = GetSiblingIndex();
  // The index is the final place after removal: moving A to 2 in A B C D erases it, leaving B C D,
  // then inserts to give B C A D.
  int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
  if (from == to) return;
  auto moving = std::move((*list)[static_cast<size_t>(from)]);
  list->erase(list->begin() + from);
  list->insert(list->begin() + to, std::move(moving));
}

// The huge index is clamped to the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Hands ownership to the caller, who must store it in a new list or the object dies with the
// pointer. _parent is left for the caller to update.
std::unique_ptr<SceneObject> Transform::DetachFromParentOrScene() {
  auto& list = _parent ? _parent->_children : _owner->_scene->_roots;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == _owner) {
      auto owned = std::move(*it);
      list.erase(it);
      return owned;
    }
  }
  return nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // A hierarchy being destroyed keeps its shape until it is gone: nothing
  // escapes it (it would outlive its own destroy) and nothing joins it.
  if (_owner->_beingDestroyed || (parent && parent->_owner->_beingDestroyed)) {
    Log::Warning("SetParent of \"" + _owner->name() + "\" refused: the hierarchy is being destroyed");
    return;
  }
  // The world pose must be read while the old parent is still linked.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();

  std::unique_ptr<SceneObject> owned = DetachFromParentOrScene();
  if (!owned) return;
  _parent = parent;
  if (parent) {
    parent->_children.push_back(std::move(owned));
    _owner->SetSceneRecursive(parent->_owner->_scene);
  } else {
    _owner->_scene->_roots.push_back(std::move(owned));
  }

  if (worldPositionStays) {
    if (parent) {
      Vector3 ps = parent->lossyScale();
      // A world scale of 6 under a parent scale of 2 gives 3 locally; a parent axis of 0 gives 0
      // rather than a division by zero.
      auto safeDiv = [](float a, float b) { return b == 0.f ? 0.f : a / b; };
      _localScale = Vector3(safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z));
      _localRotation = Quaternion::Inverse(parent->rotation()) * worldRot;
      _worldDirty = false;
      MarkWorldDirty();
      _localPosition = parent->InverseTransformPoint(worldPos);
    } else {
      _localPosition = worldPos;
      _localRotation = worldRot;
      _localScale = worldScale;
    }
  }
  // Needed even when local values are kept, since the new parent changes the world pose. Clearing
  // the flag first makes the walk run on a node that was already dirty.
  _worldDirty = false;
  MarkWorldDirty();
  _owner->RefreshActiveInHierarchy();
}

void Transform::DetachChildren() {
  // Taking from the back means children A B C join the scene's roots as C B A.
  while (!_children.empty()) {
    Transform& last = _children.back()->_transform;
    last.SetParent(nullptr, true);
    // A refused child stays in the list, so without this return the loop would never end.
    if (last._parent == this) return;  // refused: the hierarchy is being destroyed
  }
}

}  // namespace zr
