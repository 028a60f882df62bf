#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/rx/Scheduler.h"

namespace zr {
class Engine;
}

namespace zr::detail {


// Runs the stream timers on scaled game time: an action scheduled with a
// delay runs in the first frame, after Update, at or past its due time (and
// never in the frame that scheduled it).
class GameTimeScheduler : public IScheduler {
 public:
  explicit GameTimeScheduler(Engine& engine) : _engine(engine) {}
  Disposable Schedule(double delaySeconds, std::function<void()> action) override;
  void RunDue();

 private:
  struct Item {
    double due;
    long long frame;
    long long seq;
    std::function<void()> action;
    std::shared_ptr<bool> cancelled;
  };
  Engine& _engine;
  std::vector<Item> _items;
  long long _seq = 0;
};

}  // namespace zr::detail
