/*
 * Holds delayed actions stamped with the engine clock's time and frame; RunDue first moves the due
 * ones out of the list and then calls them, so an action may schedule another without disturbing
 * the loop.
 */
#include "engine/core/detail/GameTimeScheduler.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace zr::detail {

Disposable GameTimeScheduler::Schedule(double delaySeconds, std::function<void()> action) {
  auto cancelled = std::make_shared<bool>(false);
  auto& clock = _engine.clock();
  _items.push_back({clock.time + std::max(0.0, delaySeconds), clock.frameCount, _seq++, std::move(action), cancelled});
  return Disposable::Create([cancelled] { *cancelled = true; });
}

void GameTimeScheduler::RunDue() {
  if (_items.empty()) return;
  auto& clock = _engine.clock();
  std::vector<Item> due;
  for (auto it = _items.begin(); it != _items.end();) {
    if (!*it->cancelled && clock.frameCount > it->frame && clock.time + 1e-9 >= it->due) {
      due.push_back(std::move(*it));
      it = _items.erase(it);
    } else if (*it->cancelled) {
      it = _items.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  // The flag is checked again because an action that ran earlier in this batch may have cancelled
  // this one.
  for (auto& item : due)
    if (!*item.cancelled && item.action) item.action();
}

}  // namespace zr::detail
