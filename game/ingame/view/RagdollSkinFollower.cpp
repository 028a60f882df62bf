/*
 * Makes a skinned model follow a ragdoll by pairing bones and bodies of the same name. Start
 * freezes the model's pose, the first LateUpdate measures each bone's offset from its body, and
 * every LateUpdate reapplies those offsets. Both poses must be in place before that measurement,
 * because it is taken once.
 */
#include "game/ingame/view/RagdollSkinFollower.h"

#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

namespace App::Game::View {
namespace {

// Depth first, and the root itself is not tested. With duplicate names the first one met in child
// order wins.
zr::Transform* FindByName(zr::Transform& root, std::string_view name) {
  for (int i = 0; i < root.childCount(); ++i) {
    zr::Transform* child = root.GetChild(i);
    if (!child) continue;
    if (child->sceneObject().name() == name) return child;
    if (zr::Transform* found = FindByName(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

const std::vector<std::string>& RagdollSkinFollower::MappedBones() {
  static const std::vector<std::string> bones = {
      "Hips",          "Chest",        "Head",         "LeftUpperArm",  "LeftLowerArm", "RightUpperArm",
      "RightLowerArm", "LeftUpperLeg", "LeftLowerLeg", "RightUpperLeg", "RightLowerLeg"};
  return bones;
}

void RagdollSkinFollower::Fields(zr::FieldVisitor& f) { f("_ragdoll", _ragdoll); }

void RagdollSkinFollower::Start() {
  // The hanging idle's first frame, once: a random cycle start would leave the
  // hands off the grips.
  if (auto* animator = GetComponent<zr::Animator>()) {
    animator->Evaluate(0);
    animator->SetFloat("CycleOffset", 0);
    animator->Evaluate(0);
    // Left enabled, the animator could pose the bones again and work against the follower.
    animator->SetEnabled(false);
  }
}

// The offsets are taken at the first LateUpdate, once the ragdoll's own
// animator has laid its bodies in the hanging pose.
void RagdollSkinFollower::Bind() {
  // Set even if binding fails below, so a missing ragdoll is reported once and not every frame.
  _bound = true;
  _pairs.clear();
  zr::SceneObject* ragdoll = _ragdoll.get();
  if (!ragdoll) {
    zr::Log::Warning("RagdollSkinFollower on \"" + sceneObject().name() + "\": no ragdoll to follow");
    return;
  }
  for (const auto& name : MappedBones()) {
    zr::Transform* bone = FindByName(transform(), name);
    zr::Transform* body = FindByName(ragdoll->transform(), name);
    if (!bone || !body) {
      // The flag is shared by all names: just the first missing bone is logged, while the others
      // are skipped silently.
      if (!_warned)
        zr::Log::Warning("RagdollSkinFollower on \"" + sceneObject().name() + "\": no \"" + name +
                         "\" in the model or the ragdoll");
      _warned = true;
      continue;
    }
    // Undoing the body's rotation puts the offset in the body's own frame. With an unrotated body
    // at (1,0,0) and its bone at (1,2,0), the stored position is (0,2,0); once the body turns 90
    // degrees about z, Follow places the bone at (-1,0,0).
    const zr::Quaternion inverse = zr::Quaternion::Inverse(body->rotation());
    _pairs.push_back(
        {bone, body, inverse * bone->rotation(), inverse * (bone->position() - body->position())});
  }
}

void RagdollSkinFollower::LateUpdate() {
  if (!_bound) Bind();
  Follow();
}

void RagdollSkinFollower::Follow() {
  if (_pairs.empty()) return;
  const Pair& first = _pairs.front();
  // Moving the root first carries the unmapped bones along. If the hips were not paired, the root
  // stays where it is and the mapped bones still follow.
  if (first.bone->sceneObject().name() == "Hips") {
    const zr::Vector3 target = first.body->position() + first.body->rotation() * first.position;
    transform().SetPosition(transform().position() + (target - first.bone->position()));
  }
  // Pairs keep the order of MappedBones. Placing a parent also moves its children, so each child
  // has to be set after it.
  for (const Pair& pair : _pairs) {
    const zr::Quaternion rotation = pair.body->rotation();
    pair.bone->SetPositionAndRotation(pair.body->position() + rotation * pair.position,
                                      rotation * pair.offset);
  }
}

}  // namespace App::Game::View
