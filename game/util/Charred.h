#pragma once
// The burnt look: every renderer below the object, except those on objects
// named in _IgnoreRendererNames, shows the one charred material in all its
// slots; so do the renderers below each of _SkinnedModels (a skinned model
// dressed over a body of plain parts, whose own renderers stay hidden).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

namespace zr {
class SceneObject;
}

namespace MardleLib {

class Charred : public zr::Component {
  ZR_COMPONENT(Charred)

 public:
  void Execute();
  void Fields(zr::FieldVisitor& f) override;

  // Every slot of every renderer on `root` and below gets `material`, except
  // on objects whose name is listed. A material that does not load changes
  // nothing (with a log line).
  static void ReplaceMaterials(zr::SceneObject& root, const std::vector<std::string>& ignoreRendererNames,
                               const zr::ResourcePath& material);
  // The same on `root` and on each live object of `models`.
  static void ReplaceMaterials(zr::SceneObject& root, const std::vector<zr::Ref<zr::SceneObject>>& models,
                               const std::vector<std::string>& ignoreRendererNames,
                               const zr::ResourcePath& material);

  std::vector<std::string> _IgnoreRendererNames;
  zr::ResourcePath _CharredMaterial;
  std::vector<zr::Ref<zr::SceneObject>> _SkinnedModels;
};

}  // namespace MardleLib
