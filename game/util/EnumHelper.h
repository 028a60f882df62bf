#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/math/Random.h"

namespace MardleLib::Helper {

// Small operations on the game's reflected enumerations (declared with ZR_ENUM),
// whose values fit in 32 bits.
class EnumHelper {
 public:
  EnumHelper() = delete;

  // The member with value i; no range check (an undefined value passes through).
  template <zr::ReflectedEnum T>
  static T Cast(int i) {
    return static_cast<T>(i);
  }

  // Whether i is a defined value of T.
  template <zr::ReflectedEnum T>
  static bool Exist(int i) {
    return zr::Enum::IsDefined<T>(i);
  }

  // How many values T declares.
  template <zr::ReflectedEnum T>
  static int GetLength() {
    return static_cast<int>(zr::Enum::Info<T>().members.size());
  }

  // The members startIndex, startIndex + 1, ... up to the first value that is
  // not defined.
  template <zr::ReflectedEnum T>
  static std::vector<T> GetList(int startIndex = 0) {
    std::vector<T> out;
    for (int64_t i = startIndex; i <= INT_MAX && zr::Enum::IsDefined<T>(i); ++i)
      out.push_back(static_cast<T>(i));
    return out;
  }

  // A member drawn at random: the values are put in a random order (a random
  // sort key each) and one is taken at a uniformly drawn index. With start
  // above 0 only values of at least start take part. An enumeration with no
  // candidate gives T{}.
  template <zr::ReflectedEnum T>
  static T Random(int start = 0) {
    std::vector<std::pair<std::uint32_t, T>> keyed;
    for (T v : zr::Enum::Values<T>())
      if (start <= 0 || static_cast<int64_t>(v) >= start) keyed.emplace_back(mRandom().NextUInt(), v);
    if (keyed.empty()) return T{};
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return keyed[static_cast<size_t>(mRandom().Range(0, static_cast<int>(keyed.size())))].second;
  }

  // The helper's own generator, made on first use and seeded with one draw
  // from the engine's shared stream, so runs with the same seed repeat.
  static zr::RandomSource& mRandom();
};

}  // namespace MardleLib::Helper
