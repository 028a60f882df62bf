#pragma once
// One baked navigation mesh: Recast builds it from triangles, Detour answers
// queries on it. Internal to engine/navigation; Recast and Detour types stay
// inside NavMeshData.cpp.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/navigation/NavMesh.h"

namespace zr {
class Engine;
}

namespace zr::detail {

struct NavBuildSettings {
  float agentRadius = 0.5f, agentHeight = 2.0f, agentClimb = 0.4f, agentSlope = 45.0f;
  float cellSize = 0.1f, cellHeight = 0.05f;
};

class NavMeshData {
 public:
  NavMeshData();
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  // Builds from world-space triangles (three indices each). False with a
  // reason when nothing walkable comes out.
  bool Build(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
             const NavBuildSettings& s, std::string& error);
  int polygonCount() const;

  // The nearest point on the mesh within `extents` (half sizes) of p.
  bool Nearest(const Vector3& p, const Vector3& extents, Vector3& nearest) const;
  bool FindPath(const Vector3& from, const Vector3& to, const Vector3& extents, NavMeshPath& path) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

// The meshes of the current engine's enabled surfaces, in enabling order.
void AddMesh(std::shared_ptr<NavMeshData> data);
void RemoveMesh(const NavMeshData* data);
std::vector<std::shared_ptr<NavMeshData>> Meshes();
int MeshVersion();

}  // namespace zr::detail
