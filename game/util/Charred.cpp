/*
 * Replaces the materials of whole object trees with one shared material. Execute hands the
 * configured fields to the overload with the model list, which runs the single-root overload on
 * the object itself and then on each model that still exists. The earlier materials are not
 * stored, so the swap cannot be undone from here.
 */
#include "game/util/Charred.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace MardleLib {

void Charred::Fields(zr::FieldVisitor& f) {
  f("_IgnoreRendererNames", _IgnoreRendererNames);
  f("_CharredMaterial", _CharredMaterial);
  f("_SkinnedModels", _SkinnedModels);
}

void Charred::Execute() {
  ReplaceMaterials(sceneObject(), _SkinnedModels, _IgnoreRendererNames, _CharredMaterial);
}

void Charred::ReplaceMaterials(zr::SceneObject& root, const std::vector<zr::Ref<zr::SceneObject>>& models,
                               const std::vector<std::string>& ignoreRendererNames,
                               const zr::ResourcePath& material) {
  ReplaceMaterials(root, ignoreRendererNames, material);
  for (const auto& model : models)
    if (auto* object = model.get()) ReplaceMaterials(*object, ignoreRendererNames, material);
}

void Charred::ReplaceMaterials(zr::SceneObject& root, const std::vector<std::string>& ignoreRendererNames,
                               const zr::ResourcePath& material) {
  // An empty path skips the load and ends in the same warning as a failed one, before any renderer
  // is touched.
  auto loaded = material.empty() ? nullptr : zr::Material::Load(material.path);
  if (!loaded) {
    zr::Log::Warning("material swap on '" + root.name() + "': no material \"" + material.path + "\"");
    return;
  }
  for (auto* renderer : root.GetComponentsInChildren<zr::Renderer>(true)) {
    const std::string& name = renderer->sceneObject().name();
    // Compares the exact name of the renderer's own object; renderers on its children are still
    // swapped unless listed too.
    if (std::find(ignoreRendererNames.begin(), ignoreRendererNames.end(), name) != ignoreRendererNames.end())
      continue;
    // Keeps the slot count: three slots get the material three times, and a renderer without slots
    // gets one.
    const size_t slots = std::max<size_t>(1, renderer->sharedMaterials().size());
    renderer->SetSharedMaterials(std::vector<std::shared_ptr<zr::Material>>(slots, loaded));
  }
}

}  // namespace MardleLib
