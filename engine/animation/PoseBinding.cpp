/*
 * Connects clip curves to scene objects through numbered slots and carries values between poses
 * and the scene. Bind resolves each curve's path, gives its target a slot that curves driving the
 * same thing share, and records the value found there as the default. Sample fills and Blend mixes
 * pose arrays indexed by slot without touching the scene; Apply writes them to the objects. Reset
 * comes first, as it sets the root and empties the slot tables, so bindings and poses made before
 * it must not be used afterwards.
 */
#include "engine/animation/PoseBinding.h"

#include <algorithm>

#include "engine/animation/CurveSampling.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"

namespace zr {
namespace {

PoseSlotKind KindOf(TransformChannel c) {
  switch (c) {
    case TransformChannel::Position:
      return PoseSlotKind::Position;
    case TransformChannel::Rotation:
      return PoseSlotKind::Rotation;
    case TransformChannel::Scale:
      return PoseSlotKind::Scale;
  }
  return PoseSlotKind::Position;
}

Quaternion AsQuaternion(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }

}  // namespace

void PoseBinding::Reset(SceneObject* root, std::string label) {
  _root = root ? Ref<SceneObject>(root) : Ref<SceneObject>();
  _label = std::move(label);
  _slots.clear();
  _defaults.clear();
  _paths.clear();
  _transformSlots.clear();
  _propertySlots.clear();
  _warned.clear();
}

// The insert tells whether the message is new, so a problem met again on later binds is logged
// once until the next Reset.
void PoseBinding::Warn(const std::string& message) {
  if (_warned.insert(message).second) Log::Warning(_label + ": " + message);
}

SceneObject* PoseBinding::Resolve(const std::string& path, const ClipPtr& clip) {
  SceneObject* root = _root.get();
  if (!root) return nullptr;
  // Failed lookups are cached as well, so an object that appears at the path later is not found
  // until Reset.
  if (auto it = _paths.find(path); it != _paths.end()) return it->second.get();
  Transform* t = root->transform().Find(path);
  SceneObject* found = t ? &t->sceneObject() : nullptr;
  if (!found) Warn("clip \"" + clip->name + "\": no object at path \"" + path + "\"");
  _paths.emplace(path, found ? Ref<SceneObject>(found) : Ref<SceneObject>());
  return found;
}

// There is one slot per object and channel, so two clips moving the same bone get the same index
// and can be blended with each other.
int PoseBinding::SlotFor(SceneObject& object, PoseSlotKind kind) {
  const std::pair<int, int> key{object.GetInstanceID(), static_cast<int>(kind)};
  if (auto it = _transformSlots.find(key); it != _transformSlots.end()) return it->second;
  Slot slot{kind, Ref<SceneObject>(&object), {}, {}};
  const int index = static_cast<int>(_slots.size());
  // The default is what the object holds when its slot is first made; binding it again does not
  // refresh it. Both vectors grow together, so one index serves for either.
  _defaults.push_back(Read(slot));
  _slots.push_back(std::move(slot));
  _transformSlots.emplace(key, index);
  return index;
}

int PoseBinding::AddPropertySlot(SceneObject& object, const PropertyCurve& curve, const ClipPtr& clip) {
  AnimatableProperties::Bound bound;
  std::string why;
  if (!AnimatableProperties::Instance().Resolve(object, curve.component, curve.property, bound, &why)) {
    Warn("clip \"" + clip->name + "\": path \"" + curve.path + "\": " + why);
    return -1;
  }
  // The component's instance id keeps equal property names on different objects apart, while a
  // second clip driving the same property finds the existing slot.
  const std::pair<int, std::string> key{bound.component->GetInstanceID(),
                                        curve.component + "." + curve.property};
  if (auto it = _propertySlots.find(key); it != _propertySlots.end()) return it->second;
  Slot slot{PoseSlotKind::Property, {}, Ref<Component>(bound.component), std::move(bound.accessor)};
  const int index = static_cast<int>(_slots.size());
  // The value is read before the slot is moved from, because Read needs its accessor.
  _defaults.push_back(Read(slot));
  _slots.push_back(std::move(slot));
  _propertySlots.emplace(key, index);
  return index;
}

ClipBinding PoseBinding::Bind(const ClipPtr& clip) {
  ClipBinding b;
  b.clip = clip;
  if (!clip) return b;
  b.transformSlots.reserve(clip->transforms.size());
  for (const TransformCurve& c : clip->transforms) {
    SceneObject* target = Resolve(c.path, clip);
    // A curve without a target gets -1 instead of being left out, so entry i still belongs to
    // curve i when Sample walks both lists.
    b.transformSlots.push_back(target ? SlotFor(*target, KindOf(c.channel)) : -1);
  }
  b.propertySlots.reserve(clip->properties.size());
  for (const PropertyCurve& c : clip->properties) {
    SceneObject* target = Resolve(c.path, clip);
    b.propertySlots.push_back(target ? AddPropertySlot(*target, c, clip) : -1);
  }
  return b;
}

// Overwrites only the slots this clip drives, so the caller has to fill the pose beforehand, for
// instance with the defaults. Slots beyond the end of the pose are skipped, which covers a pose
// sized before later binds added more.
void PoseBinding::Sample(const ClipBinding& binding, float time, PoseValues& pose) {
  const AnimationClip* clip = binding.clip.get();
  if (!clip) return;
  const size_t n = pose.size();
  for (size_t i = 0; i < binding.transformSlots.size() && i < clip->transforms.size(); ++i) {
    const int slot = binding.transformSlots[i];
    if (slot < 0 || static_cast<size_t>(slot) >= n) continue;
    const TransformCurve& c = clip->transforms[i];
    float v[4] = {0, 0, 0, 1};
    // The width has to fit the channel, or the slot would take preset numbers from v in place of
    // missing components.
    if (c.keys.width != (c.channel == TransformChannel::Rotation ? 4 : 3)) continue;
    if (SampleCurve(c.keys, time, v, c.channel == TransformChannel::Rotation))
      pose[static_cast<size_t>(slot)] = {v[0], v[1], v[2], v[3]};
  }
  for (size_t i = 0; i < binding.propertySlots.size() && i < clip->properties.size(); ++i) {
    const int slot = binding.propertySlots[i];
    if (slot < 0 || static_cast<size_t>(slot) >= n) continue;
    const PropertyCurve& c = clip->properties[i];
    float v[4] = {0, 0, 0, 0};
    if (c.keys.width == 1 && SampleCurve(c.keys, time, v)) pose[static_cast<size_t>(slot)].x = v[0];
  }
}

// Moves pose toward other slot by slot: a weight of 0.25 takes a position x of 2 toward 6 to 3.
// Weights of 0 or less change nothing and those of 1 or more copy, so the unclamped blends below
// stay between the two poses.
void PoseBinding::Blend(PoseValues& pose, const PoseValues& other, float weight) const {
  if (weight <= 0.f) return;
  const size_t n = std::min({pose.size(), other.size(), _slots.size()});
  if (weight >= 1.f) {
    for (size_t i = 0; i < n; ++i) pose[i] = other[i];
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    if (_slots[i].kind == PoseSlotKind::Rotation) {
      // Rotations go along the arc, since mixing the four components one by one would leave unit
      // length.
      Quaternion q = Quaternion::SlerpUnclamped(AsQuaternion(pose[i]), AsQuaternion(other[i]), weight);
      pose[i] = {q.x, q.y, q.z, q.w};
    } else {
      pose[i] = Vector4::LerpUnclamped(pose[i], other[i], weight);
    }
  }
}

// Packs the target's current value into a Vector4, the layout Write unpacks: a property uses x
// alone, position and scale use x, y and z, and a rotation uses all four.
Vector4 PoseBinding::Read(const Slot& slot) const {
  if (slot.kind == PoseSlotKind::Property) {
    Component* c = slot.component.get();
    return {c && slot.accessor ? slot.accessor.get(*c) : 0.f, 0, 0, 0};
  }
  SceneObject* o = slot.object.get();
  // With no object left this gives zeros and w = 1, which for a rotation is the identity.
  if (!o) return {0, 0, 0, 1};
  const Transform& t = o->transform();
  switch (slot.kind) {
    case PoseSlotKind::Position:
      return {t.localPosition().x, t.localPosition().y, t.localPosition().z, 0};
    case PoseSlotKind::Scale:
      return {t.localScale().x, t.localScale().y, t.localScale().z, 0};
    default: {
      const Quaternion& q = t.localRotation();
      return {q.x, q.y, q.z, q.w};
    }
  }
}

void PoseBinding::Write(const Slot& slot, const Vector4& v) const {
  if (slot.kind == PoseSlotKind::Property) {
    // A property whose component or accessor is missing is skipped, so a pose can still be applied
    // after part of its targets are gone.
    if (Component* c = slot.component.get(); c && slot.accessor) slot.accessor.set(*c, v.x);
    return;
  }
  SceneObject* o = slot.object.get();
  if (!o) return;
  Transform& t = o->transform();
  switch (slot.kind) {
    case PoseSlotKind::Position:
      t.SetLocalPosition({v.x, v.y, v.z});
      break;
    case PoseSlotKind::Scale:
      t.SetLocalScale({v.x, v.y, v.z});
      break;
    default:
      t.SetLocalRotation({v.x, v.y, v.z, v.w});
      break;
  }
}

// Writes each slot the pose covers, including those that no playing clip drives, so these take
// whatever the pose holds for them.
void PoseBinding::Apply(const PoseValues& pose) const {
  const size_t n = std::min(pose.size(), _slots.size());
  for (size_t i = 0; i < n; ++i) Write(_slots[i], pose[i]);
}

// Writes only the slots of one clip and leaves the other objects as they are. The pose is still
// indexed by slot number, so it must be laid out for the whole binding and not packed for this
// clip.
void PoseBinding::Apply(const PoseValues& pose, const ClipBinding& binding) const {
  auto write = [&](int slot) {
    if (slot >= 0 && static_cast<size_t>(slot) < pose.size() && static_cast<size_t>(slot) < _slots.size())
      Write(_slots[static_cast<size_t>(slot)], pose[static_cast<size_t>(slot)]);
  };
  for (int s : binding.transformSlots) write(s);
  for (int s : binding.propertySlots) write(s);
}

}  // namespace zr
