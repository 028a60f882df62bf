#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace zr {

class Component;
class Object;
class SceneObject;
class SceneManager;
class StateContext;

namespace detail {
struct EngineInternals;
class GameTimeScheduler;
}  // namespace detail

// Points in the frame where other engine modules plug in (input, physics,
// tweens, rendering). Hooks of one phase run in registration order.
enum class FramePhase {
  Input,       // before anything else of the frame
  FixedStep,   // once per fixed step, after FixedUpdate (physics steps here)
  Update,      // after Update and routines (tweens run here)
  LateUpdate,  // after LateUpdate
  Render,      // after LateUpdate hooks
  EndOfFrame,  // after end-of-frame routines, before deferred destroys
};

// The engine: owns the scenes, the component registry, the routine scheduler
// and the clock, and runs one frame at a time:
//   input -> Start of new components -> fixed steps (FixedUpdate, physics)
//   -> Update -> routines, timers -> Update hooks (tweens) -> LateUpdate
//   -> render -> end-of-frame routines -> deferred destroys -> scene loads.
// One engine is current at a time; static facades (Time, SceneManager access,
// Destroy) act on it.
//
// It also owns the run's state (StateContext.h): settings, log switch and
// sink, screen, application facts, audio, caches, the game's singletons. A
// new engine starts with all of them fresh and they end with it.
class Engine {
 public:
  Engine();
  // Runs on `state` instead of a fresh one of its own: the app's, filled from
  // its flags before the engine exists, or a test's. `state` outlives it.
  explicit Engine(StateContext& state);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* TryCurrent();

  SceneManager& scenes() { return *_scenes; }
  StateContext& state() { return *_state; }

  // Runs one frame that took `realDeltaSeconds` of wall time. In fixed-frame
  // mode the argument is ignored and every frame lasts the fixed frame time.
  void Frame(float realDeltaSeconds = 1.f / 60.f);
  // Runs `frames` frames in fixed-frame mode time (or at 1/60 s each).
  void RunFrames(int frames);
  // Runs frames until `seconds` of game time have passed.
  void RunSeconds(float seconds);

  // Deterministic mode for tests and headless runs: each frame lasts exactly
  // `seconds` (0 turns it off).
  void SetFixedFrameTime(float seconds) { _fixedFrameTime = seconds; }
  float fixedFrameTime() const { return _fixedFrameTime; }

  int AddHook(FramePhase phase, std::function<void()> hook);
  void RemoveHook(int id);

  // Destruction of scene objects and components, at the end of the frame (or
  // `delaySeconds` of game time later). DestroyImmediate is for tests, tools
  // and scene unloads: a component must not free itself in its own callback.
  void Destroy(Object* object, float delaySeconds = 0.f);
  void DestroyImmediate(Object* object);

  // Start of shutdown: true while the engine destroys its scenes.
  bool isShuttingDown() const { return _shuttingDown; }

  // The game clock (Time reads it). Only the engine advances it; settings
  // such as the fixed step and the time scale go through Time.
  struct Clock {
    double time = 0, unscaledTime = 0, fixedTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f, timeScale = 1.f, maximumDeltaTime = 1.f / 3.f;
    long long frameCount = 0;
    bool inFixedStep = false;
  };
  const Clock& clock() const { return _clock; }
  double realtimeSinceStartup() const;

 private:
  // The registry, lifecycle and routine calls the core's own files make.
  friend struct detail::EngineInternals;

  struct RoutineEntry;
  struct HookEntry {
    int id;
    FramePhase phase;
    // Shared so a running hook stays alive while it adds or removes hooks,
    // without copying the function every frame.
    std::shared_ptr<const std::function<void()>> fn;
  };
  struct DelayedDestroy;

  Engine(std::unique_ptr<StateContext> own, StateContext* shared);
  void RegisterComponent(Component* c);
  void UnregisterComponent(Component* c);
  void QueueAwake(Component* c);
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopRoutinesOf(Component* owner);
  void EndLifecycleBatch();
  // Notes that c's OnEnable was delivered (or its OnDisable is): it joins (or
  // leaves) the lists of the frame callbacks its type defines.
  void SetEnableDelivered(Component* c, bool delivered);

  void RunHooks(FramePhase phase);
  void StartPendingComponents();
  struct FrameLists;
  void ForEachActiveComponent(int callback, void (*call)(Component&));
  void ResumeRoutines(bool endOfFrame);
  void ProcessDestroys();
  void DisableForDestroy(Component& c);
  void ReleaseDestroyed(Component& c);
  void CompactRegistry();

  // First, so the states go last, after everything that may use them.
  std::unique_ptr<StateContext> _ownState;
  StateContext* _state;
  Clock _clock;
  std::unique_ptr<SceneManager> _scenes;
  std::unique_ptr<detail::GameTimeScheduler> _timerScheduler;
  std::vector<Component*> _components;  // creation order; null slots compacted
  bool _registryDirty = false;
  std::unique_ptr<FrameLists> _frameLists;
  std::vector<Component*> _toAwake;
  std::vector<Ref<Component>> _toStart;
  int _batchDepth = 0;
  std::vector<std::unique_ptr<RoutineEntry>> _routines;
  std::vector<HookEntry> _hooks;
  bool _hooksRemoved = false;
  int _nextHookId = 1;
  std::vector<DelayedDestroy> _destroyQueue;
  float _fixedFrameTime = 0;
  double _fixedAccumulator = 0;
  bool _shuttingDown = false;
  long long _startTicks = 0;
};

// Free-function forms used throughout the game.
void Destroy(Object* object, float delaySeconds = 0.f);
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(SceneObject& object);

}  // namespace zr
