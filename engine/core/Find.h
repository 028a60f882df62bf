#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

namespace zr {

// Look-ups across every loaded scene (the keep-alive scene included), in
// scene load order, then hierarchy order. T may be an interface.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (Scene* scene : Engine::Current().scenes().AllLoadedScenes())
    for (SceneObject* root : scene->GetRootGameObjects())
      for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (Scene* scene : Engine::Current().scenes().AllLoadedScenes())
    for (SceneObject* root : scene->GetRootGameObjects())
      if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

// An active object by name, or by "Root/Child/Leaf" path from a root object.
SceneObject* FindSceneObject(std::string_view nameOrPath);

}  // namespace zr
