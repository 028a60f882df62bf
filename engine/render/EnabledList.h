#pragma once
// Membership in the list of enabled instances of one component type, kept in
// the order they were enabled (cameras, lights and renderers each have one).
// The owner adds itself in OnEnable and leaves in OnDisable; destroying the
// member leaves the list too.
#include <vector>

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
    if (!_item) Items().push_back(item);
    _item = item;
  }
  void Leave() {
    if (_item) std::erase(Items(), _item);
    _item = nullptr;
  }

 private:
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
  T* _item = nullptr;  // set while listed
};

}  // namespace zr
