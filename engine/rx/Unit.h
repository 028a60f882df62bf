#pragma once

namespace zr {

// The payload of value-less event streams (`Subject<Unit>`): "it happened", nothing more.
// All Units are equal, so DistinctUntilChanged on a Unit stream lets only the first through.
struct Unit {
  constexpr bool operator==(const Unit&) const = default;
};

}  // namespace zr
