#pragma once
// What makes a scene object visible. Renderer is the common base of mesh,
// line and particle renderers: material slots, shadow flags and world bounds.
//
// Materials come in two forms, as game code expects:
//   sharedMaterial() / sharedMaterials()  the material as assigned, possibly
//                                         shared with other renderers;
//   material() / materials()              this renderer's own copy, made on
//                                         first access, so changing it leaves
//                                         every other renderer alone.
// Templates name materials by resource path ("Materials/Floor").
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/math/Bounds.h"
#include "engine/render/EnabledList.h"

namespace zr {

class Material;
class Mesh;

class Renderer : public Component {
 public:
  Renderer();
  ~Renderer() override;

  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return _materials; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // The first slot (null when there is none).
  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);

  // This renderer's own instance of the first slot (copied on first access;
  // null when the slot is empty). Every slot with materials().
  std::shared_ptr<Material> material();
  std::vector<std::shared_ptr<Material>> materials();
  // Assigning through the instance form puts the given material in the slot as is.
  void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    SetSharedMaterials(std::move(materials));
  }

  bool castShadows() const { return _castShadows; }
  void SetCastShadows(bool on) { _castShadows = on; }
  bool receiveShadows() const { return _receiveShadows; }
  void SetReceiveShadows(bool on) { _receiveShadows = on; }
  // Among transparent things drawn at the same depth, higher comes later.
  int sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

  // World-space box around what is drawn.
  virtual Bounds bounds() const = 0;

  // Every enabled renderer on an active object, in the order they were enabled.
  static const std::vector<Renderer*>& All();

  void Fields(FieldVisitor& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<Material> Instance(size_t slot);

  std::vector<std::shared_ptr<Material>> _materials;
  std::vector<bool> _instanced;              // slot holds this renderer's own copy
  std::vector<ResourcePath> _materialPaths;  // as named in the template
  bool _castShadows = true;
  bool _receiveShadows = true;
  int _sortingOrder = 0;
  EnabledList<Renderer> _enabledEntry;
};

// Holds the mesh a MeshRenderer draws ("mesh": "Primitives/Cube" in templates).
class MeshFilter : public Component {
  ZR_COMPONENT(MeshFilter)

  const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);
  // Same mesh; kept for the familiar name.
  const std::shared_ptr<Mesh>& mesh() const { return _mesh; }
  void SetMesh(std::shared_ptr<Mesh> mesh) { SetSharedMesh(std::move(mesh)); }

  void Fields(FieldVisitor& f) override;

 private:
  std::shared_ptr<Mesh> _mesh;
  ResourcePath _meshPath;
};

// Draws the MeshFilter's mesh on the same object, submesh i with material slot
// i (the last material repeats when there are more submeshes than slots).
class MeshRenderer : public Renderer {
  ZR_COMPONENT(MeshRenderer)

  // The mesh of the MeshFilter beside it (null when there is none).
  Mesh* mesh() const;
  Bounds bounds() const override;
};

// World box of a local box under a transform matrix.
struct Matrix4x4;
Bounds TransformBounds(const Bounds& local, const Matrix4x4& localToWorld);

}  // namespace zr
