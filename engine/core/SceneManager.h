#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rx/Subject.h"

namespace zr {

class Scene;
class SceneObject;

enum class LoadSceneMode { Single, Additive };

// Progress of a queued scene load or unload. Scene operations complete at the
// end of a later frame, never inside the call that asked for them.
class AsyncOperation {
 public:
  bool isDone() const { return _done; }
  // Called once when the operation has completed (at once if it already has).
  void OnCompleted(std::function<void()> callback);

 private:
  friend class SceneManager;
  void Complete();
  bool _done = false;
  std::vector<std::function<void()>> _callbacks;
};

struct SceneEvent {
  Scene* scene;
  LoadSceneMode mode;
};

// Loaded scenes, the active scene, and the objects kept across loads.
class SceneManager {
 public:
  // Builds the content of a scene by name; false when there is no such scene.
  using SceneSource = std::function<bool(const std::string& name, Scene& scene)>;

  SceneManager();
  ~SceneManager();

  // Where scene content comes from (the engine's resources by default), and
  // how to tell whether it has a scene without building it.
  void SetSceneSource(SceneSource source, std::function<bool(const std::string&)> exists = nullptr) {
    _source = std::move(source);
    _sourceHas = std::move(exists);
  }
  // Scenes that are built in code rather than from resources.
  void RegisterScene(const std::string& name, std::function<void(Scene&)> build);
  bool HasScene(const std::string& name) const;

  // Queue a load; it completes at the end of the frame. A Single load first
  // unloads every scene except the one that keeps objects across loads.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                 LoadSceneMode mode = LoadSceneMode::Single);
  void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single) {
    LoadSceneAsync(name, mode);
  }
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

  // A fresh, empty, loaded scene made at once (tests, tools, code-built scenes).
  Scene& CreateScene(const std::string& name);

  Scene* GetActiveScene() const { return _active; }
  bool SetActiveScene(Scene* scene);
  int sceneCount() const;               // loaded scenes, not counting the keep-alive scene
  Scene* GetSceneAt(int index) const;   // in load order, same count as sceneCount()
  Scene* GetSceneByName(std::string_view name) const;
  // Every loaded scene, including the keep-alive one (searched by singletons).
  std::vector<Scene*> AllLoadedScenes() const;

  // Moves a root object (and everything below it) to the scene that survives loads.
  void DontDestroyOnLoad(SceneObject& object);
  void MoveGameObjectToScene(SceneObject& object, Scene& scene);

  Subject<SceneEvent>& sceneLoaded() { return _sceneLoaded; }
  Subject<Scene*>& sceneUnloaded() { return _sceneUnloaded; }
  Subject<std::pair<Scene*, Scene*>>& activeSceneChanged() { return _activeChanged; }

 private:
  friend class Engine;
  // Runs queued operations; called by the engine at the end of each frame.
  void ProcessPending();
  // Destroys every scene (engine shutdown).
  void Clear();

  struct Pending {
    enum class Kind { Load, Unload } kind;
    std::string name;
    int handle = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::shared_ptr<AsyncOperation> op;
  };
  Scene* Build(const std::string& name, LoadSceneMode mode);
  void Unload(Scene* scene);
  Scene& keepAlive();

  std::vector<std::unique_ptr<Scene>> _scenes;  // load order; may include the keep-alive scene
  Scene* _active = nullptr;
  Scene* _keepAlive = nullptr;
  int _nextHandle = 1;
  SceneSource _source;
  std::function<bool(const std::string&)> _sourceHas;
  std::vector<std::pair<std::string, std::function<void(Scene&)>>> _codeScenes;
  std::vector<Pending> _pending;
  Subject<SceneEvent> _sceneLoaded;
  Subject<Scene*> _sceneUnloaded;
  Subject<std::pair<Scene*, Scene*>> _activeChanged;
};

}  // namespace zr
