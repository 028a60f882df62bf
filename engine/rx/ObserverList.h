#pragma once

// Internal: the subscriber list shared by Subject and ReactiveProperty.

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/rx/Disposable.h"

namespace zr::detail {

template <class T>
struct ObserverNode {
  std::function<void(const T&)> onNext;
  std::function<void()> onCompleted;
  // Cleared on dispose, completion or source destruction; a notification in progress skips it.
  bool active = true;
};

// Copy-on-write list of observers. Notifying only copies the current snapshot pointer, so it costs
// no allocation; subscribing and disposing build a new vector. A notification keeps its snapshot
// (and with it every node and callback) alive, which makes subscribing, disposing and destroying
// the source from inside a callback safe: the loop never sees a half-changed list.
template <class T>
class ObserverList {
 public:
  using Node = ObserverNode<T>;
  using Nodes = std::vector<std::shared_ptr<Node>>;

  // Appends an observer. The returned handle links back to the list and the node weakly, so it
  // neither keeps the source alive nor breaks when the source is gone.
  static std::pair<Disposable, std::shared_ptr<Node>> Add(const std::shared_ptr<ObserverList>& self,
                                                          std::function<void(const T&)> onNext,
                                                          std::function<void()> onCompleted) {
    auto node = std::make_shared<Node>();
    node->onNext = std::move(onNext);
    node->onCompleted = std::move(onCompleted);
    auto next = self->_nodes ? std::make_shared<Nodes>(*self->_nodes) : std::make_shared<Nodes>();
    next->push_back(node);
    self->_nodes = std::move(next);
    return {Disposable(std::make_shared<Subscription>(self, node)), node};
  }

  bool empty() const { return !_nodes || _nodes->empty(); }
  std::shared_ptr<const Nodes> Snapshot() const { return _nodes; }

  // Calls every observer of the current snapshot that is still active, in subscription order.
  void Publish(const T& value) const {
    const std::shared_ptr<const Nodes> nodes = _nodes;
    if (!nodes) return;
    for (const auto& node : *nodes) {
      if (node->active && node->onNext) node->onNext(value);
    }
  }

  // Sends completion to every observer, in subscription order, and releases them all.
  void CompleteAll() {
    const std::shared_ptr<const Nodes> nodes = std::exchange(_nodes, nullptr);
    if (!nodes) return;
    for (const auto& node : *nodes) {
      if (!node->active) continue;
      node->active = false;
      if (node->onCompleted) node->onCompleted();
    }
  }

  // Releases every observer without telling them (the source is being destroyed).
  void ReleaseAll() {
    const std::shared_ptr<const Nodes> nodes = std::exchange(_nodes, nullptr);
    if (!nodes) return;
    for (const auto& node : *nodes) node->active = false;
  }

 private:
  class Subscription final : public DisposableState {
   public:
    Subscription(const std::shared_ptr<ObserverList>& list, const std::shared_ptr<Node>& node)
        : _list(list), _node(node) {}

    void OnDispose() override {
      const std::shared_ptr<Node> node = _node.lock();
      if (!node) return;
      node->active = false;
      if (const auto list = _list.lock()) list->Remove(node.get());
    }

   private:
    std::weak_ptr<ObserverList> _list;
    std::weak_ptr<Node> _node;
  };

  void Remove(const Node* node) {
    if (!_nodes) return;
    auto found = std::find_if(_nodes->begin(), _nodes->end(),
                              [node](const std::shared_ptr<Node>& each) { return each.get() == node; });
    if (found == _nodes->end()) return;
    if (_nodes->size() == 1) {
      _nodes = nullptr;
      return;
    }
    auto next = std::make_shared<Nodes>();
    next->reserve(_nodes->size() - 1);
    for (const auto& each : *_nodes) {
      if (each.get() != node) next->push_back(each);
    }
    _nodes = std::move(next);
  }

  std::shared_ptr<const Nodes> _nodes;
};

}  // namespace zr::detail
