/*
 * Keeps lists of animators and players per engine and steps them from that engine's frame hooks.
 * The first add under a current engine creates its lists and installs two hooks that share
 * ownership of them, while the slot table holds only weak pointers. Adding works on the current
 * engine's lists; removing goes through every live slot, whichever engine is current.
 */
#include "engine/animation/detail/AnimationSystem.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace zr::animation_detail {
namespace {

struct Players {
  std::vector<Ref<Animator>> animators;
  std::vector<Ref<Animation>> players;
};

// The hooks own the lists, so they go with their engine; a slot whose list
// has expired belongs to an engine that is gone.
struct EngineSlot {
  // Only compared by address, so it may outlive the engine it names.
  const Engine* engine;
  std::weak_ptr<Players> players;
};

std::vector<EngineSlot>& Slots() {
  static std::vector<EngineSlot> slots;
  return slots;
}

// Walks a copy: events and IK callbacks may enable, disable or destroy players.
void Step(Players& p, bool fixedStep) {
  const std::vector<Ref<Animator>> animators = p.animators;
  for (const Ref<Animator>& ref : animators) {
    Animator* a = ref.get();
    if (!a) continue;
    const bool physics = a->updateMode() == AnimatorUpdateMode::AnimatePhysics;
    // Lets each animator through in just one of the two hooks: AnimatePhysics when fixedStep is
    // true, the other modes when it is false.
    if (physics != fixedStep) continue;
    const float dt = fixedStep                                             ? Time::fixedDeltaTime()
                     : a->updateMode() == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                           : Time::deltaTime();
    a->Evaluate(dt);
  }
  if (fixedStep) return;
  const std::vector<Ref<Animation>> players = p.players;
  for (const Ref<Animation>& ref : players)
    if (Animation* a = ref.get()) a->Evaluate(Time::deltaTime());
}

Players* ForCurrentEngine() {
  Engine* engine = Engine::TryCurrent();
  if (!engine) return nullptr;
  auto& slots = Slots();
  // A matching address is not enough, since a new engine can be allocated where an old one stood;
  // a live list shows that the hooks are still there.
  for (auto& slot : slots)
    if (slot.engine == engine)
      if (auto p = slot.players.lock()) return p.get();
  std::erase_if(slots, [engine](const EngineSlot& s) { return s.engine == engine || s.players.expired(); });
  auto players = std::make_shared<Players>();
  engine->AddHook(FramePhase::Update, [players] { Step(*players, false); });
  engine->AddHook(FramePhase::FixedStep, [players] { Step(*players, true); });
  slots.push_back({engine, players});
  return players.get();
}

template <class T>
void Remove(std::vector<Ref<T>>& list, T* item) {
  // Also sweeps out dead entries. Running it before an add keeps an item from being listed, and so
  // stepped, twice.
  std::erase_if(list, [item](const Ref<T>& r) { return !r || r.get() == item; });
}

}  // namespace

void AddAnimator(Animator* animator) {
  if (Players* p = ForCurrentEngine()) {
    Remove(p->animators, animator);
    p->animators.emplace_back(animator);
  }
}

void RemoveAnimator(Animator* animator) {
  for (auto& slot : Slots())
    if (auto p = slot.players.lock()) Remove(p->animators, animator);
}

void AddPlayer(Animation* player) {
  if (Players* p = ForCurrentEngine()) {
    Remove(p->players, player);
    p->players.emplace_back(player);
  }
}

void RemovePlayer(Animation* player) {
  for (auto& slot : Slots())
    if (auto p = slot.players.lock()) Remove(p->players, player);
}

}  // namespace zr::animation_detail
