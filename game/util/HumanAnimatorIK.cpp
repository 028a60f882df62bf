/*
 * Feeds hand, foot and look-at goals to the animator on the same object. SetAnchor and
 * RemoveAllAnchor only change the stored fields; OnAnimatorIK reads them on each pass and hands
 * over the anchors' current world poses, so a change takes effect at the next pass.
 */
#include "game/util/HumanAnimatorIK.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace MardleLib {

void HumanAnimatorIK::HeadIkWeightData::Fields(zr::FieldVisitor& f) {
  f("BodyWeight", BodyWeight);
  f("HeadWeight", HeadWeight);
  f("EyesWeight", EyesWeight);
  f("ClampWeight", ClampWeight);
}

void HumanAnimatorIK::Fields(zr::FieldVisitor& f) {
  f("_HeadAnchor", _HeadAnchor);
  f("_HeadWeight", _HeadWeight);
  f("_headWeightData", _headWeightData);
  f("_LeftHandAnchor", _LeftHandAnchor);
  f("_LeftHandWeight", _LeftHandWeight);
  f("_LeftHandRotationWeight", _LeftHandRotationWeight);
  f("_RightHandAnchor", _RightHandAnchor);
  f("_RightHandWeight", _RightHandWeight);
  f("_RightHandRotationWeight", _RightHandRotationWeight);
  f("_LeftFootAnchor", _LeftFootAnchor);
  f("_LeftFootWeight", _LeftFootWeight);
  f("_LeftFootRotationWeight", _LeftFootRotationWeight);
  f("_RightFootAnchor", _RightFootAnchor);
  f("_RightFootWeight", _RightFootWeight);
  f("_RightFootRotationWeight", _RightFootRotationWeight);
}

void HumanAnimatorIK::Awake() { _mAnimator = GetComponent<zr::Animator>(); }

// The weights stay as they were; without an anchor OnAnimatorIK does not use them.
void HumanAnimatorIK::RemoveAllAnchor() {
  _HeadAnchor.Reset();
  _LeftHandAnchor.Reset();
  _RightHandAnchor.Reset();
  _LeftFootAnchor.Reset();
  _RightFootAnchor.Reset();
}

// Sets the position weight together with the anchor; the limb's rotation weight keeps its
// configured value.
void HumanAnimatorIK::SetAnchor(kIkAnchorPart anchorType, zr::SceneObject* anchor, float weight) {
  switch (anchorType) {
    case kIkAnchorPart::LeftHand:
      _LeftHandAnchor = anchor;
      _LeftHandWeight = weight;
      break;
    case kIkAnchorPart::RightHand:
      _RightHandAnchor = anchor;
      _RightHandWeight = weight;
      break;
    case kIkAnchorPart::LeftFoot:
      _LeftFootAnchor = anchor;
      _LeftFootWeight = weight;
      break;
    case kIkAnchorPart::RightFoot:
      _RightFootAnchor = anchor;
      _RightFootWeight = weight;
      break;
    // Other values change nothing: _HeadAnchor and _HeadWeight are not set through this method.
    default:
      break;
  }
}

void HumanAnimatorIK::OnAnimatorIK(int) {
  // The pass comes from the animator on this object; one added after this component is found here.
  if (!_mAnimator) _mAnimator = GetComponent<zr::Animator>();
  zr::Animator* animator = _mAnimator.get();
  if (!animator) return;
  // Pairs each goal with its fields so that the four limbs share one loop. The anchor is a
  // reference to the member, not a copy, so the table must not outlive this call.
  struct Limb {
    zr::AvatarIKGoal goal;
    const zr::Ref<zr::SceneObject>& anchor;
    float weight, rotationWeight;
  };
  const Limb limbs[] = {
      {zr::AvatarIKGoal::LeftHand, _LeftHandAnchor, _LeftHandWeight, _LeftHandRotationWeight},
      {zr::AvatarIKGoal::RightHand, _RightHandAnchor, _RightHandWeight, _RightHandRotationWeight},
      {zr::AvatarIKGoal::LeftFoot, _LeftFootAnchor, _LeftFootWeight, _LeftFootRotationWeight},
      {zr::AvatarIKGoal::RightFoot, _RightFootAnchor, _RightFootWeight, _RightFootRotationWeight},
  };
  for (const Limb& limb : limbs) {
    zr::SceneObject* anchor = limb.anchor.get();
    // Skipped before any weight is written, so this pass leaves the goal of a limb without a live
    // anchor untouched.
    if (!anchor) continue;
    // Position and rotation carry separate weights, so a hand can be drawn to the anchor's place
    // while its rotation weight is 0.
    animator->SetIKPositionWeight(limb.goal, limb.weight);
    animator->SetIKRotationWeight(limb.goal, limb.rotationWeight);
    animator->SetIKPosition(limb.goal, anchor->transform().position());
    animator->SetIKRotation(limb.goal, anchor->transform().rotation());
  }
  // The head is steered by a look-at point instead of an IK goal, so only the anchor's position
  // counts and its rotation is not read. _HeadWeight goes first, ahead of the separate weights for
  // body, head, eyes and clamp.
  if (zr::SceneObject* head = _HeadAnchor.get()) {
    animator->SetLookAtWeight(_HeadWeight, _headWeightData.BodyWeight, _headWeightData.HeadWeight,
                              _headWeightData.EyesWeight, _headWeightData.ClampWeight);
    animator->SetLookAtPosition(head->transform().position());
  }
}

}  // namespace MardleLib
