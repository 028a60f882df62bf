#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/rx/CompositeDisposable.h"

namespace zr {

class Component;
class Scene;

// A node of a scene: name, tag, layer, active flag, transform and components.
// Scene objects are owned by their parent's transform (or, for roots, by
// their scene); hold them through Ref<SceneObject>, never by raw pointer.
class SceneObject : public Object {
 public:
  // Makes an object as the last child of `parent`, or as a root of the
  // active scene when parent is null.
  static SceneObject* Create(std::string name = "SceneObject", Transform* parent = nullptr);
  // Makes a root object of the given scene.
  static SceneObject* CreateIn(Scene& scene, std::string name = "SceneObject");

  ~SceneObject() override;

  Transform& transform() { return _transform; }
  const Transform& transform() const { return _transform; }
  Scene* scene() const { return _scene; }

  const std::string& tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }
  int layer() const { return _layer; }
  // Observers of the transform hear of a new layer (the physics files
  // colliders by layer).
  void SetLayer(int layer) {
    if (_layer == layer) return;
    _layer = layer;
    _transform.NotifyObservers();
  }

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponentOwned(std::unique_ptr<Component> component);

  // Look-ups match by type or by interface. Children are searched depth first
  // in sibling order, this object first.
  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitHierarchy(includeInactive, [&](const SceneObject& o) {
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitHierarchy(includeInactive, [&](const SceneObject& o) {
      for (auto& c : o._components)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
      return true;
    });
    return out;
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = &_transform; t; t = t->parent()) {
      const SceneObject& o = t->sceneObject();
      if (!includeInactive && !o.activeInHierarchy()) continue;
      if (auto* c = o.GetComponent<T>()) return c;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

  // Subscriptions tied to this object: disposed when it is destroyed.
  CompositeDisposable& Disposables() { return _disposables; }

  Ref<SceneObject> ref() { return Ref<SceneObject>(this); }

  // Walks this object and its descendants depth first; `visit` returns false
  // to stop. Inactive subtrees are skipped unless includeInactive.
  template <class F>
  bool VisitHierarchy(bool includeInactive, F&& visit) const {
    if (!includeInactive && !_activeInHierarchy) return true;
    if (!visit(*this)) return false;
    for (int i = 0; i < _transform.childCount(); ++i)
      if (!_transform.GetChild(i)->sceneObject().VisitHierarchy(includeInactive, visit)) return false;
    return true;
  }

 private:
  friend class Transform;
  friend class Scene;
  friend class Engine;
  friend class SceneManager;
  explicit SceneObject(std::string name);
  void Attach(std::unique_ptr<Component> component);
  void SetSceneRecursive(Scene* scene);
  void RefreshActiveInHierarchy();

  Transform _transform;
  Scene* _scene = nullptr;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _beingDestroyed = false;
  std::vector<std::unique_ptr<Component>> _components;
  CompositeDisposable _disposables;
};

}  // namespace zr

// Components are complete wherever scene objects are used.
#include "engine/core/Component.h"
