/*
 * Finds the first match across loaded scenes, root by root: a bare name is looked for in each
 * root's hierarchy, a path by its root's name and then downwards.
 */
#include "engine/core/Find.h"

namespace zr {

SceneObject* FindSceneObject(std::string_view nameOrPath) {
  if (nameOrPath.empty()) return nullptr;
  const auto slash = nameOrPath.find('/');
  const bool isPath = slash != std::string_view::npos;
  for (Scene* scene : Engine::Current().scenes().AllLoadedScenes()) {
    for (SceneObject* root : scene->GetRootGameObjects()) {
      if (isPath) {
        if (root->name() != nameOrPath.substr(0, slash) || !root->activeInHierarchy()) continue;
        Transform* t = root->transform().Find(nameOrPath.substr(slash + 1));
        if (t && t->sceneObject().activeInHierarchy()) return &t->sceneObject();
        // Another root may share the name, so a path that fails here is tried on the next one.
        continue;
      }
      SceneObject* found = nullptr;
      root->VisitHierarchy(false, [&](const SceneObject& o) {
        if (o.name() != nameOrPath) return true;
        found = const_cast<SceneObject*>(&o);
        return false;
      });
      if (found) return found;
    }
  }
  return nullptr;
}

}  // namespace zr
