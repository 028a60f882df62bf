#include "game/util/ComponentExtensions.h"

#include <utility>

namespace MardleLib::Extensions {

// Parameters are taken by value: the coroutine frame keeps its own copies.
zr::Routine DelayMethod(float waitTime, std::function<void()> action) {
  co_await zr::WaitForSeconds(waitTime);
  if (action) action();
}

zr::RoutineHandle CallAfter(zr::Component& self, float delay, std::function<void()> action) {
  return self.StartCoroutine(DelayMethod(delay, std::move(action)));
}

}  // namespace MardleLib::Extensions
