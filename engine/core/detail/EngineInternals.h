#pragma once
// What the core's own files do to the engine and nothing else should: keep
// the component registry, deliver Awake/OnEnable, run routines, advance the
// clock. Game code, tools and the other modules use Engine.h, Component.h
// and Time.h; tests of the lifecycle itself may include this.
#include "engine/core/Engine.h"

namespace zr::detail {

struct EngineInternals {
  static Engine::Clock& clock(Engine& engine) { return engine._clock; }

  static void RegisterComponent(Engine& engine, Component* c) { engine.RegisterComponent(c); }
  static void UnregisterComponent(Engine& engine, Component* c) { engine.UnregisterComponent(c); }
  // Awake (once) and OnEnable of a component that has become active and
  // enabled; held back while a lifecycle batch is open.
  static void QueueAwake(Engine& engine, Component* c) { engine.QueueAwake(c); }
  // OnEnable was delivered (or OnDisable is about to be): the component
  // joins (or leaves) the frame callback lists.
  static void SetEnableDelivered(Engine& engine, Component* c, bool delivered) {
    engine.SetEnableDelivered(c, delivered);
  }

  static RoutineHandle StartRoutine(Engine& engine, Component* owner, Routine routine) {
    return engine.StartRoutine(owner, std::move(routine));
  }
  static void StopRoutine(Engine& engine, const RoutineHandle& handle) { engine.StopRoutine(handle); }
  static void StopRoutinesOf(Engine& engine, Component* owner) { engine.StopRoutinesOf(owner); }

  // While a batch is open, Awake/OnEnable of new components wait; closing the
  // outermost batch delivers them in creation order. A template copy or a
  // scene build is complete (fields, references) before any Awake runs.
  static void BeginLifecycleBatch(Engine& engine) { ++engine._batchDepth; }
  static void EndLifecycleBatch(Engine& engine) { engine.EndLifecycleBatch(); }
};

}  // namespace zr::detail
