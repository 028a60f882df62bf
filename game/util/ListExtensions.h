#pragma once
#include <cassert>
#include <utility>
#include <vector>

#include "engine/math/Random.h"

// List operations named after the scripting helpers the game was written with.
// Front, Last, Shift, Pop and RandomOne need a non-empty list: callers check
// Empty() first. Asking an empty list asserts in debug builds; release builds
// return a default-constructed value and leave the list alone.
namespace MardleLib::Extensions {

template <class T>
bool Empty(const std::vector<T>& self) {
  return self.empty();
}

template <class T>
T Front(const std::vector<T>& self) {
  assert(!self.empty() && "Front of an empty list");
  if (self.empty()) return T{};
  return self.front();
}

template <class T>
T Last(const std::vector<T>& self) {
  assert(!self.empty() && "Last of an empty list");
  if (self.empty()) return T{};
  return self.back();
}

// Removes and returns element 0.
template <class T>
T Shift(std::vector<T>& self) {
  assert(!self.empty() && "Shift of an empty list");
  if (self.empty()) return T{};
  T item = std::move(self.front());
  self.erase(self.begin());
  return item;
}

// Removes and returns the last element.
template <class T>
T Pop(std::vector<T>& self) {
  assert(!self.empty() && "Pop of an empty list");
  if (self.empty()) return T{};
  T item = std::move(self.back());
  self.pop_back();
  return item;
}

// Inserts item at index 0.
template <class T, class U>
void Unshift(std::vector<T>& self, U&& item) {
  self.insert(self.begin(), T(std::forward<U>(item)));
}

// The element at an index drawn uniformly from the engine's shared stream.
template <class T>
T RandomOne(const std::vector<T>& self) {
  assert(!self.empty() && "RandomOne of an empty list");
  if (self.empty()) return T{};
  return self[static_cast<size_t>(zr::Random::Range(0, static_cast<int>(self.size())))];
}

// For each index in order, swaps the element with one at an index drawn from
// the whole list (not only the untouched part), from the engine's shared
// stream. This draw pattern is the game's own (not a textbook shuffle) and is
// kept exactly, so seeded runs give the same orders.
template <class T>
void Shuffle(std::vector<T>& list) {
  const int count = static_cast<int>(list.size());
  for (int i = 0; i < count; ++i) {
    const int j = zr::Random::Range(0, count);
    using std::swap;
    swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
  }
}

}  // namespace MardleLib::Extensions
