/*
 * Walks scene object trees to visit components, destroy children or set layers. The component walk
 * takes its scenes from the current engine, while the other two start from the object they are
 * given.
 */
#include "game/util/SceneObjectExtensions.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace MardleLib::Extensions {

namespace detail {

void ForEachActiveLoadedComponent(const std::function<void(zr::Component&)>& visit) {
  zr::Engine* engine = zr::Engine::TryCurrent();
  // Without a current engine there are no scenes to walk, so visit is not called at all.
  if (!engine) return;
  for (zr::Scene* scene : engine->scenes().AllLoadedScenes())
    for (zr::SceneObject* root : scene->GetRootGameObjects())
      root->VisitHierarchy(false, [&](const zr::SceneObject& o) {
        for (auto& c : o.components()) visit(*c);
        return true;
      });
}

}  // namespace detail

void RemoveAllChildren(zr::SceneObject& self) {
  // The children are gathered before the first Destroy, so the index loop can't be upset by a
  // child list that changes under it.
  std::vector<zr::SceneObject*> children;
  for (int i = 0; i < self.transform().childCount(); ++i)
    children.push_back(&self.transform().GetChild(i)->sceneObject());
  for (zr::SceneObject* child : children) zr::Destroy(child);
}

void SetLayerRecursively(zr::SceneObject& self, int layer) {
  self.SetLayer(layer);
  for (int i = 0; i < self.transform().childCount(); ++i)
    SetLayerRecursively(self.transform().GetChild(i)->sceneObject(), layer);
}

}  // namespace MardleLib::Extensions
