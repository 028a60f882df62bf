#pragma once
// The pieces the ribbon generator and the incremental builder share, so that
// both produce bit-identical floats: one ring of four corners per point, the
// 24 vertices of the box between two rings, and the 36-entry index table.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace MardleLib::Ribbon {

constexpr int kSegmentVertices = 24;
constexpr int kSegmentIndices = 36;

// Triangle indices of one segment, relative to its first vertex.
constexpr std::array<uint32_t, kSegmentIndices> kIndexTable = {
    0,  2,  1,  0,  3,  2,  5,  4,  7,  5,  7,  6,  8,  10, 9,  8,  11, 10,
    12, 14, 13, 12, 15, 14, 16, 18, 17, 16, 19, 18, 20, 22, 21, 20, 23, 22};

struct Shape {
  zr::Vector3 lhs;
  float width = 0.0f;
  float height = 0.0f;
  float depth = 0.0f;
};

// Corners c0 = p - h, c1 = p - h - k, c2 = p + h, c3 = p + h - k.
using Ring = std::array<zr::Vector3, 4>;

// The ring of points[i]; its direction uses both neighbours, so it changes
// when a point is appended after it.
Ring ComputeRing(const std::vector<zr::Vector3>& points, size_t i, const Shape& shape);

// The 24 vertices of the box from ring `p` (segment start) to ring `c` (end):
// six faces of four, start cap, end cap, the face through the points, the
// face offset by the thickness, the +h side, the -h side.
void WriteSegment(const Ring& p, const Ring& c, zr::Vector3* out);

// The uv of the segment ending at point `end` of `count`: v = 1 - end / (count - 1).
float SegmentV(size_t end, size_t count);

}  // namespace MardleLib::Ribbon
