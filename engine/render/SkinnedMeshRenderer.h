#pragma once
// A mesh bent by a skeleton. The bones are ordinary scene objects (the model's
// nodes), so whatever moves them — an animator, an IK pass, ragdoll physics —
// moves the skin. Each frame the renderer's skin matrices (bone world matrix
// times the mesh's bind pose) go to the GPU, which blends up to four of them
// per vertex (Mesh::boneWeights). Vertices come out in world space.
//
// In templates:
//   { "type": "SkinnedMeshRenderer", "mesh": "Models/Rider#mesh0",
//     "bones": ["Armature/Hips", "Armature/Hips/Spine", ...], "rootBone": "Armature/Hips",
//     "materials": ["Models/Rider#material0"] }
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace zr {

class SceneObject;

class SkinnedMeshRenderer : public Renderer {
  ZR_COMPONENT(SkinnedMeshRenderer)

  // The most bones one mesh may use (the shaders' uniform array).
  static constexpr int kMaxBones = 64;

  const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);
  Mesh* mesh() const { return _mesh.get(); }

  // Bone i of the mesh's weights is bones()[i]; one per bind pose.
  const std::vector<Ref<SceneObject>>& bones() const { return _bones; }
  void SetBones(std::vector<Ref<SceneObject>> bones) { _bones = std::move(bones); }
  // The skeleton's top bone (informational: bounds come from every bone).
  SceneObject* rootBone() const { return _rootBone.get(); }
  void SetRootBone(SceneObject* bone) { _rootBone = Ref<SceneObject>(bone); }

  // World matrix of each bone times its bind pose, at most kMaxBones. A bone
  // that is missing (destroyed, or fewer bones than bind poses) gets this
  // object's world matrix: its vertices stay where the unskinned mesh would be.
  void ComputeSkinMatrices(std::vector<Matrix4x4>& out) const;
  // The vertices as the GPU skins them now, in world space: each is the
  // weighted sum of its four bones' skin matrices applied to it (the unskinned
  // mesh on this object when it has no skin).
  void BakeVertices(std::vector<Vector3>& out) const;
  // The same blend for one vertex.
  static Vector3 SkinPoint(const std::vector<Matrix4x4>& skin, const BoneWeight4& weights, const Vector3& p);
  // True when there is a skinned mesh and every weight names a matrix.
  bool CanSkin() const;

  // World box around the skin as posed now: each bone's box of the vertices
  // it moves, carried by the bone; the unskinned mesh box on this object
  // when the mesh has no skin.
  Bounds bounds() const override;

  void Fields(FieldVisitor& f) override;

 private:
  const Matrix4x4& BoneWorld(size_t i) const;

  std::shared_ptr<Mesh> _mesh;
  ResourcePath _meshPath;
  std::vector<Ref<SceneObject>> _bones;
  Ref<SceneObject> _rootBone;
};

}  // namespace zr
