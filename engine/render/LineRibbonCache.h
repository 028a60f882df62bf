#pragma once
// The ribbons a LineRenderer keeps between frames: one dynamic mesh per view
// that draws the line (a few views at most; the one used least recently
// makes room). Points added at the end since the last frame extend the mesh
// at its tail when nothing along the line depends on how many points there
// are (a tiled texture, one width and one colour for the whole line): the
// last point's pair is redone and the new ones appended. Any other change
// rebuilds the whole ribbon; no change touches nothing. Either way the mesh
// holds exactly the vertices BuildRibbon gives. Used by LineRenderer only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/DrawGeometry.h"

namespace zr {

class LineRenderer;
class Mesh;

// The two ribbon vertices of one point: `before` and `after` are its
// neighbours (the point itself at the ends), `t` its place along the line
// (0..1), `distance` the length of the line up to it. `side` brings the
// previous point's sideways direction and takes this point's.
void RibbonPointVertices(const LineRenderer& line, const ViewPoint& view, const Vector3& before,
                         const Vector3& point, const Vector3& after, float t, float distance, Vector3& side,
                         DrawVertex out[2]);

class LineRibbonCache {
 public:
  LineRibbonCache();
  ~LineRibbonCache();
  LineRibbonCache(const LineRibbonCache&) = delete;
  LineRibbonCache& operator=(const LineRibbonCache&) = delete;

  // The line's ribbon seen from `view`, brought up to date. Null below two points.
  Mesh* Get(const LineRenderer& line, const ViewPoint& view);

  // Views kept at once.
  static constexpr size_t kMaxViews = 4;

 private:
  struct Entry;
  Entry& EntryFor(const ViewPoint& view);

  std::vector<std::unique_ptr<Entry>> _entries;
  uint64_t _clock = 0;
};

}  // namespace zr
