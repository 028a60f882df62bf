#pragma once
// Clips bound to one animated root. Each distinct target a clip animates (an
// object's local position, rotation or scale, or a component's property) is
// one slot; several clips animating the same bone share its slot, so their
// poses blend slot by slot. Paths are resolved once, when a clip is bound,
// and stay bound until Reset (an animator's Rebind).
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/AnimatableProperties.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector4.h"

namespace zr {

class SceneObject;

enum class PoseSlotKind : unsigned char { Position, Rotation, Scale, Property };

// One value per slot: x, y, z for positions and scales, a quaternion
// (x, y, z, w) for rotations, x for properties.
using PoseValues = std::vector<Vector4>;

// A clip's curves and the slots they write (-1: the target is missing).
struct ClipBinding {
  ClipPtr clip;
  std::vector<int> transformSlots;  // one per clip->transforms
  std::vector<int> propertySlots;   // one per clip->properties
};

class PoseBinding {
 public:
  // Forgets every slot and starts over on `root`. `label` names the owner
  // in log lines ("Animator on \"Rider\"").
  void Reset(SceneObject* root, std::string label);
  SceneObject* root() const { return _root.get(); }

  // Binds the clip, adding slots for targets not seen before. A path or
  // property that does not resolve is logged once and left out.
  ClipBinding Bind(const ClipPtr& clip);
  // The slot of one transform channel of `object` (humanoid bones).
  int SlotFor(SceneObject& object, PoseSlotKind kind);

  int slotCount() const { return static_cast<int>(_slots.size()); }
  // Each slot's value when it was bound: the pose to fall back to where the
  // playing clip does not animate a slot.
  const PoseValues& defaults() const { return _defaults; }

  // Writes the clip's values at `time` into the slots it animates.
  static void Sample(const ClipBinding& binding, float time, PoseValues& pose);
  // Moves `pose` toward `other` by weight 0..1: positions, scales and
  // properties linearly, rotations by shortest-path slerp.
  void Blend(PoseValues& pose, const PoseValues& other, float weight) const;
  // Writes every slot to its object or component (dead targets are skipped).
  void Apply(const PoseValues& pose) const;
  // Writes only the slots the clip animates.
  void Apply(const PoseValues& pose, const ClipBinding& binding) const;

 private:
  struct Slot {
    PoseSlotKind kind;
    Ref<SceneObject> object;   // transform channels
    Ref<Component> component;  // properties
    PropertyAccessor accessor;
  };
  SceneObject* Resolve(const std::string& path, const ClipPtr& clip);
  int AddPropertySlot(SceneObject& object, const PropertyCurve& curve, const ClipPtr& clip);
  Vector4 Read(const Slot& slot) const;
  void Write(const Slot& slot, const Vector4& value) const;
  void Warn(const std::string& message);

  Ref<SceneObject> _root;
  std::string _label;
  std::vector<Slot> _slots;
  PoseValues _defaults;
  std::map<std::string, Ref<SceneObject>, std::less<>> _paths;
  std::map<std::pair<int, int>, int> _transformSlots;         // (object id, kind) -> slot
  std::map<std::pair<int, std::string>, int> _propertySlots;  // (component id, property) -> slot
  std::set<std::string, std::less<>> _warned;
};

}  // namespace zr
