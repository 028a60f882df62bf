#pragma once
// What the physics movers offer their users: point movers take a list of 2D
// points, target movers chase an object.
#include <vector>

#include "engine/math/Vector2.h"

namespace zr {
class FieldVisitor;
class SceneObject;
}  // namespace zr

namespace MardleLib {

class IMover2D {
 public:
  virtual ~IMover2D() = default;
  virtual void SetPositions(const std::vector<zr::Vector2>& positions) = 0;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual void Restart() = 0;
};

class IMover3D {
 public:
  virtual ~IMover3D() = default;
  virtual void SetTarget(zr::SceneObject* target) = 0;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
};

// Axes a mover leaves alone.
struct Fix2 {
  bool X = false, Y = false;
  void Fields(zr::FieldVisitor& f);
};
struct Fix3 {
  bool X = false, Y = false, Z = false;
  void Fields(zr::FieldVisitor& f);
};

}  // namespace MardleLib
