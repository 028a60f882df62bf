/*
 * Collects the static colliders as world triangles, bakes them into a NavMeshData and registers
 * the result for queries. BuildNavMesh drops the old mesh, filters colliders through Static, lets
 * Geometry turn them into triangles and passes these on with cleaned settings. The surface keeps
 * its data while disabled: OnDisable only takes it out of the shared list and OnEnable puts it
 * back without a new bake. Start bakes only when there is no data yet, so an earlier call to
 * BuildNavMesh is not repeated.
 */
#include "engine/navigation/NavMeshSurface.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/navigation/detail/NavMeshData.h"
#include "engine/physics/Collider.h"

namespace zr {

namespace {

// World triangles of the static colliders, each facing outwards (up for the
// floors), which is how Recast tells floors from walls and ceilings.
class Geometry {
 public:
  void Add(const Collider& c) {
    const Transform& t = c.transform();
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
      AddBox(t, box->center(), box->size());
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
      // Spheres and capsules block as the boxes around them: good enough for
      // walking around them.
      const float d = 2 * sphere->radius();
      AddBox(t, sphere->center(), {d, d, d});
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
      const float d = 2 * capsule->radius();
      Vector3 size{d, d, d};
      // A direction outside 0 to 2 falls back to y, which also keeps the index into size valid.
      const int axis = capsule->direction() >= 0 && capsule->direction() <= 2 ? capsule->direction() : 1;
      // A capsule lower than its diameter still counts as a full sphere.
      size[axis] = std::max(d, capsule->height());
      AddBox(t, capsule->center(), size);
    } else if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
      std::vector<Vector3> v;
      std::vector<int> tris;
      mesh->GetTriangles(v, tris);
      for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const int a = tris[i], b = tris[i + 1], d = tris[i + 2];
        const int n = static_cast<int>(v.size());
        // A triangle with an index outside the vertex list is skipped and the rest of the mesh is
        // still used.
        if (a < 0 || b < 0 || d < 0 || a >= n || b >= n || d >= n) continue;
        // A mesh has no known inside, so its triangles are all turned to face up; a floor modelled
        // upside down is still walkable.
        AddTriangle(t.TransformPoint(v[a]), t.TransformPoint(v[b]), t.TransformPoint(v[d]), Vector3::up);
      }
    }
  }

  std::vector<Vector3> vertices;
  std::vector<int> triangles;

 private:
  void AddBox(const Transform& t, const Vector3& center, const Vector3& size) {
    Vector3 corner[8];
    for (int i = 0; i < 8; ++i) {
      // Bits 0, 1 and 2 of i choose the side on x, y and z: corner 5 (binary 101) is at +x, -y,
      // +z.
      const Vector3 local{center.x + size.x * ((i & 1) ? 0.5f : -0.5f),
                          center.y + size.y * ((i & 2) ? 0.5f : -0.5f),
                          center.z + size.z * ((i & 4) ? 0.5f : -0.5f)};
      corner[i] = t.TransformPoint(local);
    }
    // The centre goes through the same transform as the corners, so the outward directions hold
    // for rotated, scaled or mirrored boxes.
    const Vector3 middle = t.TransformPoint(center);
    // The six faces by their corner bits; each is two triangles.
    static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : kFaces) {
      // From the box's middle to the face's middle. For an unrotated unit box, face {2, 3, 7, 6}
      // gives (0, 0.5, 0), which is up.
      const Vector3 out = (corner[f[0]] + corner[f[1]] + corner[f[2]] + corner[f[3]]) * 0.25f - middle;
      // The corners of a face run around its edge, so the diagonal from the first to the third
      // splits it into two triangles. Their winding may differ from face to face, as AddTriangle
      // corrects it.
      AddTriangle(corner[f[0]], corner[f[1]], corner[f[2]], out);
      AddTriangle(corner[f[0]], corner[f[2]], corner[f[3]], out);
    }
  }

  void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outwards) {
    // Recast's normal is (b - a) x (c - a) in its right-handed sense.
    const Vector3 e0 = b - a, e1 = c - a;
    const Vector3 n{e0.y * e1.z - e0.z * e1.y, e0.z * e1.x - e0.x * e1.z, e0.x * e1.y - e0.y * e1.x};
    // Vertices are not shared between triangles, so a box adds 36 of them.
    const int base = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    // For a = (0, 0, 0), b = (1, 0, 0), c = (0, 0, 1) the normal is (0, -1, 0). With outwards up
    // the dot product is -1, so the triangle is stored as a, c, b and faces up.
    const bool flip = Vector3::Dot(n, outwards) < 0;
    triangles.push_back(base);
    triangles.push_back(flip ? base + 2 : base + 1);
    triangles.push_back(flip ? base + 1 : base + 2);
  }
};

bool Static(const Collider& c, int mask) {
  if (!c.isActiveAndEnabled() || c.isTrigger() || c.attachedRigidbody()) return false;
  const int layer = c.sceneObject().layer();
  // Layers outside 0 to 31 have no bit in the mask and are let in, which also avoids an invalid
  // shift.
  return layer < 0 || layer > 31 || (mask & (1 << layer)) != 0;
}

}  // namespace

NavMeshSurface::NavMeshSurface() = default;

NavMeshSurface::~NavMeshSurface() {
  if (_data) detail::RemoveMesh(_data.get());
}

void NavMeshSurface::Fields(FieldVisitor& f) {
  f("agentRadius", agentRadius);
  f("agentHeight", agentHeight);
  f("agentClimb", agentClimb);
  f("agentSlope", agentSlope);
  f("voxelSize", voxelSize);
  f("collectObjects", collectObjects);
  f("layerMask", layerMask);
  f("buildOnStart", buildOnStart);
}

void NavMeshSurface::Start() {
  if (buildOnStart && !_data) BuildNavMesh();
}

void NavMeshSurface::OnEnable() {
  if (_data) detail::AddMesh(_data);
}

void NavMeshSurface::OnDisable() {
  if (_data) detail::RemoveMesh(_data.get());
}

bool NavMeshSurface::BuildNavMesh() {
  // The old mesh goes first, so a failed bake leaves the surface with none instead of an outdated
  // one.
  RemoveData();
  Geometry geometry;
  std::vector<Collider*> colliders;
  if (collectObjects == CollectObjects::Children) {
    colliders = sceneObject().GetComponentsInChildren<Collider>();
  } else if (Scene* scene = sceneObject().scene()) {
    for (SceneObject* root : scene->GetRootGameObjects())
      for (Collider* c : root->GetComponentsInChildren<Collider>()) colliders.push_back(c);
  }
  for (Collider* c : colliders)
    if (Static(*c, layerMask)) geometry.Add(*c);

  detail::NavBuildSettings settings;
  auto positive = [](float v, float fallback) { return std::isfinite(v) && v > 0 ? v : fallback; };
  settings.agentRadius = positive(agentRadius, 0.5f);
  settings.agentHeight = positive(agentHeight, 2.0f);
  // Unlike the sizes above, zero is a valid climb: the agent then takes no steps.
  settings.agentClimb = std::isfinite(agentClimb) && agentClimb >= 0 ? agentClimb : 0.4f;
  settings.agentSlope = std::isfinite(agentSlope) ? std::clamp(agentSlope, 0.f, 89.f) : 45.f;
  settings.cellSize = positive(voxelSize, 0.1f);
  settings.cellHeight = settings.cellSize / 2;

  auto data = std::make_shared<detail::NavMeshData>();
  std::string error;
  if (!data->Build(geometry.vertices, geometry.triangles, settings, error)) {
    Log::Warning("NavMeshSurface '" + sceneObject().name() + "': no navigation mesh baked: " + error);
    return false;
  }
  _data = std::move(data);
  // A surface baked while disabled only keeps its data; OnEnable registers it later.
  if (isActiveAndEnabled()) detail::AddMesh(_data);
  return true;
}

void NavMeshSurface::RemoveData() {
  if (!_data) return;
  detail::RemoveMesh(_data.get());
  _data.reset();
}

bool NavMeshSurface::hasData() const { return _data != nullptr; }

int NavMeshSurface::polygonCount() const { return _data ? _data->polygonCount() : 0; }

}  // namespace zr
