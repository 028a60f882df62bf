#pragma once
// Animation clips: keyframed curves over the objects below an animated root,
// and events at times. A clip names its targets by path from the root (the
// object that carries the Animator or Animation), so one clip plays on every
// copy of a model or template.
//
// Clips come from glTF files (one per glTF animation, named after it: the
// model loader fills these structs) or from small JSON clip files under
// resources/ (see AnimationClipLoader.h) for interface animations that need
// no model.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace zr {

// How values between two keys are found, as glTF defines the three.
enum class CurveInterpolation {
  Step,         // the earlier key's value until the next key
  Linear,       // straight line; rotations by shortest-path slerp
  CubicSpline,  // Hermite with the keys' in and out tangents (times the key interval)
};

// One channel of keys. `times` rise strictly, in seconds from the clip's
// start. Values hold `width` floats a key (3 for a position or scale, 4 for a
// rotation x, y, z, w, 1 for a float property); for CubicSpline each key
// holds three groups of `width` in glTF's order: in-tangent, value,
// out-tangent.
struct CurveKeys {
  CurveInterpolation interpolation = CurveInterpolation::Linear;
  int width = 1;
  std::vector<float> times;
  std::vector<float> values;
};

enum class TransformChannel { Position, Rotation, Scale };

// Local position, rotation or scale of the object at `path` ("" is the
// root itself, "Armature/Hips/Spine" a descendant by names).
struct TransformCurve {
  std::string path;
  TransformChannel channel = TransformChannel::Position;
  CurveKeys keys;
};

// A float of a component on the object at `path`: `component` is its
// registered type name ("Image", "MeshRenderer", ...) and `property` the name
// the component answers to (an image's "color.a", a material float such as
// "material._Arc2"). Each animatable component type says which properties it
// takes (see AnimatableProperties.h).
struct PropertyCurve {
  std::string path;
  std::string component;
  std::string property;
  CurveKeys keys;
};

// At `time`, the method `function` is called on the components of the
// animated root's object that registered it (AnimationEvents.h), with the
// optional arguments.
struct AnimationEvent {
  float time = 0;
  std::string function;
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
};

struct AnimationClip {
  std::string name;
  float length = 0;   // seconds; at least the last key's time
  bool loop = false;  // the clip's own wish; a state or player may override it
  std::vector<TransformCurve> transforms;
  std::vector<PropertyCurve> properties;
  std::vector<AnimationEvent> events;  // sorted by time
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace zr
