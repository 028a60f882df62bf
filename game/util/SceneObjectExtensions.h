#pragma once
#include <functional>
#include <vector>

#include "engine/core/SceneObject.h"

namespace MardleLib::Extensions {

namespace detail {
// Visits every component in the loaded scenes (keep-alive scene included),
// scene order then hierarchy order, skipping objects inactive in the hierarchy.
void ForEachActiveLoadedComponent(const std::function<void(zr::Component&)>& visit);
}  // namespace detail

// Destroys (at the end of the frame) the scene object of every direct child.
void RemoveAllChildren(zr::SceneObject& self);

// Sets the layer on self and, depth first, on every descendant.
void SetLayerRecursively(zr::SceneObject& self, int layer);

// Components of type (or interface) T below self, in hierarchy order, leaving
// out those on self itself. Inactive objects are skipped unless includeInactive.
template <class T>
std::vector<T*> GetComponentsInChildrenWithoutSelf(zr::SceneObject& self, bool includeInactive = false) {
  std::vector<T*> out;
  if (!includeInactive && !self.activeInHierarchy()) return out;
  for (int i = 0; i < self.transform().childCount(); ++i) {
    auto found = self.transform().GetChild(i)->sceneObject().GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), found.begin(), found.end());
  }
  return out;
}

// Every component in the loaded scenes that implements T, on objects active
// in the hierarchy. A disabled component on an active object is included:
// being disabled stops its updates, not its being there.
template <class T>
std::vector<T*> FindObjectsOfInterface() {
  std::vector<T*> out;
  detail::ForEachActiveLoadedComponent([&out](zr::Component& c) {
    if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
  });
  return out;
}

}  // namespace MardleLib::Extensions
