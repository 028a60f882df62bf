#pragma once
// A multicast callback field: handlers are added and removed by whoever
// holds the owner, and raising calls each one in the order added. Raising
// with no handler does nothing. Handlers added or removed while it is being
// raised take effect from the next raise.
#include <functional>
#include <utility>
#include <vector>

namespace MardleLib {

template <class... Args>
class MulticastDelegate {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns an id for Remove.
  int Add(Handler handler) {
    if (!handler) return 0;
    _handlers.emplace_back(++_lastId, std::move(handler));
    return _lastId;
  }
  void Remove(int id) {
    std::erase_if(_handlers, [id](const auto& entry) { return entry.first == id; });
  }
  void Clear() { _handlers.clear(); }
  bool empty() const { return _handlers.empty(); }
  size_t size() const { return _handlers.size(); }

  MulticastDelegate& operator+=(Handler handler) {
    Add(std::move(handler));
    return *this;
  }

  void operator()(Args... args) const {
    if (_handlers.empty()) return;
    const auto handlers = _handlers;  // a handler may add or remove others
    for (const auto& entry : handlers) entry.second(args...);
  }

 private:
  std::vector<std::pair<int, Handler>> _handlers;
  int _lastId = 0;
};

}  // namespace MardleLib
