/*
 * Scene loads and unloads are queued here and carried out later by ProcessPending, in the order
 * they were asked for. Build makes a scene and fills it from a code builder or the scene source;
 * Unload destroys its roots and then the scene itself. `_scenes` owns the scenes, while `_active`
 * and `_keepAlive` only point into it, so both must be kept in step when a scene goes. Builders,
 * OnDestroy and subscribers can call back in and change these lists, so loops that run such code
 * work on copies or stop after the change.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/detail/EngineInternals.h"
#include "engine/log/Log.h"

namespace zr {
namespace {
constexpr const char* kKeepAliveName = "DontDestroyOnLoad";
}

void AsyncOperation::OnCompleted(std::function<void()> callback) {
  if (!callback) return;
  if (_done)
    callback();
  else
    _callbacks.push_back(std::move(callback));
}

// `_done` goes up first, so a callback that calls OnCompleted again is served at once instead of
// joining a list that has already been taken. Moving the list out keeps the loop clear of changes
// to `_callbacks`.
void AsyncOperation::Complete() {
  _done = true;
  auto callbacks = std::move(_callbacks);
  _callbacks.clear();
  for (auto& cb : callbacks) cb();
}

SceneManager::SceneManager() = default;

SceneManager::~SceneManager() { Clear(); }

void SceneManager::RegisterScene(const std::string& name, std::function<void(Scene&)> build) {
  for (auto& [n, b] : _codeScenes)
    if (n == name) {
      b = std::move(build);
      return;
    }
  _codeScenes.emplace_back(name, std::move(build));
}

// A source set without an existence check counts as having no scenes here; only code-built ones
// are then found.
bool SceneManager::HasScene(const std::string& name) const {
  for (auto& [n, b] : _codeScenes)
    if (n == name) return true;
  return _sourceHas && _sourceHas(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  _pending.push_back({Pending::Kind::Load, name, -1, mode, op});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
  auto op = std::make_shared<AsyncOperation>();
  if (!scene || scene == _keepAlive) {
    op->Complete();
    return op;
  }
  // The handle identifies the scene later, because the pointer may dangle by the time the queue
  // runs. Handles only count up, so a newer scene of the same name isn't mistaken for this one.
  _pending.push_back({Pending::Kind::Unload, scene->name(), scene->handle(), LoadSceneMode::Additive, op});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  return UnloadSceneAsync(GetSceneByName(name));
}

Scene& SceneManager::CreateScene(const std::string& name) {
  _scenes.push_back(std::make_unique<Scene>(name, _nextHandle++));
  Scene& s = *_scenes.back();
  s._loaded = true;
  // The first scene becomes active silently: no activeSceneChanged is sent here.
  if (!_active) _active = &s;
  return s;
}

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->isLoaded() || scene == _keepAlive) return false;
  Scene* previous = _active;
  _active = scene;
  if (previous != scene) _activeChanged.OnNext({previous, scene});
  return true;
}

int SceneManager::sceneCount() const {
  int n = 0;
  for (auto& s : _scenes)
    if (s.get() != _keepAlive) ++n;
  return n;
}

Scene* SceneManager::GetSceneAt(int index) const {
  for (auto& s : _scenes) {
    if (s.get() == _keepAlive) continue;
    // With scenes A, keep-alive, B and index 1, A lowers the index to 0, the keep-alive scene is
    // skipped and B is returned.
    if (index-- == 0) return s.get();
  }
  return nullptr;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
  for (auto& s : _scenes)
    if (s.get() != _keepAlive && s->name() == name) return s.get();
  return nullptr;
}

std::vector<Scene*> SceneManager::AllLoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : _scenes) out.push_back(s.get());
  return out;
}

Scene& SceneManager::keepAlive() {
  if (!_keepAlive) {
    _scenes.push_back(std::make_unique<Scene>(kKeepAliveName, _nextHandle++));
    _keepAlive = _scenes.back().get();
    _keepAlive->_loaded = true;
  }
  return *_keepAlive;
}

void SceneManager::DontDestroyOnLoad(SceneObject& object) {
  // Only whole hierarchies survive: the engine moves the root.
  SceneObject& root = object.transform().root().sceneObject();
  MoveGameObjectToScene(root, keepAlive());
}

void SceneManager::MoveGameObjectToScene(SceneObject& object, Scene& scene) {
  if (object.scene() == &scene) return;
  // A scene lists only its roots, so a child must be detached before the search below can find it.
  if (object.transform().parent()) object.transform().SetParent(nullptr, true);
  Scene* from = object.scene();
  if (!from) return;
  auto& roots = from->_roots;
  for (auto it = roots.begin(); it != roots.end(); ++it) {
    if (it->get() != &object) continue;
    // Ownership is taken out before the erase, which would otherwise destroy the object along with
    // its slot.
    auto owned = std::move(*it);
    roots.erase(it);
    scene._roots.push_back(std::move(owned));
    object.SetSceneRecursive(&scene);
    return;
  }
}

Scene* SceneManager::Build(const std::string& name, LoadSceneMode mode) {
  // A copy, so the builder may call RegisterScene while it runs without pulling its own function
  // away. A code-built scene wins over a source scene of the same name.
  std::function<void(Scene&)> codeBuild;
  for (auto& [n, b] : _codeScenes)
    if (n == name) codeBuild = b;
  if (!codeBuild && !_source) {
    Log::Always(LogLevel::Error, "Scene '" + name + "' couldn't be loaded: no such scene");
    return nullptr;
  }
  _scenes.push_back(std::make_unique<Scene>(name, _nextHandle++));
  Scene* scene = _scenes.back().get();
  Scene* previousActive = _active;
  // Objects made while the scene is built land in it.
  _active = scene;
  Engine& engine = Engine::Current();
  detail::EngineInternals::BeginLifecycleBatch(engine);
  bool ok = true;
  if (codeBuild)
    codeBuild(*scene);
  else
    ok = _source(name, *scene);
  scene->_loaded = ok;
  detail::EngineInternals::EndLifecycleBatch(engine);
  if (!ok) {
    Log::Always(LogLevel::Error, "Scene '" + name + "' couldn't be loaded");
    // Restored before Unload, so that Unload doesn't pick another active scene. As `_loaded` is
    // false by now, no sceneUnloaded is sent for a scene that was never announced.
    _active = previousActive;
    Unload(scene);
    return nullptr;
  }
  // An additive load gives the active role back without an event. A Single load, or an additive
  // one with no loaded scene to return to, leaves the new scene active and announces it.
  if (mode == LoadSceneMode::Additive && previousActive && previousActive->isLoaded())
    _active = previousActive;
  else if (previousActive != scene)
    _activeChanged.OnNext({previousActive, scene});
  return scene;
}

void SceneManager::Unload(Scene* scene) {
  // Compares pointers without following them, so a scene that has already gone is simply not
  // found.
  auto find = [&] { return std::find_if(_scenes.begin(), _scenes.end(), [&](auto& s) { return s.get() == scene; }); };
  if (find() == _scenes.end()) return;
  Engine& engine = Engine::Current();
  // Roots go last to first so sibling indexes stay valid while we destroy.
  while (!scene->_roots.empty()) engine.DestroyImmediate(scene->_roots.back().get());
  // OnDestroy may have made a scene meanwhile.
  auto it = find();
  if (it == _scenes.end()) return;
  bool wasLoaded = scene->_loaded;
  scene->_loaded = false;
  // Keeps the scene alive until this method returns: sceneUnloaded subscribers still get a valid
  // pointer, though the scene is no longer listed.
  auto owned = std::move(*it);
  _scenes.erase(it);
  // The role falls to the earliest remaining scene in load order, or to none, without an
  // activeSceneChanged event.
  if (_active == scene) {
    _active = nullptr;
    for (auto& s : _scenes)
      if (s.get() != _keepAlive) {
        _active = s.get();
        break;
      }
  }
  if (wasLoaded) _sceneUnloaded.OnNext(scene);
}

void SceneManager::ProcessPending() {
  // Operations queued while these run wait for the next frame.
  auto pending = std::move(_pending);
  _pending.clear();
  for (auto& p : pending) {
    if (p.kind == Pending::Kind::Unload) {
      for (auto& s : _scenes)
        if (s->handle() == p.handle) {
          // Unload erases from the vector being walked, so the loop must end right after it.
          Unload(s.get());
          break;
        }
      p.op->Complete();
      continue;
    }
    if (p.mode == LoadSceneMode::Single) {
      // A scene that isn't there must not cost the player the ones that are.
      if (!HasScene(p.name)) {
        Log::Always(LogLevel::Error, "Scene '" + p.name + "' couldn't be loaded: no such scene");
        p.op->Complete();
        continue;
      }
      // Collected first because Unload changes `_scenes`.
      std::vector<Scene*> doomed;
      for (auto& s : _scenes)
        if (s.get() != _keepAlive) doomed.push_back(s.get());
      // The active scene stays one of the doomed ones while they go, so that
      // whatever their OnDestroy spawns goes with them.
      for (Scene* s : doomed) Unload(s);
    }
    Scene* scene = Build(p.name, p.mode);
    if (scene) _sceneLoaded.OnNext({scene, p.mode});
    // Completion follows sceneLoaded and also comes after a failed load, so isDone() alone doesn't
    // prove that the scene exists.
    p.op->Complete();
  }
}

// Queued operations are dropped without completing, so their callbacks don't run.
void SceneManager::Clear() {
  _pending.clear();
  while (!_scenes.empty()) {
    Scene* s = _scenes.back().get();
    // Reset first, so that an OnDestroy that keeps an object gets a fresh keep-alive scene, which
    // this loop then takes too, rather than the dying one.
    if (s == _keepAlive) _keepAlive = nullptr;
    Unload(s);
  }
  _active = nullptr;
}

}  // namespace zr
