/*
 * Destroys the roots here, where SceneObject is a complete type, and hands out non-owning pointers
 * to them in stored order.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"

namespace zr {

Scene::Scene(std::string name, int handle) : _name(std::move(name)), _handle(handle) {}

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::GetRootGameObjects() const {
  std::vector<SceneObject*> out;
  out.reserve(_roots.size());
  for (auto& r : _roots) out.push_back(r.get());
  return out;
}

}  // namespace zr
