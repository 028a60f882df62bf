/*
 * Turns triangles into a navigation mesh with Recast and answers nearest-point and path queries on
 * it with Detour. Build runs as a chain in which each stage feeds the next: voxels, walkable
 * regions, contours, polygons, then Detour's own data and its query object. Until a Build succeeds
 * the query is null, and Nearest and FindPath return false. The shared list of meshes also lives
 * here; it is reached through Reg, which empties it when the current engine changes, and its
 * version rises with every change so that readers can compare numbers instead of meshes.
 */
#include "engine/navigation/detail/NavMeshData.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace zr::detail {

namespace {

// Build sets this bit on walkable polygons and the query filter asks for it; the two must match or
// no polygon is ever found.
constexpr unsigned short kWalkableFlag = 1;
// Limits the polygons and also the corners of one path, as it sizes both stack buffers in
// FindPath.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxNodes = 4096;
// A larger grid than this is baked with coarser cells (a stage is far smaller).
constexpr long long kMaxCells = 4'000'000;

// Lets unique_ptr release Recast objects with their own free functions, so that every early return
// in Build cleans up.
template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

struct Registry {
  const Engine* engine = nullptr;
  std::vector<std::shared_ptr<NavMeshData>> meshes;
  int version = 0;
};
Registry& Reg() {
  static Registry reg;
  // A new engine starts without meshes.
  const Engine* now = Engine::TryCurrent();
  if (reg.engine != now) {
    reg.engine = now;
    reg.meshes.clear();
    // The version is raised, not reset, so that a number remembered from the previous engine does
    // not match by chance.
    ++reg.version;
  }
  return reg;
}

}  // namespace

struct NavMeshData::Impl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  int polygons = 0;
  ~Impl() {
    // The query refers to the mesh, so it is freed first.
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }
};

NavMeshData::NavMeshData() : _impl(std::make_unique<Impl>()) {}
NavMeshData::~NavMeshData() = default;

int NavMeshData::polygonCount() const { return _impl->polygons; }

bool NavMeshData::Build(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                        const NavBuildSettings& s, std::string& error) {
  // Starts from an empty state, so a failed rebuild does not leave the previous mesh answering
  // queries.
  _impl = std::make_unique<Impl>();
  const int nv = static_cast<int>(vertices.size());
  const int nt = static_cast<int>(triangles.size() / 3);
  if (nv == 0 || nt == 0) {
    error = "no static colliders to bake";
    return false;
  }
  // Recast reads the vertices as one packed float array, which works only while Vector3 is exactly
  // three floats.
  const float* verts = &vertices[0].x;
  static_assert(sizeof(Vector3) == 3 * sizeof(float));

  rcConfig cfg{};
  cfg.cs = std::max(s.cellSize, 0.01f);
  cfg.ch = std::max(s.cellHeight, 0.01f);
  rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
  // Room above the highest floor for the agent to stand.
  cfg.bmax[1] += s.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Each doubling quarters the cell count. A 400 by 400 area with cells of 0.1 has 16 million; at
  // 0.2 it has 4 million, which is allowed. This must come before the conversions below, which
  // divide by the final cell size.
  while (static_cast<long long>(cfg.width) * cfg.height > kMaxCells) {
    cfg.cs *= 2;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  }
  cfg.walkableSlopeAngle = s.agentSlope;
  // Recast wants these in cells. Height and radius round up and climb rounds down, so the agent is
  // never taken for smaller or more able than it is. With the default settings (cells 0.1 wide,
  // 0.05 high) they become 40, 8 and 5.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 4;
  // Region areas count cells: 400 cells of 0.1 by 0.1 are 4 square units.
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;

  rcContext ctx(false);
  Heightfield solid(rcAllocHeightfield());
  if (!solid ||
      !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    error = "out of memory for the height field";
    return false;
  }
  // Zero means not walkable; the next call marks only the triangles within the slope limit.
  std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, triangles.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nv, triangles.data(), areas.data(), nt, *solid, cfg.walkableClimb)) {
    error = "rasterising the colliders failed";
    return false;
  }
  // The first filter lets the agent step onto low obstacles such as kerbs. The other two then
  // remove ledges and places without headroom, and so must be able to overrule it.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  CompactHeightfield chf(rcAllocCompactHeightfield());
  // The order matters: eroding by the agent's radius before the regions are built keeps the
  // agent's centre away from walls, and the regions need the distance field.
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    error = "building the walkable regions failed";
    return false;
  }
  // The compact field replaces the solid one, whose memory can go now; chf is still needed for the
  // detail mesh.
  solid.reset();
  ContourSet contours(rcAllocContourSet());
  PolyMesh pmesh(rcAllocPolyMesh());
  PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
  if (!contours || !pmesh || !dmesh ||
      !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) ||
      !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh) ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    error = "building the mesh polygons failed";
    return false;
  }
  if (pmesh->npolys == 0) {
    error = "nothing walkable (no floor wide enough for the agent)";
    return false;
  }
  // Recast leaves the flags for the caller to fill in, and Detour's filter tests flags, not
  // Recast's areas.
  for (int i = 0; i < pmesh->npolys; ++i)
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // Detour takes the agent's size in world units, unlike the cell counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* navData = nullptr;
  int navDataSize = 0;
  if (!dtCreateNavMeshData(&params, &navData, &navDataSize)) {
    error = "the mesh has too many vertices for one tile";
    return false;
  }
  _impl->mesh = dtAllocNavMesh();
  if (!_impl->mesh || dtStatusFailed(_impl->mesh->init(navData, navDataSize, DT_TILE_FREE_DATA))) {
    // With DT_TILE_FREE_DATA the mesh owns navData only once init has succeeded, so on failure it
    // is freed here.
    dtFree(navData);
    _impl = std::make_unique<Impl>();
    error = "Detour refused the mesh";
    return false;
  }
  _impl->query = dtAllocNavMeshQuery();
  if (!_impl->query || dtStatusFailed(_impl->query->init(_impl->mesh, kMaxNodes))) {
    // Frees the mesh along with the query and leaves the object empty, as after a failure in an
    // earlier stage.
    _impl = std::make_unique<Impl>();
    error = "out of memory for the path search";
    return false;
  }
  _impl->filter.setIncludeFlags(kWalkableFlag);
  _impl->polygons = pmesh->npolys;
  return true;
}

bool NavMeshData::Nearest(const Vector3& p, const Vector3& extents, Vector3& nearest) const {
  if (!_impl->query) return false;
  dtPolyRef ref = 0;
  float out[3];
  // Detour reports success even when the box holds no polygon, and then leaves ref at 0, so both
  // are checked. The extents are half sizes: {2, 4, 2} searches 4 by 8 by 4 units.
  if (dtStatusFailed(_impl->query->findNearestPoly(&p.x, &extents.x, &_impl->filter, &ref, out)) || !ref)
    return false;
  nearest = {out[0], out[1], out[2]};
  return true;
}

bool NavMeshData::FindPath(const Vector3& from, const Vector3& to, const Vector3& extents,
                           NavMeshPath& path) const {
  path.corners.clear();
  path.status = NavMeshPathStatus::PathInvalid;
  dtNavMeshQuery* q = _impl->query;
  if (!q) return false;
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  if (dtStatusFailed(q->findNearestPoly(&from.x, &extents.x, &_impl->filter, &startRef, start)) || !startRef)
    return false;
  if (dtStatusFailed(q->findNearestPoly(&to.x, &extents.x, &_impl->filter, &endRef, end)) || !endRef)
    return false;
  dtPolyRef polys[kMaxPathPolys];
  int polyCount = 0;
  const dtStatus status =
      q->findPath(startRef, endRef, start, end, &_impl->filter, polys, &polyCount, kMaxPathPolys);
  if (dtStatusFailed(status) || polyCount == 0) return false;
  // When the target cannot be reached, the search still succeeds with a route to the polygon
  // nearest to it. A route longer than the buffer is cut off and also ends on a polygon other than
  // endRef, so it counts as partial too.
  const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[polyCount - 1] != endRef;
  float goal[3] = {end[0], end[1], end[2]};
  if (partial) {
    // The reachable point nearest to the target, on the last polygon reached.
    bool overPoly = false;
    q->closestPointOnPoly(polys[polyCount - 1], &to.x, goal, &overPoly);
  }
  float straight[kMaxPathPolys * 3];
  int count = 0;
  // Pulls the route tight through the polygons, leaving the start, the turns and the goal. The two
  // null arguments skip the flags and polygons of each corner.
  if (dtStatusFailed(q->findStraightPath(start, goal, polys, polyCount, straight, nullptr, nullptr, &count,
                                         kMaxPathPolys)) ||
      count == 0)
    return false;
  for (int i = 0; i < count; ++i)
    path.corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
  path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

void AddMesh(std::shared_ptr<NavMeshData> data) {
  Registry& r = Reg();
  r.meshes.push_back(std::move(data));
  ++r.version;
}

void RemoveMesh(const NavMeshData* data) {
  Registry& r = Reg();
  // The version changes only if something was removed, so removing a mesh again after it was
  // disabled does not make agents replan.
  if (std::erase_if(r.meshes, [data](const auto& m) { return m.get() == data; })) ++r.version;
}

// Returns a copy, whose shared pointers keep the meshes alive for a caller even if the list
// changes meanwhile.
std::vector<std::shared_ptr<NavMeshData>> Meshes() { return Reg().meshes; }
int MeshVersion() { return Reg().version; }

}  // namespace zr::detail
