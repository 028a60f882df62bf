#pragma once
// The humanoid skeleton's named bones and the IK goals on them. Models name
// their bones exactly like these members ("Hips", "LeftUpperArm"), which is
// how an animator finds them when its template lists no path for a bone.
#include <string>

#include "engine/core/Enum.h"
#include "engine/core/FieldVisitor.h"

namespace zr {

ZR_ENUM(HumanBodyBones, int, Hips, Spine, Chest, Neck, Head, LeftShoulder, RightShoulder, LeftUpperArm,
        RightUpperArm, LeftLowerArm, RightLowerArm, LeftHand, RightHand, LeftUpperLeg, RightUpperLeg,
        LeftLowerLeg, RightLowerLeg, LeftFoot, RightFoot)
inline constexpr int kHumanBoneCount = 19;

// The end of a limb an IK goal moves.
ZR_ENUM(AvatarIKGoal, int, LeftFoot, RightFoot, LeftHand, RightHand)
// The middle joint a hint pulls the limb's bend toward.
ZR_ENUM(AvatarIKHint, int, LeftKnee, RightKnee, LeftElbow, RightElbow)

// One entry of an animator's bone map: the bone at a path below the
// animator's object ("Armature/Hips/Spine").
struct HumanBoneMapping {
  HumanBodyBones bone = HumanBodyBones::Hips;
  std::string path;
  void Fields(FieldVisitor& f) {
    f("bone", bone);
    f("path", path);
  }
};

}  // namespace zr
