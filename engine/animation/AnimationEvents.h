#pragma once
// Which methods animation events may call (a catalogue of types, kept for
// the whole process like the component registry). An event names a function; when
// playback passes it, every component on the animated root's object that
// registered that function gets the call. The game registers its handlers at
// start-up, next to its component types:
//
//   AnimationEventMethods::Instance().Register<CannonView>("OnFrameEvent", &CannonView::OnFrameEvent);
//   AnimationEventMethods::Instance().Register<ResultPanel>("DidShow_FrameEvent",
//       [](ResultPanel& p, const AnimationEvent& e) { p.DidShow_FrameEvent(e.stringParameter); });
//
// Methods may take nothing, the event's int, float or string, or the whole
// event. An event no component answers is logged once per function name; it
// is never an error.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"

namespace zr {

class AnimationEventMethods {
 public:
  static AnimationEventMethods& Instance();

  // The general form: `call(T&, const AnimationEvent&)`, a method taking
  // the event included. T may be a
  // component type or an interface components implement. Registering the
  // same type and function again replaces the call.
  template <class T, class F>
  requires std::is_invocable_v<F&, T&, const AnimationEvent&>
  void Register(std::string function, F call) {
    Add(std::move(function), TypeLabel<T>(), &kTypeKey<T>,
        [call = std::move(call)](Component& c, const AnimationEvent& e) mutable {
          T* t = dynamic_cast<T*>(&c);
          if (!t) return false;
          std::invoke(call, *t, e);
          return true;
        });
  }
  template <class T>
  void Register(std::string function, void (T::*method)()) {
    Register<T>(std::move(function), [method](T& t, const AnimationEvent&) { (t.*method)(); });
  }
  template <class T>
  void Register(std::string function, void (T::*method)(int)) {
    Register<T>(std::move(function),
                [method](T& t, const AnimationEvent& e) { (t.*method)(e.intParameter); });
  }
  template <class T>
  void Register(std::string function, void (T::*method)(float)) {
    Register<T>(std::move(function),
                [method](T& t, const AnimationEvent& e) { (t.*method)(e.floatParameter); });
  }
  template <class T>
  void Register(std::string function, void (T::*method)(const std::string&)) {
    Register<T>(std::move(function),
                [method](T& t, const AnimationEvent& e) { (t.*method)(e.stringParameter); });
  }

  bool Has(std::string_view function) const;

  // Calls the event's function on every component of `object` registered for
  // it, in component order. Returns how many answered. `clipName` only
  // labels the log line of an unanswered event.
  int Dispatch(SceneObject& object, const AnimationEvent& event, std::string_view clipName = {});

 private:
  template <class T>
  static inline constexpr char kTypeKey = 0;
  template <class T>
  static std::string TypeLabel() {
    if constexpr (requires { T::kTypeName; })
      return std::string(T::kTypeName);
    else
      return "interface";
  }

  struct Entry {
    std::string function;
    std::string typeName;
    const void* typeKey;
    std::function<bool(Component&, const AnimationEvent&)> call;  // false: not a T
  };
  void Add(std::string function, std::string typeName, const void* typeKey,
           std::function<bool(Component&, const AnimationEvent&)> call);

  std::vector<Entry> _entries;
};

}  // namespace zr
