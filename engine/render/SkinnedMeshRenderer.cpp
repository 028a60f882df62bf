/*
 * Places a mesh by its bones on the CPU: each bone's world matrix times its bind pose gives a skin
 * matrix, and a vertex is moved by the weighted blend of up to four of them. BakeVertices and
 * bounds work from the current transforms at every call and store no result. When CanSkin is
 * false, both treat the mesh as rigid under the object's own transform; without a mesh they give
 * no vertices and a zero-size box.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Mesh.h"

namespace zr {

// Drops the path too, so it no longer names a mesh that has been replaced.
void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  _mesh = std::move(mesh);
  _meshPath = {};
}

const Matrix4x4& SkinnedMeshRenderer::BoneWorld(size_t i) const {
  if (i < _bones.size())
    if (SceneObject* bone = _bones[i].get()) return bone->transform().localToWorldMatrix();
  return transform().localToWorldMatrix();
}

bool SkinnedMeshRenderer::CanSkin() const {
  return _mesh && _mesh->isSkinned() && _mesh->bindposes().size() <= static_cast<size_t>(kMaxBones);
}

void SkinnedMeshRenderer::ComputeSkinMatrices(std::vector<Matrix4x4>& out) const {
  out.clear();
  if (!_mesh) return;
  const auto& bind = _mesh->bindposes();
  const size_t n = std::min(bind.size(), static_cast<size_t>(kMaxBones));
  out.resize(n);
  for (size_t i = 0; i < n; ++i) {
    // A missing bone gets the object's matrix without the bind pose, so its vertices sit where the
    // unskinned mesh would have them.
    if (i < _bones.size() && _bones[i].get())
      out[i] = BoneWorld(i) * bind[i];
    else
      out[i] = transform().localToWorldMatrix();
  }
}

Vector3 SkinnedMeshRenderer::SkinPoint(const std::vector<Matrix4x4>& skin, const BoneWeight4& w,
                                       const Vector3& p) {
  // As the vertex shader does it: blend the matrices, then apply the blend once.
  Matrix4x4 m = Matrix4x4::zero;
  for (int k = 0; k < 4; ++k) {
    if (w.weights[k] == 0.0f || w.bones[k] >= skin.size()) continue;
    const Matrix4x4& b = skin[w.bones[k]];
    // Runs over the top three rows of a column-major matrix: i = 4 is row 1, column 1, index 5.
    for (int i = 0; i < 12; ++i) m.m[(i % 3) + (i / 3) * 4] += w.weights[k] * b.m[(i % 3) + (i / 3) * 4];
  }
  return Vector3(m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
                 m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
                 m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3));
}

void SkinnedMeshRenderer::BakeVertices(std::vector<Vector3>& out) const {
  out.clear();
  if (!_mesh) return;
  const auto& v = _mesh->vertices();
  out.resize(v.size());
  if (!CanSkin()) {
    const Matrix4x4& m = transform().localToWorldMatrix();
    for (size_t i = 0; i < v.size(); ++i) out[i] = m.MultiplyPoint3x4(v[i]);
    return;
  }
  std::vector<Matrix4x4> skin;
  ComputeSkinMatrices(skin);
  const auto& w = _mesh->boneWeights();
  for (size_t i = 0; i < v.size(); ++i) out[i] = SkinPoint(skin, w[i], v[i]);
}

Bounds SkinnedMeshRenderer::bounds() const {
  if (!_mesh) return Bounds(transform().position(), Vector3::zero);
  if (!CanSkin()) return TransformBounds(_mesh->bounds(), transform().localToWorldMatrix());
  const auto& boxes = _mesh->boneBounds();
  const auto& used = _mesh->boneHasVertices();
  bool any = false;
  Bounds out;
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (!used[i]) continue;
    // Bone boxes are in bone space; for a missing bone the inverse bind pose takes the box back to
    // mesh space, matching ComputeSkinMatrices.
    Bounds b =
        (i < _bones.size() && _bones[i].get())
            ? TransformBounds(boxes[i], BoneWorld(i))
            : TransformBounds(boxes[i], transform().localToWorldMatrix() * _mesh->bindposes()[i].inverse());
    if (!any)
      out = b;
    else
      out.Encapsulate(b);
    any = true;
  }
  if (!any) return Bounds(transform().position(), Vector3::zero);
  return out;
}

void SkinnedMeshRenderer::Fields(FieldVisitor& f) {
  Renderer::Fields(f);
  ResourcePath before = _meshPath;
  f("mesh", _meshPath);
  // Loads only when the visitor changed the path. SetSharedMesh clears _meshPath, so the new path
  // is kept aside and restored afterwards.
  if (!(_meshPath == before)) {
    auto path = _meshPath;
    SetSharedMesh(path.empty() ? nullptr : Mesh::Load(path.path));
    _meshPath = std::move(path);
  }
  f("bones", _bones);
  f("rootBone", _rootBone);
}

}  // namespace zr
