#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Component.h"
#include "engine/core/detail/GameTimeScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/state/StateContext.h"
#include "engine/rx/Scheduler.h"

namespace zr {
namespace {
// Engines alive, oldest first; the newest is current. Any of them may be
// destroyed first (a test replacing its engine destroys the older one last).
std::vector<Engine*>& LiveEngines() {
  static std::vector<Engine*> engines;
  return engines;
}
Engine* g_current = nullptr;

StateContext& Entered(StateContext& state) {
  state.Enter();
  return state;
}

long long NowTicks() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

struct Engine::RoutineEntry {
  Ref<Component> owner;
  Component* ownerRaw;  // identity only, never dereferenced after death
  std::shared_ptr<RoutineState> state;
  Routine::Handle handle;

  ~RoutineEntry() {
    if (handle) handle.destroy();
  }
};

// Per frame callback, the components whose type defines it and whose OnEnable
// was delivered, in registration order. A pass walks its list by index: a
// component that joins during the pass ahead of the one being called waits
// for the next pass, one that joins behind it is called in this one, as a
// walk over every component would have it.
struct Engine::FrameLists {
  struct List {
    std::vector<Component*> components;  // null once one left, until the list is compacted
    std::vector<uint64_t> orders;        // their registration orders, ascending
    size_t cursor = kIdle;               // the entry being called while a pass runs
    bool holes = false;
  };
  static constexpr size_t kIdle = static_cast<size_t>(-1);
  static constexpr int kFixedUpdate = 0, kUpdate = 1, kLateUpdate = 2, kCount = 3;

  List lists[kCount];

  static size_t Find(const List& list, uint64_t order) {
    return static_cast<size_t>(std::lower_bound(list.orders.begin(), list.orders.end(), order) -
                               list.orders.begin());
  }
  void Join(Component* c) {
    for (int i = 0; i < kCount; ++i) {
      if (!(c->_frameCallbacks & (1u << i))) continue;
      List& list = lists[i];
      const size_t at = Find(list, c->_registryOrder);
      if (at < list.orders.size() && list.orders[at] == c->_registryOrder) {
        list.components[at] = c;
        continue;
      }
      list.orders.insert(list.orders.begin() + static_cast<std::ptrdiff_t>(at), c->_registryOrder);
      list.components.insert(list.components.begin() + static_cast<std::ptrdiff_t>(at), c);
      if (list.cursor != kIdle && at <= list.cursor) ++list.cursor;
    }
  }
  void Leave(Component* c) {
    for (int i = 0; i < kCount; ++i) {
      if (!(c->_frameCallbacks & (1u << i))) continue;
      List& list = lists[i];
      const size_t at = Find(list, c->_registryOrder);
      if (at == list.orders.size() || list.components[at] != c) continue;
      list.components[at] = nullptr;
      list.holes = true;
    }
  }
  void Compact() {
    for (List& list : lists) {
      if (!list.holes || list.cursor != kIdle) continue;
      size_t kept = 0;
      for (size_t i = 0; i < list.components.size(); ++i) {
        if (!list.components[i]) continue;
        list.components[kept] = list.components[i];
        list.orders[kept] = list.orders[i];
        ++kept;
      }
      list.components.resize(kept);
      list.orders.resize(kept);
      list.holes = false;
    }
  }
};

namespace {
// Shared by every engine, so an entry never matches a component of another.
uint64_t g_nextRegistryOrder = 1;
}  // namespace

struct Engine::DelayedDestroy {
  Ref<Object> target;
  double dueTime;
};

Engine::Engine() : Engine(std::make_unique<StateContext>(), nullptr) {}

Engine::Engine(StateContext& state) : Engine(nullptr, &state) {}

// The state is current before anything else of the engine is made.
Engine::Engine(std::unique_ptr<StateContext> own, StateContext* shared)
    : _ownState(std::move(own)),
      _state(&Entered(shared ? *shared : *_ownState)),
      _scenes(std::make_unique<SceneManager>()),
      _timerScheduler(std::make_unique<detail::GameTimeScheduler>(*this)),
      _frameLists(std::make_unique<FrameLists>()),
      _startTicks(NowTicks()) {
  LiveEngines().push_back(this);
  g_current = this;
  Rx::SetScheduler(_timerScheduler.get());
}

Engine::~Engine() {
  _shuttingDown = true;
  // The teardown's callbacks (OnDisable, OnDestroy) act on this engine even
  // when a newer one is current.
  g_current = this;
  _state->Enter();
  Rx::SetScheduler(_timerScheduler.get());
  _scenes->Clear();
  _routines.clear();
  _destroyQueue.clear();
  // What the hooks own (tween manager, physics world) goes while this
  // engine's state is still there.
  _hooks.clear();
  auto& live = LiveEngines();
  std::erase(live, this);
  g_current = live.empty() ? nullptr : live.back();
  // Stream timers follow the current engine's clock, or none.
  Rx::SetScheduler(g_current ? g_current->_timerScheduler.get() : nullptr);
  _timerScheduler.reset();
  _state->Leave();  // the teardown's
  _state->Leave();  // the constructor's; an own state is destroyed after this
}

Engine& Engine::Current() { return *g_current; }
Engine* Engine::TryCurrent() { return g_current; }

double Engine::realtimeSinceStartup() const { return static_cast<double>(NowTicks() - _startTicks) * 1e-9; }

// ---------------------------------------------------------------- frame loop

void Engine::Frame(float realDeltaSeconds) {
  float dt = _fixedFrameTime > 0 ? _fixedFrameTime : std::max(0.f, realDeltaSeconds);
  Clock& c = _clock;
  ++c.frameCount;
  c.unscaledDeltaTime = dt;
  c.unscaledTime += dt;
  c.deltaTime = std::min(dt, c.maximumDeltaTime) * c.timeScale;
  c.time += c.deltaTime;

  RunHooks(FramePhase::Input);
  StartPendingComponents();

  _fixedAccumulator += c.deltaTime;
  const double step = c.fixedDeltaTime;
  while (_fixedAccumulator + 1e-9 >= step) {
    _fixedAccumulator -= step;
    c.fixedTime += step;
    c.inFixedStep = true;
    ForEachActiveComponent(FrameLists::kFixedUpdate, [](Component& comp) { comp.FixedUpdate(); });
    RunHooks(FramePhase::FixedStep);
    c.inFixedStep = false;
  }

  StartPendingComponents();
  ForEachActiveComponent(FrameLists::kUpdate, [](Component& comp) { comp.Update(); });
  ResumeRoutines(false);
  _timerScheduler->RunDue();
  RunHooks(FramePhase::Update);
  ForEachActiveComponent(FrameLists::kLateUpdate, [](Component& comp) { comp.LateUpdate(); });
  RunHooks(FramePhase::LateUpdate);
  RunHooks(FramePhase::Render);
  ResumeRoutines(true);
  RunHooks(FramePhase::EndOfFrame);
  ProcessDestroys();
  _scenes->ProcessPending();
  CompactRegistry();
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) Frame(1.f / 60.f);
}

void Engine::RunSeconds(float seconds) {
  double end = _clock.time + seconds - 1e-6;
  int guard = 0;
  while (_clock.time < end && guard++ < 10'000'000) Frame(1.f / 60.f);
}

int Engine::AddHook(FramePhase phase, std::function<void()> hook) {
  int id = _nextHookId++;
  _hooks.push_back({id, phase, std::make_shared<const std::function<void()>>(std::move(hook))});
  return id;
}

void Engine::RemoveHook(int id) {
  for (auto& h : _hooks)
    if (h.id == id) {
      h.fn.reset();
      _hooksRemoved = true;
    }
}

void Engine::RunHooks(FramePhase phase) {
  for (size_t i = 0; i < _hooks.size(); ++i) {
    if (_hooks[i].phase != phase || !_hooks[i].fn) continue;
    auto fn = _hooks[i].fn;  // the vector may grow or the hook be removed while it runs
    (*fn)();
  }
  if (_hooksRemoved) {
    std::erase_if(_hooks, [](const HookEntry& h) { return !h.fn; });
    _hooksRemoved = false;
  }
}

// ---------------------------------------------------------- component registry

void Engine::RegisterComponent(Component* c) {
  c->_registryIndex = static_cast<int>(_components.size());
  c->_registryOrder = g_nextRegistryOrder++;
  c->_frameCallbacks = c->DefinedFrameCallbacks();
  _components.push_back(c);
}

void Engine::SetEnableDelivered(Component* c, bool delivered) {
  c->_enableDelivered = delivered;
  if (delivered)
    _frameLists->Join(c);
  else
    _frameLists->Leave(c);
}

void Engine::UnregisterComponent(Component* c) {
  if (c->_registryIndex >= 0 && c->_registryIndex < static_cast<int>(_components.size()) &&
      _components[static_cast<size_t>(c->_registryIndex)] == c) {
    _components[static_cast<size_t>(c->_registryIndex)] = nullptr;
    _registryDirty = true;
  }
  c->_registryIndex = -1;
  _frameLists->Leave(c);
  std::replace(_toAwake.begin(), _toAwake.end(), c, static_cast<Component*>(nullptr));
}

void Engine::CompactRegistry() {
  _frameLists->Compact();
  if (!_registryDirty) return;
  size_t w = 0;
  for (size_t r = 0; r < _components.size(); ++r) {
    if (!_components[r]) continue;
    _components[w] = _components[r];
    _components[w]->_registryIndex = static_cast<int>(w);
    ++w;
  }
  _components.resize(w);
  _registryDirty = false;
}

void Engine::ForEachActiveComponent(int callback, void (*call)(Component&)) {
  // Components added during the pass have not started: they wait for their
  // Start next frame.
  FrameLists::List& list = _frameLists->lists[callback];
  const size_t outer = list.cursor;
  for (list.cursor = 0; list.cursor < list.components.size(); ++list.cursor) {
    Component* c = list.components[list.cursor];
    if (!c || !c->_started || !c->isActiveAndEnabled() || !c->life()->alive) continue;
    call(*c);
  }
  list.cursor = outer;
}

void Engine::StartPendingComponents() {
  // Components enabled since the last pass get Start once; one that was
  // disabled again before its turn is queued anew by its next OnEnable.
  while (!_toStart.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(_toStart);
    for (auto& r : batch) {
      Component* c = r.get();
      if (!c || c->_started || !c->isActiveAndEnabled()) continue;
      c->_started = true;
      c->Start();
    }
  }
}

void Engine::QueueAwake(Component* c) {
  // An earlier callback may have deactivated the object or begun destroying it.
  if (c->_beingDestroyed || c->_owner->_beingDestroyed || !c->_owner->_activeInHierarchy) return;
  if (_batchDepth > 0) {
    _toAwake.push_back(c);
    return;
  }
  Ref<Component> alive(c);
  if (!c->_awoken) {
    c->_awoken = true;
    c->Awake();
  }
  if (!alive || c->_enableDelivered || !c->isActiveAndEnabled()) return;
  SetEnableDelivered(c, true);
  if (!c->_started) _toStart.emplace_back(c);
  c->OnEnable();
}

void Engine::EndLifecycleBatch() {
  if (_batchDepth == 0 || --_batchDepth > 0) return;
  // Awake and OnEnable in creation order, per component; later ones may be
  // destroyed or deactivated by earlier ones.
  std::vector<Component*> queue;
  queue.swap(_toAwake);
  std::vector<Ref<Component>> refs;
  refs.reserve(queue.size());
  for (Component* c : queue) refs.emplace_back(c);
  for (auto& r : refs) {
    Component* c = r.get();
    if (!c || !c->sceneObject().activeInHierarchy()) continue;
    QueueAwake(c);
  }
}

// ----------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
  if (!routine.valid()) return {};
  if (!owner || !owner->sceneObject().activeInHierarchy()) {
    Log::Warning("Routine not started: its scene object \"" + (owner ? owner->sceneObject().name() : std::string("?")) +
                 "\" is inactive");
    return {};
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->owner = Ref<Component>(owner);
  entry->ownerRaw = owner;
  entry->state = std::make_shared<RoutineState>();
  entry->handle = routine.release();
  entry->handle.promise().state = entry->state;
  entry->state->leaf = entry->handle;
  RoutineHandle handle(entry->state);

  // A routine runs at once up to its first wait, like the engine this mirrors.
  auto state = entry->state;
  state->running = true;
  RoutineEntry* raw = entry.get();
  _routines.push_back(std::move(entry));
  state->leaf.resume();
  state->running = false;
  if (state->done || state->cancelled) {
    for (auto& e : _routines)
      if (e.get() == raw) e.reset();
  }
  return handle;
}

void Engine::StopRoutine(const RoutineHandle& handle) {
  auto state = handle.lock();
  if (!state) return;
  state->cancelled = true;
  if (state->running) return;  // freed once it yields
  for (auto& e : _routines)
    if (e && e->state == state) e.reset();
}

void Engine::StopRoutinesOf(Component* owner) {
  for (auto& e : _routines) {
    if (!e || e->ownerRaw != owner) continue;
    e->state->cancelled = true;
    if (!e->state->running) e.reset();
  }
}

void Engine::ResumeRoutines(bool endOfFrame) {
  const long long frame = _clock.frameCount;
  const size_t count = _routines.size();
  for (size_t i = 0; i < count && i < _routines.size(); ++i) {
    RoutineEntry* e = _routines[i].get();
    if (!e) continue;
    auto state = e->state;
    if (state->cancelled || state->done || !e->owner) {
      _routines[i].reset();
      continue;
    }
    const RoutineWait& w = state->wait;
    bool ready = false;
    using K = RoutineWait::Kind;
    if (endOfFrame) {
      ready = w.kind == K::EndOfFrame;
    } else if (frame > w.frame) {
      switch (w.kind) {
        case K::NextFrame: ready = true; break;
        case K::Seconds: ready = _clock.time + 1e-9 >= w.until; break;
        case K::Until: ready = !w.predicate || w.predicate(); break;
        case K::None: ready = true; break;
        case K::EndOfFrame: break;
      }
    }
    if (!ready) continue;
    state->wait = RoutineWait{};
    state->running = true;
    state->leaf.resume();
    state->running = false;
    if (state->done || state->cancelled) {
      for (size_t j = i; j < _routines.size(); ++j)
        if (_routines[j] && _routines[j]->state == state) {
          _routines[j].reset();
          break;
        }
    }
  }
  std::erase_if(_routines, [](const std::unique_ptr<RoutineEntry>& e) { return !e; });
}

// -------------------------------------------------------------- destruction

void Engine::Destroy(Object* object, float delaySeconds) {
  if (!object || !object->life()->alive) return;
  if (delaySeconds <= 0) object->_destroyRequested = true;
  _destroyQueue.push_back({Ref<Object>(object), _clock.time + std::max(0.f, delaySeconds)});
}

namespace {

void CollectSubtree(SceneObject& o, std::vector<SceneObject*>& out) {
  out.push_back(&o);
  for (int i = 0; i < o.transform().childCount(); ++i) CollectSubtree(o.transform().GetChild(i)->sceneObject(), out);
}

}  // namespace

// Every destroyed component goes through three steps; for a subtree each step
// runs for all its components before the next: disable, OnDestroy, release.
void Engine::DisableForDestroy(Component& c) {
  StopRoutinesOf(&c);
  if (c._enableDelivered) {
    SetEnableDelivered(&c, false);
    c.OnDisable();
  }
}

void Engine::ReleaseDestroyed(Component& c) {
  StopRoutinesOf(&c);  // OnDestroy may have started one
  c._disposables.Dispose();
  UnregisterComponent(&c);
  c.MarkDead();
}

void Engine::DestroyImmediate(Object* object) {
  if (!object || !object->life()->alive) return;
  if (auto* comp = dynamic_cast<Component*>(object)) {
    // Already on its way out, alone or with its object: that destroy finishes it.
    if (comp->_beingDestroyed || comp->_owner->_beingDestroyed) return;
    comp->_beingDestroyed = true;
    Ref<Component> alive(comp);
    DisableForDestroy(*comp);
    if (alive && comp->_awoken) comp->OnDestroy();
    if (!alive) return;
    ReleaseDestroyed(*comp);
    std::erase_if(comp->_owner->_components, [comp](const std::unique_ptr<Component>& c) { return c.get() == comp; });
    return;
  }
  auto* so = dynamic_cast<SceneObject*>(object);
  if (!so || so->_beingDestroyed) return;
  std::vector<SceneObject*> subtree;
  CollectSubtree(*so, subtree);
  for (auto* o : subtree) {
    // Part of it is being destroyed further up the stack (this call comes from
    // one of its callbacks): freeing it now would pull it from under that destroy.
    if (o->_beingDestroyed) {
      Destroy(so);
      return;
    }
  }
  std::vector<Ref<Component>> comps;
  for (auto* o : subtree) {
    o->_beingDestroyed = true;
    for (auto& c : o->_components) {
      c->_beingDestroyed = true;
      comps.emplace_back(c.get());
    }
  }
  for (auto& r : comps)
    if (Component* c = r.get()) DisableForDestroy(*c);
  for (auto& r : comps)
    if (Component* c = r.get(); c && c->_awoken) c->OnDestroy();
  for (auto& r : comps)
    if (Component* c = r.get()) ReleaseDestroyed(*c);
  for (auto* o : subtree) {
    o->_disposables.Dispose();
    o->MarkDead();
  }
  // Free the subtree: release it from whoever owns it.
  so->_transform.DetachFromParentOrScene().reset();
}

void Engine::ProcessDestroys() {
  if (_destroyQueue.empty()) return;
  std::vector<DelayedDestroy> due;
  std::vector<DelayedDestroy> later;
  for (auto& d : _destroyQueue) (d.dueTime <= _clock.time + 1e-9 ? due : later).push_back(std::move(d));
  _destroyQueue = std::move(later);
  for (auto& d : due)
    if (Object* o = d.target.get()) DestroyImmediate(o);
}

void Destroy(Object* object, float delaySeconds) { Engine::Current().Destroy(object, delaySeconds); }
void DestroyImmediate(Object* object) { Engine::Current().DestroyImmediate(object); }
void DontDestroyOnLoad(SceneObject& object) { Engine::Current().scenes().DontDestroyOnLoad(object); }

}  // namespace zr
