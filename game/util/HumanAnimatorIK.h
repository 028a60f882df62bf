#pragma once
// Pins a humanoid's hands and feet to anchor objects, and turns the head
// towards one, on every IK pass of the Animator on the same object. While
// the rider waits to ride, his hands hold the handle this way; once the
// animator is switched off, nothing here runs.
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Ref.h"

namespace MardleLib {

class HumanAnimatorIK : public zr::Component, public zr::AnimatorIKCallback {
  ZR_COMPONENT(HumanAnimatorIK)
 public:
  ZR_ENUM_IN_CLASS(kIkAnchorPart, int, Head = 0, LeftHand = 1, RightHand = 2, LeftFoot = 3, RightFoot = 4)

  struct HeadIkWeightData {
    float BodyWeight = 0;
    float HeadWeight = 0;
    float EyesWeight = 0;
    float ClampWeight = 0;
    void Fields(zr::FieldVisitor& f);
  };

  void Fields(zr::FieldVisitor& f) override;

  // Clears all five anchors; the weights stay.
  void RemoveAllAnchor();
  void SetHeadAnchor(zr::SceneObject* anchor) { _HeadAnchor = anchor; }
  void SetHeadIkWeightData(const HeadIkWeightData& weightData) { _headWeightData = weightData; }
  void SetHeadWeight(float weight) { _HeadWeight = weight; }
  // A hand or foot's anchor and position weight; the head is set by SetHeadAnchor.
  void SetAnchor(kIkAnchorPart anchorType, zr::SceneObject* anchor, float weight);

  void OnAnimatorIK(int layerIndex) override;

  zr::Ref<zr::SceneObject> _HeadAnchor;
  float _HeadWeight = 1;
  HeadIkWeightData _headWeightData;
  zr::Ref<zr::SceneObject> _LeftHandAnchor;
  float _LeftHandWeight = 1;
  float _LeftHandRotationWeight = 1;
  zr::Ref<zr::SceneObject> _RightHandAnchor;
  float _RightHandWeight = 1;
  float _RightHandRotationWeight = 1;
  zr::Ref<zr::SceneObject> _LeftFootAnchor;
  float _LeftFootWeight = 1;
  float _LeftFootRotationWeight = 1;
  zr::Ref<zr::SceneObject> _RightFootAnchor;
  float _RightFootWeight = 1;
  float _RightFootRotationWeight = 1;

 protected:
  void Awake() override;

 private:
  zr::Ref<zr::Animator> _mAnimator;
};

}  // namespace MardleLib
