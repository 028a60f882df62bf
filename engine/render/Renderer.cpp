/*
 * Keeps a renderer's material slots, its place in the list of enabled renderers, and the world
 * boxes of meshes. Each slot has a material and a flag for "already this renderer's own copy"; a
 * separate path list remembers what the template named and may be empty. Setting materials from
 * code drops their paths, while Fields compares the paths before and after the visit and loads
 * only what changed. MeshRenderer stores no mesh and asks the MeshFilter beside it on each call.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace zr {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

const std::vector<Renderer*>& Renderer::All() { return EnabledList<Renderer>::All(); }

void Renderer::OnEnable() { _enabledEntry.Join(this); }
void Renderer::OnDisable() { _enabledEntry.Leave(); }

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  _materials = std::move(materials);
  // Flags restart at false, so the next material() call copies the new material even if the old
  // slot had been copied.
  _instanced.assign(_materials.size(), false);
  _materialPaths.clear();
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return _materials.empty() ? nullptr : _materials[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (_materials.empty()) {
    _materials.push_back(std::move(material));
    _instanced.push_back(false);
  } else {
    _materials[0] = std::move(material);
    _instanced[0] = false;
  }
  // The path list is empty after SetSharedMaterials, so slot 0 may have no path to clear.
  if (!_materialPaths.empty()) _materialPaths[0] = {};
}

// The copy replaces the shared material in its slot, so later calls return that same copy. The
// path is left alone, and a dump still names the template's material.
std::shared_ptr<Material> Renderer::Instance(size_t slot) {
  if (slot >= _materials.size() || !_materials[slot]) return nullptr;
  if (!_instanced[slot]) {
    _materials[slot] = std::make_shared<Material>(*_materials[slot]);
    _instanced[slot] = true;
  }
  return _materials[slot];
}

std::shared_ptr<Material> Renderer::material() { return Instance(0); }

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  std::vector<std::shared_ptr<Material>> out;
  // An empty slot adds a null entry, which keeps indices equal to slot numbers.
  for (size_t i = 0; i < _materials.size(); ++i) out.push_back(Instance(i));
  return out;
}

void Renderer::Fields(FieldVisitor& f) {
  // Templates name materials by path. A slot whose material was set in code
  // has an empty path: it dumps as "" and reading "" back keeps whatever the
  // slot holds, so visiting for a dump never changes the renderer.
  std::vector<ResourcePath> paths = _materialPaths;
  if (paths.size() < _materials.size()) paths.resize(_materials.size());
  const std::vector<ResourcePath> before = paths;
  f("materials", paths);
  // With paths {A, B} and a visitor that leaves {A, C}, slot 0 keeps its material and its copy
  // flag, and slot 1 loads C with the flag off. A shorter list drops the slots past its end.
  if (paths != before) {
    std::vector<std::shared_ptr<Material>> slots(paths.size());
    std::vector<bool> instanced(paths.size(), false);
    for (size_t i = 0; i < paths.size(); ++i) {
      const bool same = i < before.size() && paths[i] == before[i];
      if ((paths[i].empty() || same) && i < _materials.size()) {
        slots[i] = _materials[i];
        instanced[i] = _instanced[i];
      } else if (!paths[i].empty()) {
        slots[i] = Material::Load(paths[i].path);
      }
    }
    _materials = std::move(slots);
    _instanced = std::move(instanced);
  }
  _materialPaths = std::move(paths);
  f("castShadows", _castShadows);
  f("receiveShadows", _receiveShadows);
  f("sortingOrder", _sortingOrder);
}

// ------------------------------------------------------------ MeshFilter

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  _mesh = std::move(mesh);
  _meshPath = {};
}

void MeshFilter::Fields(FieldVisitor& f) {
  ResourcePath before = _meshPath;
  f("mesh", _meshPath);
  if (!(_meshPath == before)) {
    // SetSharedMesh clears _meshPath, so the new path is copied out first and put back afterwards.
    auto path = _meshPath;
    SetSharedMesh(path.empty() ? nullptr : Mesh::Load(path.path));
    _meshPath = std::move(path);
  }
}

// ------------------------------------------------------------ MeshRenderer

Mesh* MeshRenderer::mesh() const {
  auto* filter = sceneObject().GetComponent<MeshFilter>();
  return filter ? filter->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
  Mesh* m = mesh();
  // Without a mesh the box has no size and sits at the object's position.
  if (!m) return Bounds(transform().position(), Vector3::zero);
  return TransformBounds(m->bounds(), transform().localToWorldMatrix());
}

// Absolute values let the axes add up instead of cancelling, so the result encloses the turned
// box. Extents (1, 1, 1) turned 45 degrees about z become about (1.41, 1.41, 1).
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
  Vector3 c = m.MultiplyPoint3x4(local.center);
  Vector3 e = local.extents;
  // Extents of the transformed box: |M| times the extents.
  Vector3 we(std::fabs(m(0, 0)) * e.x + std::fabs(m(0, 1)) * e.y + std::fabs(m(0, 2)) * e.z,
             std::fabs(m(1, 0)) * e.x + std::fabs(m(1, 1)) * e.y + std::fabs(m(1, 2)) * e.z,
             std::fabs(m(2, 0)) * e.x + std::fabs(m(2, 1)) * e.y + std::fabs(m(2, 2)) * e.z);
  Bounds b;
  b.center = c;
  b.extents = we;
  return b;
}

}  // namespace zr
