#pragma once
// Membership in the list of enabled instances of one component type, kept in
// the order they were enabled (cameras, lights and renderers each have one).
// The owner adds itself in OnEnable and leaves in OnDisable; destroying the
// member leaves the list too. Each run (StateContext.h) has its own lists.
#include <vector>

#include "engine/state/StateContext.h"

namespace zr {

template <class T>
class EnabledList {
 public:
  EnabledList() = default;
  EnabledList(const EnabledList&) = delete;
  EnabledList& operator=(const EnabledList&) = delete;
  ~EnabledList() { Leave(); }

  static const std::vector<T*>& All() { return Items(); }

  void Join(T* item) {
    if (!_item) {
      _list = &Items();
      _list->push_back(item);
    }
    _item = item;
  }
  void Leave() {
    if (_item) std::erase(*_list, _item);
    _item = nullptr;
    _list = nullptr;
  }

 private:
  struct Members {
    std::vector<T*> items;
  };
  static std::vector<T*>& Items() { return StateContext::Current().Get<Members>().items; }
  T* _item = nullptr;
  std::vector<T*>* _list = nullptr;  // the list joined, of the run current then
};

}  // namespace zr
