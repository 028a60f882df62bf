#pragma once

#include <cstddef>
#include <vector>

#include "engine/rx/Disposable.h"

namespace zr {

// A group of subscriptions disposed together, e.g. everything a presenter subscribed to.
//
// - Dispose() disposes the held handles in insertion order; the group then stays disposed and
//   anything added later is disposed at once.
// - Clear() disposes the held handles but the group stays usable.
// - Destroying the group disposes it (RAII): the owner of the group owns the subscriptions.
// Handles disposed elsewhere are dropped from the group lazily; Count() never includes them.
// Disposing, adding or even destroying the group from inside one of its handles' disposal is safe.
class CompositeDisposable {
 public:
  CompositeDisposable() = default;
  ~CompositeDisposable();
  CompositeDisposable(const CompositeDisposable&) = delete;
  CompositeDisposable& operator=(const CompositeDisposable&) = delete;

  void Add(Disposable disposable);
  void Dispose();
  void Clear();

  // Held handles that are not disposed yet.
  std::size_t Count() const;
  bool IsDisposed() const { return _disposed; }

 private:
  std::vector<Disposable> _items;
  bool _disposed = false;
};

}  // namespace zr
