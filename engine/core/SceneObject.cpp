/*
 * Builds the object tree and keeps each object's cached `_activeInHierarchy` in step with its own
 * flag and its ancestors' flags. A parent's transform or a scene's root list owns each created
 * object, and the raw pointers handed back own nothing. Components attached to an active object
 * are queued for waking at once; for an inactive one this waits until RefreshActiveInHierarchy
 * finds it switched on.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/detail/EngineInternals.h"

namespace zr {

SceneObject::SceneObject(std::string name) : Object(std::move(name)), _transform(this) {}

SceneObject::~SceneObject() {
  // Children go first so that no child outlives the transform that owns it.
  _transform._children.clear();
  // Cleared by hand so that components go while `_disposables` still exists; left to member order,
  // it would be destroyed before them.
  _components.clear();
}

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
  if (parent) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
    SceneObject* raw = owned.get();
    raw->_transform._parent = parent;
    raw->_scene = parent->_owner->_scene;
    parent->_children.push_back(std::move(owned));
    // Under an inactive parent the new object starts inactive, so components added to it aren't
    // queued for waking yet.
    raw->_activeInHierarchy = parent->_owner->_activeInHierarchy;
    raw->_beingDestroyed = parent->_owner->_beingDestroyed;  // goes with its dying parent
    return raw;
  }
  auto& scenes = Engine::Current().scenes();
  Scene* scene = scenes.GetActiveScene();
  // CreateScene makes this scene active when there is none, so the next root lands in it too.
  if (!scene) scene = &scenes.CreateScene("Untitled");
  return CreateIn(*scene, std::move(name));
}

SceneObject* SceneObject::CreateIn(Scene& scene, std::string name) {
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
  SceneObject* raw = owned.get();
  raw->_scene = &scene;
  scene._roots.push_back(std::move(owned));
  return raw;
}

Component* SceneObject::AddComponentOwned(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  Attach(std::move(component));
  return raw;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // Owner and storage are set before the engine hears of the component, so it is registered fully
  // linked.
  raw->_owner = this;
  _components.push_back(std::move(component));
  Engine& engine = Engine::Current();
  detail::EngineInternals::RegisterComponent(engine, raw);
  if (_activeInHierarchy) detail::EngineInternals::QueueAwake(engine, raw);
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  _scene = scene;
  for (auto& c : _transform._children) c->SetSceneRecursive(scene);
}

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  RefreshActiveInHierarchy();
}

// Changes are collected first and acted on afterwards, because OnDisable may alter the tree or
// destroy components; the Refs then come back null. If an active parent with a switched-off child
// is turned off, only the parent's components are put in `slept`, as the child's cached flag was
// already false.
void SceneObject::RefreshActiveInHierarchy() {
  std::vector<Ref<Component>> woke, slept;
  // Walk the subtree, flip the cached flags and note which components changed.
  struct Walker {
    std::vector<Ref<Component>>& woke;
    std::vector<Ref<Component>>& slept;
    void Walk(SceneObject& o, bool parentActive) {
      bool now = o._activeSelf && parentActive;
      if (now != o._activeInHierarchy) {
        o._activeInHierarchy = now;
        for (auto& c : o._components) (now ? woke : slept).push_back(c->ref());
      }
      for (auto& child : o._transform._children) Walk(*child, now);
    }
  } walker{woke, slept};
  Transform* parent = _transform.parent();
  walker.Walk(*this, parent ? parent->sceneObject()._activeInHierarchy : true);

  Engine& engine = Engine::Current();
  for (auto& r : slept) {
    Component* c = r.get();
    if (!c) continue;
    // Routines stop even for a component that gets no OnDisable below.
    detail::EngineInternals::StopRoutinesOf(engine, c);
    // An earlier OnDisable may have switched the object back on.
    if (c->_enableDelivered && !c->isActiveAndEnabled()) {
      // Marked before the call, so a SetActive made inside OnDisable doesn't deliver it a second
      // time.
      detail::EngineInternals::SetEnableDelivered(engine, c, false);
      c->OnDisable();
    }
  }
  for (auto& r : woke)
    if (Component* c = r.get()) detail::EngineInternals::QueueAwake(engine, c);
}

}  // namespace zr
