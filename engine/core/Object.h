#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace zr {

// Shared liveness flag of one engine object. Refs keep it alive and read it;
// the object clears it when it is really gone.
struct ObjectLife {
  bool alive = true;
};

// Base of everything that lives in a scene (scene objects and components).
// Carries the name, a process-unique id and the liveness flag refs watch.
class Object {
 public:
  Object();
  explicit Object(std::string name);
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  int GetInstanceID() const { return _instanceId; }

  // True once Destroy() has been asked for; the object is still usable until
  // the end of the frame, when it is really destroyed.
  bool isDestroying() const { return _destroyRequested; }

  const std::shared_ptr<ObjectLife>& life() const { return _life; }

 protected:
  void MarkDead() { _life->alive = false; }
  bool _destroyRequested = false;

 private:
  friend class Engine;
  std::string _name;
  int _instanceId;
  std::shared_ptr<ObjectLife> _life;
};

}  // namespace zr
