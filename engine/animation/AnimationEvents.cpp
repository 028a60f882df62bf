/*
 * Keeps a flat list of function name, type key and callable, and answers an event by trying the
 * entries of that name on each component of an object. The callable itself tells whether a
 * component is of its type. Names nobody answered are remembered in the current StateContext, not
 * in the process-wide list.
 */
#include "engine/animation/AnimationEvents.h"

#include <set>

#include "engine/log/Log.h"
#include "engine/state/StateContext.h"

namespace zr {
namespace {
// Functions already reported as unanswered in this run.
struct UnansweredEvents {
  std::set<std::string, std::less<>> functions;
};
}  // namespace

AnimationEventMethods& AnimationEventMethods::Instance() {
  static AnimationEventMethods instance;
  return instance;
}

void AnimationEventMethods::Add(std::string function, std::string typeName, const void* typeKey,
                                std::function<bool(Component&, const AnimationEvent&)> call) {
  // Name and type key must both match, so two types may answer one function name.
  for (Entry& e : _entries)
    if (e.typeKey == typeKey && e.function == function) {
      e.call = std::move(call);
      return;
    }
  _entries.push_back({std::move(function), std::move(typeName), typeKey, std::move(call)});
}

bool AnimationEventMethods::Has(std::string_view function) const {
  for (const Entry& e : _entries)
    if (e.function == function) return true;
  return false;
}

int AnimationEventMethods::Dispatch(SceneObject& object, const AnimationEvent& event,
                                    std::string_view clipName) {
  // A handler may add or destroy components: walk a snapshot, by reference.
  std::vector<Ref<Component>> components;
  components.reserve(object.components().size());
  for (auto& c : object.components()) components.emplace_back(c.get());

  int answered = 0;
  for (auto& ref : components) {
    // Walked by index because a handler that registers a method may make the vector reallocate.
    for (size_t i = 0; i < _entries.size(); ++i) {
      // Fetched anew for each entry, since the previous handler may have destroyed this component.
      Component* c = ref.get();
      if (!c || c->isDestroying()) break;
      if (_entries[i].function != event.function) continue;
      // Copied: the handler may register more methods.
      auto call = _entries[i].call;
      if (call(*c, event)) ++answered;
    }
  }
  if (answered == 0 &&
      StateContext::Current().Get<UnansweredEvents>().functions.insert(event.function).second) {
    // Reached only when the insert above was the first for this name.
    std::string where = clipName.empty() ? std::string() : " of clip \"" + std::string(clipName) + "\"";
    Log::Warning("Animation event \"" + event.function + "\"" + where + " on \"" + object.name() +
                 "\": no component there registered this function (further ones are not logged)");
  }
  return answered;
}

}  // namespace zr
