#pragma once
// Models: glTF 2.0 files (.glb, or .gltf with its .bin and images beside it)
// under resources/, made by the scripts in tools/art. A model is a resource
// like a template: "Models/Rider" in a template ({"template": "Models/Rider"})
// or Instantiate("Models/Rider") builds its node hierarchy as scene objects,
// names kept, so code and templates find bones and parts by path
// ("Hips/Spine/Chest"), and a template's "overrides" change parts of it
// (a renderer's "materials", an object's "active").
//
// What a file becomes:
//   - the scene's nodes become objects (one root node is the model's root;
//     several are put under a root named after the file); unnamed nodes are
//     "Node<i>", a name twice among siblings gets "_<i>" added;
//   - a node with a mesh gets a MeshFilter and MeshRenderer, or with a skin a
//     SkinnedMeshRenderer whose bones are the skin's joint objects; each
//     primitive is a submesh with its own material slot;
//   - positions, normals, texture coordinates, vertex colours, four joints and
//     weights; a material's base colour factor and texture make a "Lit"
//     material (an unlit material, KHR_materials_unlit, an "Unlit" one;
//     alpha mode BLEND the transparent queue);
//   - every animation becomes an AnimationClip named after it, its channels'
//     node paths from the model's root.
// glTF is right-handed and the engine left-handed, both +y up with models
// facing +z: x is mirrored (positions, rotations, bind matrices) and the
// triangles are turned to the engine's winding.
//
// Anything wrong in a file — accessor ranges or strides outside their
// buffers, a missing buffer, an index past the vertex count, a joint past
// the skin, more bones than SkinnedMeshRenderer::kMaxBones, sparse accessors,
// compressed meshes, a required extension — refuses the whole file with a
// message naming it and the problem; nothing is read out of bounds.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace zr {

class Material;
class Mesh;
class Template;

struct ModelData {
  std::string file;  // as messages name it: "resources/Models/Rider.glb"
  // The node hierarchy, ready to instantiate.
  std::shared_ptr<const Template> prefab;
  // Meshes and materials, also registered by resource path ("Models/Rider#mesh0",
  // "Models/Rider#material2") so templates can name them.
  std::vector<std::shared_ptr<Mesh>> meshes;
  std::vector<std::string> meshPaths;
  std::vector<std::shared_ptr<Material>> materials;
  std::vector<std::string> materialPaths;
  std::vector<ClipPtr> clips;
  int boneCount = 0;  // joints of every skin

  ClipPtr FindClip(std::string_view name) const;
};

namespace Model {

// The most bytes a model file, or the file beside it, may have.
inline constexpr size_t kMaxFileBytes = 64u << 20;

// Reads a model from its bytes: binary glTF when they start with "glTF",
// JSON otherwise. `file` names it in messages. `resourcePath` ("Models/Rider.glb")
// is where it lives under resources/: its meshes and materials are registered
// under it without the extension, and external buffers and images are read
// from its folder (only inside resources/). An empty resourcePath registers
// under `file` and refuses external files. Null with the reason in *error.
std::shared_ptr<const ModelData> Parse(std::string_view bytes, const std::string& file,
                                       const std::string& resourcePath, std::string* error);

// The model at resources/<path>.glb (or .gltf), read once and then shared.
// Null with the reason logged (and in *error).
std::shared_ptr<const ModelData> Load(std::string_view path, std::string* error = nullptr);

// A model's clip by resource path: "Models/Rider#Idle" is the clip "Idle" of
// Models/Rider (loaded if needed; every clip path is also a known resource, so
// assets that name clips are checked). Null with a log line when either is missing.
ClipPtr LoadClip(std::string_view path);

// Forgets the loaded models (the next Load reads the file again).
void ClearCache();

// Makes templates and Instantiate take model paths ("Models/Rider"), and
// installs the current run's clip library loader (ClipLibrary.h), so
// animators find "Models/Rider#Idle". Loading a model registers its clips
// in the current run's library too.
void RegisterModelResources();

}  // namespace Model
}  // namespace zr
