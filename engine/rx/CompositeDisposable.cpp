#include "engine/rx/CompositeDisposable.h"

#include <algorithm>
#include <utility>

namespace zr {

namespace {

// Works on a detached list so that callbacks may touch (or destroy) the group meanwhile.
void DisposeAll(std::vector<Disposable>& items) {
  std::vector<Disposable> detached = std::move(items);
  items.clear();
  for (const Disposable& item : detached) item.Dispose();
}

}  // namespace

CompositeDisposable::~CompositeDisposable() { Dispose(); }

void CompositeDisposable::Add(Disposable disposable) {
  if (_disposed) {
    disposable.Dispose();
    return;
  }
  // Groups that live long and collect short subscriptions would otherwise only grow.
  if (_items.size() == _items.capacity()) {
    std::erase_if(_items, [](const Disposable& item) { return item.IsDisposed(); });
  }
  _items.push_back(std::move(disposable));
}

void CompositeDisposable::Dispose() {
  _disposed = true;
  DisposeAll(_items);
}

void CompositeDisposable::Clear() { DisposeAll(_items); }

std::size_t CompositeDisposable::Count() const {
  return static_cast<std::size_t>(
      std::count_if(_items.begin(), _items.end(), [](const Disposable& item) { return !item.IsDisposed(); }));
}

}  // namespace zr
