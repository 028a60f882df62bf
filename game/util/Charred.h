#pragma once
// The burnt look: every renderer below the object, except those on objects
// named in _IgnoreRendererNames, shows the one charred material in all its
// slots.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"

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

  std::vector<std::string> _IgnoreRendererNames;
  zr::ResourcePath _CharredMaterial;
};

}  // namespace MardleLib
