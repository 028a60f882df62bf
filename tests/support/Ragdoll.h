/*
 * Builds the ragdoll from the hips outward, and that order matters: a joint looks up the Rigidbody
 * of the part it hangs on, which must exist by then. Three local helpers do the work: one makes a
 * body, one gives it a limb-shaped collider and one joins it to its parent part. Positions are
 * world positions worked out from the hips, so the nesting does not shift the pose. The scene
 * objects are created here, and the returned struct only points at them.
 */
#pragma once
// A rider-shaped ragdoll for tests and benchmarks: eleven capsule, box and
// sphere bodies (hips, spine, head, two-part arms and legs) nested like a
// skeleton and joined by character joints.
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace zr::test {

struct Ragdoll {
  SceneObject* root = nullptr;  // the hips
  // In order of creation: hips, spine, head, then upper arm, lower arm, upper leg and lower leg of
  // the left side, then the same four of the right. A parent thus comes before its children.
  std::vector<Rigidbody*> bodies;
  Rigidbody* leftHand = nullptr;  // lower arms: what the rider holds on with
  Rigidbody* rightHand = nullptr;
};

// Hips at `hips`; arms raised above the head (hanging pose).
inline Ragdoll BuildRagdoll(const Vector3& hips, Transform* parent = nullptr) {
  Ragdoll r;
  auto part = [&](const std::string& name, Transform* under, const Vector3& worldPos, float mass) {
    SceneObject* o = SceneObject::Create(name, under);
    o->transform().SetPosition(worldPos);
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    rb->SetAngularDrag(0.5f);
    r.bodies.push_back(rb);
    return o;
  };
  // The limb starts at the object's origin and runs along dir, so the origin is the shoulder,
  // elbow, hip or knee. dir has to be a unit vector along one axis: (0, -1, 0) with length 0.42
  // gives direction 1 and a centre at (0, -0.21, 0).
  auto capsule = [](SceneObject* o, float radius, float length, const Vector3& dir) {
    auto* c = o->AddComponent<CapsuleCollider>();
    c->SetRadius(radius);
    c->SetHeight(length);
    c->SetDirection(dir.x != 0 ? 0 : (dir.y != 0 ? 1 : 2));
    c->SetCenter(dir * (length * 0.5f));
  };
  auto join = [](SceneObject* o, SceneObject* to, const Vector3& axis, float twist, float swing) {
    auto* j = o->AddComponent<CharacterJoint>();
    j->SetAxis(axis);
    // The swing axis must not be parallel to the twist axis, so a twist about y swings about x and
    // other axes swing about y.
    j->SetSwingAxis(axis.y != 0 ? Vector3(1, 0, 0) : Vector3(0, 1, 0));
    j->SetTwistLimits(-twist, twist);
    j->SetSwingLimits(swing, swing);
    j->SetConnectedBody(to->GetComponent<Rigidbody>());
  };

  // The hips are the one part that is not joined to another; a test that wants the rider held has
  // to attach a body itself.
  SceneObject* pelvis = part("Hips", parent, hips, 3.f);
  pelvis->AddComponent<BoxCollider>()->SetSize({0.32f, 0.2f, 0.2f});
  r.root = pelvis;
  SceneObject* spine = part("Spine", &pelvis->transform(), hips + Vector3(0, 0.1f, 0), 3.f);
  auto* chest = spine->AddComponent<BoxCollider>();
  chest->SetSize({0.34f, 0.4f, 0.2f});
  chest->SetCenter({0, 0.22f, 0});
  join(spine, pelvis, {0, 1, 0}, 20, 25);
  SceneObject* head = part("Head", &spine->transform(), hips + Vector3(0, 0.52f, 0), 1.f);
  auto* skull = head->AddComponent<SphereCollider>();
  skull->SetRadius(0.11f);
  skull->SetCenter({0, 0.12f, 0});
  join(head, spine, {0, 1, 0}, 30, 30);

  // Left first, at negative x. With the hips at the origin the left shoulder is at (-0.22, 0.46,
  // 0) and the elbow 0.3 above it, which leaves 0.02 beyond the 0.28 of the upper arm.
  for (int side = -1; side <= 1; side += 2) {
    float s = static_cast<float>(side);
    Vector3 shoulder = hips + Vector3(0.22f * s, 0.46f, 0);
    SceneObject* upperArm = part(side < 0 ? "LeftUpperArm" : "RightUpperArm", &spine->transform(), shoulder, 1.f);
    capsule(upperArm, 0.05f, 0.28f, {0, 1, 0});
    join(upperArm, spine, {0, 1, 0}, 30, 60);
    SceneObject* lowerArm =
        part(side < 0 ? "LeftLowerArm" : "RightLowerArm", &upperArm->transform(), shoulder + Vector3(0, 0.3f, 0), 0.8f);
    capsule(lowerArm, 0.045f, 0.26f, {0, 1, 0});
    join(lowerArm, upperArm, {0, 1, 0}, 20, 40);
    (side < 0 ? r.leftHand : r.rightHand) = lowerArm->GetComponent<Rigidbody>();

    // Legs hang downward: with the hips at the origin the hip joint is at y -0.1 and the knee at
    // -0.54.
    Vector3 hip = hips + Vector3(0.1f * s, -0.1f, 0);
    SceneObject* upperLeg = part(side < 0 ? "LeftUpperLeg" : "RightUpperLeg", &pelvis->transform(), hip, 2.f);
    capsule(upperLeg, 0.07f, 0.42f, {0, -1, 0});
    join(upperLeg, pelvis, {0, -1, 0}, 20, 45);
    SceneObject* lowerLeg =
        part(side < 0 ? "LeftLowerLeg" : "RightLowerLeg", &upperLeg->transform(), hip + Vector3(0, -0.44f, 0), 1.5f);
    capsule(lowerLeg, 0.06f, 0.42f, {0, -1, 0});
    join(lowerLeg, upperLeg, {0, -1, 0}, 10, 40);
  }
  return r;
}

}  // namespace zr::test
