#pragma once
// Bakes a navigation mesh (Recast) from the static colliders of its scene, or
// of its own object and children, when it starts (the stage's load), and
// hands it to the agents (Detour) until it is disabled. Static means a
// collider that is not a trigger and has no Rigidbody: walls, floors and
// obstacles, not the bodies that move.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"

namespace zr {

namespace detail {
class NavMeshData;
}

class NavMeshSurface final : public Component {
  ZR_COMPONENT(NavMeshSurface)
  ZR_ENUM_IN_CLASS(CollectObjects, int, All = 0, Children = 1)

  NavMeshSurface();
  ~NavMeshSurface() override;

  // Bakes again from the colliders as they are now. False (with a warning)
  // when nothing walkable was found; the agents then have no mesh here.
  bool BuildNavMesh();
  void RemoveData();
  bool hasData() const;
  // Polygons of the baked mesh (0 without one).
  int polygonCount() const;

  void Fields(FieldVisitor& f) override;

  // Bake settings, in world units and degrees.
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentClimb = 0.4f;
  float agentSlope = 45.0f;
  float voxelSize = 0.1f;  // cell width; the cell height is half of it
  CollectObjects collectObjects = CollectObjects::All;
  int layerMask = -1;  // layers whose colliders take part
  bool buildOnStart = true;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<detail::NavMeshData> _data;
};

}  // namespace zr
