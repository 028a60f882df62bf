#pragma once
// Clips built in code and a humanoid rig of scene objects shaped like the
// rider's skeleton, for the animation tests and benchmarks (no test
// framework needed).
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace zr::test {

inline CurveKeys Keys(CurveInterpolation interpolation, int width, std::vector<float> times,
                      std::vector<float> values) {
  CurveKeys k;
  k.interpolation = interpolation;
  k.width = width;
  k.times = std::move(times);
  k.values = std::move(values);
  return k;
}

// A clip of `length` that holds the root's local x at `x` (two equal keys),
// with events at the given times calling `function`.
inline std::shared_ptr<AnimationClip> HoldX(std::string name, float length, float x, bool loop = false,
                                            std::initializer_list<float> eventTimes = {},
                                            std::string function = "OnFrameEvent") {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  clip->length = length;
  clip->loop = loop;
  clip->transforms.push_back({"", TransformChannel::Position,
                              Keys(CurveInterpolation::Linear, 3, {0.f, length}, {x, 0, 0, x, 0, 0})});
  for (float t : eventTimes)
    clip->events.push_back({t, function, "", 0.f, static_cast<int>(clip->events.size())});
  return clip;
}

// The rider's skeleton: 19 humanoid bones named as the rider model names
// them, and three face parts under the head (22 objects below the root).
// Standing, facing +z, about 1.7 units tall; arms out sideways.
inline SceneObject* BuildRig(const std::string& name = "Rider") {
  SceneObject* root = SceneObject::Create(name);
  auto add = [](const char* n, Transform& parent, Vector3 local) {
    SceneObject* o = SceneObject::Create(n, &parent);
    o->transform().SetLocalPosition(local);
    return &o->transform();
  };
  Transform* hips = add("Hips", root->transform(), {0, 0.95f, 0});
  Transform* spine = add("Spine", *hips, {0, 0.1f, 0});
  Transform* chest = add("Chest", *spine, {0, 0.2f, 0});
  Transform* neck = add("Neck", *chest, {0, 0.22f, 0});
  Transform* head = add("Head", *neck, {0, 0.08f, 0});
  add("FaceNormal", *head, {0, 0.1f, 0.1f});
  add("FaceGlad", *head, {0, 0.1f, 0.1f});
  add("FaceDead", *head, {0, 0.1f, 0.1f});
  for (int side = 0; side < 2; ++side) {
    const float s = side == 0 ? -1.f : 1.f;
    const std::string p = side == 0 ? "Left" : "Right";
    Transform* shoulder = add((p + "Shoulder").c_str(), *chest, {s * 0.08f, 0.18f, 0});
    Transform* upperArm = add((p + "UpperArm").c_str(), *shoulder, {s * 0.1f, 0, 0});
    Transform* lowerArm = add((p + "LowerArm").c_str(), *upperArm, {s * 0.28f, 0, 0});
    add((p + "Hand").c_str(), *lowerArm, {s * 0.25f, 0, 0});
    Transform* upperLeg = add((p + "UpperLeg").c_str(), *hips, {s * 0.1f, -0.05f, 0});
    Transform* lowerLeg = add((p + "LowerLeg").c_str(), *upperLeg, {0, -0.42f, 0.01f});
    add((p + "Foot").c_str(), *lowerLeg, {0, -0.42f, 0});
  }
  return root;
}

// A looping clip of the rig's size: a rotation curve on each of the 19
// bones and a position curve on the hips, keys every 0.25 s over 1 s.
inline std::shared_ptr<AnimationClip> RigIdleClip() {
  static const char* kPaths[] = {"Hips",
                                 "Hips/Spine",
                                 "Hips/Spine/Chest",
                                 "Hips/Spine/Chest/Neck",
                                 "Hips/Spine/Chest/Neck/Head",
                                 "Hips/Spine/Chest/LeftShoulder",
                                 "Hips/Spine/Chest/LeftShoulder/LeftUpperArm",
                                 "Hips/Spine/Chest/LeftShoulder/LeftUpperArm/LeftLowerArm",
                                 "Hips/Spine/Chest/LeftShoulder/LeftUpperArm/LeftLowerArm/LeftHand",
                                 "Hips/Spine/Chest/RightShoulder",
                                 "Hips/Spine/Chest/RightShoulder/RightUpperArm",
                                 "Hips/Spine/Chest/RightShoulder/RightUpperArm/RightLowerArm",
                                 "Hips/Spine/Chest/RightShoulder/RightUpperArm/RightLowerArm/RightHand",
                                 "Hips/LeftUpperLeg",
                                 "Hips/LeftUpperLeg/LeftLowerLeg",
                                 "Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot",
                                 "Hips/RightUpperLeg",
                                 "Hips/RightUpperLeg/RightLowerLeg",
                                 "Hips/RightUpperLeg/RightLowerLeg/RightFoot"};
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "Idle";
  clip->length = 1.f;
  clip->loop = true;
  int n = 0;
  for (const char* path : kPaths) {
    CurveKeys k = Keys(CurveInterpolation::Linear, 4, {}, {});
    for (int i = 0; i <= 4; ++i) {
      k.times.push_back(0.25f * static_cast<float>(i));
      const Quaternion q =
          Quaternion::Euler(5.f * static_cast<float>((i + n) % 3), 3.f * static_cast<float>(i % 2), 0);
      k.values.insert(k.values.end(), {q.x, q.y, q.z, q.w});
    }
    clip->transforms.push_back({path, TransformChannel::Rotation, std::move(k)});
    ++n;
  }
  clip->transforms.push_back(
      {"Hips", TransformChannel::Position,
       Keys(CurveInterpolation::Linear, 3, {0.f, 0.5f, 1.f}, {0, 0.95f, 0, 0, 0.97f, 0, 0, 0.95f, 0})});
  return clip;
}

}  // namespace zr::test
