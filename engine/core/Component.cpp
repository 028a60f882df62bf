#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/detail/EngineInternals.h"
#include "engine/log/Log.h"

namespace zr {

Component::Component() = default;

Component::~Component() {
  // Normally the destroy steps have unregistered it already; a component added
  // to an object while that object was being destroyed is freed with it.
  if (_registryIndex >= 0)
    if (Engine* engine = Engine::TryCurrent()) detail::EngineInternals::UnregisterComponent(*engine, this);
}

Transform& Component::transform() const { return _owner->transform(); }

bool Component::isActiveAndEnabled() const { return _enabled && _owner && _owner->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  if (!_owner || !_owner->activeInHierarchy() || !_awoken) return;
  if (enabled) {
    detail::EngineInternals::QueueAwake(Engine::Current(), this);
  } else if (_enableDelivered) {
    detail::EngineInternals::SetEnableDelivered(Engine::Current(), this, false);
    OnDisable();
  }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  return detail::EngineInternals::StartRoutine(Engine::Current(), this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
  detail::EngineInternals::StopRoutine(Engine::Current(), handle);
}

void Component::StopAllCoroutines() { detail::EngineInternals::StopRoutinesOf(Engine::Current(), this); }

void Routine::promise_type::unhandled_exception() {
  // A routine that throws ends there; the game never relies on exceptions.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("Routine ended by an unknown exception");
  }
  if (state) state->done = true;
}

}  // namespace zr
