#pragma once
// Insets from the four screen edges in pixels, as screen-edge layout uses
// them (a safe area minus a banner, say).
#include <cstdint>

namespace MardleLib::View {

struct ViewAreaOffset {
  int32_t top = 0;
  int32_t bottom = 0;
  int32_t left = 0;
  int32_t right = 0;

  constexpr ViewAreaOffset() = default;
  constexpr ViewAreaOffset(int32_t top_, int32_t bottom_, int32_t left_, int32_t right_)
      : top(top_), bottom(bottom_), left(left_), right(right_) {}

  friend constexpr ViewAreaOffset operator-(const ViewAreaOffset& a, const ViewAreaOffset& b) {
    return {a.top - b.top, a.bottom - b.bottom, a.left - b.left, a.right - b.right};
  }
  friend constexpr bool operator==(const ViewAreaOffset&, const ViewAreaOffset&) = default;
};

}  // namespace MardleLib::View
