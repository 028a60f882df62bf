#include "engine/rx/Disposable.h"

#include <utility>

#include "engine/rx/CompositeDisposable.h"

namespace zr {

namespace {

class ActionState final : public detail::DisposableState {
 public:
  explicit ActionState(std::function<void()> action) : _action(std::move(action)) {}

  void OnDispose() override {
    // Moved out first so the captures are released even if the action disposes us again.
    auto action = std::move(_action);
    _action = nullptr;
    if (action) action();
  }

 private:
  std::function<void()> _action;
};

}  // namespace

Disposable Disposable::Create(std::function<void()> onDispose) {
  return Disposable(std::make_shared<ActionState>(std::move(onDispose)));
}

void Disposable::Dispose() const {
  if (!_state || _state->disposed) return;
  _state->disposed = true;
  // The handle we were called on may live inside what OnDispose releases.
  auto keepAlive = _state;
  keepAlive->OnDispose();
}

bool Disposable::IsDisposed() const { return !_state || _state->disposed; }

Disposable Disposable::AddTo(CompositeDisposable& group) const {
  group.Add(*this);
  return *this;
}

}  // namespace zr
