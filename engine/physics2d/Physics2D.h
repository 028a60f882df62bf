#pragma once
// Settings of the current engine's 2D physics world. The world is made on
// first use, steps in the engine's fixed step right beside the 3D world and
// goes away with the engine; gravity starts at (0, -9.81) in every new engine.
#include "engine/math/Vector2.h"

namespace zr {

class Physics2D {
 public:
  static Vector2 gravity();
  static void SetGravity(Vector2 g);
  // Brings the world up to date with the transforms and colliders now
  // (otherwise done before each step).
  static void SyncTransforms();
  // Bodies and colliders now in the world (for tests and the debug panel).
  static int bodyCount();
};

}  // namespace zr
