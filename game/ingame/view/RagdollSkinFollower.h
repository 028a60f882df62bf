#pragma once
// Dresses a ragdoll in the skinned rider model. Sits on the model's root: at
// Start the model takes the first frame of its hanging idle (its animator is
// evaluated once and then switched off); from the first LateUpdate on, each
// bone named like a body of the ragdoll keeps the pose it had relative to
// that body then. Every LateUpdate
// the model's root moves so its hips stay on the ragdoll's hips, and the
// mapped bones turn and move with their bodies (parents first), so a joint
// the fall strains a little does not pull a limb off its body; the other
// bones ride along as children.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace zr {
class SceneObject;
class Transform;
}  // namespace zr

namespace App::Game::View {

class RagdollSkinFollower final : public zr::Component {
  ZR_COMPONENT(RagdollSkinFollower)

 public:
  // The bones that follow a body of the same name, parents before children.
  static const std::vector<std::string>& MappedBones();

  void Fields(zr::FieldVisitor& f) override;
  void Start() override;
  void LateUpdate() override;

  struct Pair {
    zr::Transform* bone = nullptr;
    zr::Transform* body = nullptr;
    zr::Quaternion offset;  // inverse(body rotation) x bone rotation, in world terms
    zr::Vector3 position;   // the bone in the body's frame
  };
  const std::vector<Pair>& pairs() const { return _pairs; }

  // The ragdoll's root: its bodies are found below it by name.
  zr::Ref<zr::SceneObject> _ragdoll;

 private:
  void Bind();
  void Follow();

  std::vector<Pair> _pairs;
  bool _bound = false;
  bool _warned = false;
};

}  // namespace App::Game::View
