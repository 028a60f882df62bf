#pragma once
#include <memory>
#include <string>
#include <vector>

namespace zr {

class SceneObject;

// A loaded scene: a name and its root objects (which own everything below them).
class Scene {
 public:
  Scene(std::string name, int handle);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return _name; }
  int handle() const { return _handle; }
  bool isLoaded() const { return _loaded; }
  int rootCount() const { return static_cast<int>(_roots.size()); }
  std::vector<SceneObject*> GetRootGameObjects() const;

 private:
  friend class SceneObject;
  friend class Transform;
  friend class SceneManager;
  friend class Engine;
  std::string _name;
  int _handle;
  bool _loaded = false;
  std::vector<std::unique_ptr<SceneObject>> _roots;
};

}  // namespace zr
