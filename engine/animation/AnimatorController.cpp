/*
 * Turns controller JSON into an AnimatorController and remembers the outcome of each load. Load
 * looks in the cache, fetches the text on a miss and hands it to Parse, which runs an
 * AnimatorControllerReader over the parsed tree. The reader goes through parameters, states, the
 * entry and then transitions, because the later parts name the earlier ones and those names are
 * turned into indices on the spot. The first failure ends the reading: the half-filled controller
 * is dropped and the caller gets null plus an error that says where in the JSON it happened.
 */
#include "engine/animation/AnimatorController.h"

#include <cmath>
#include <map>

#include "engine/animation/detail/JsonFields.h"
#include "engine/core/Resources.h"
#include "engine/log/Log.h"
#include "engine/state/StateContext.h"

namespace zr {

using animation_detail::Child;
using animation_detail::Json;
using animation_detail::JsonErrors;

namespace {
// Compared with a transition's "from" before any state lookup, so it must never be a state's own
// name; ReadState refuses it.
constexpr std::string_view kAnyState = "AnyState";

// The key is required here, whereas RequireList lets a missing one pass. `out` is written only on
// success.
template <class E>
bool ReadEnum(const Json& object, std::string_view key, const std::string& pointer, E& out, JsonErrors& e) {
  auto it = object.find(key);
  if (it == object.end()) return e.Fail(pointer, "needs \"" + std::string(key) + "\"");
  if (!it->is_string()) return e.Fail(Child(pointer, key), "wants a name");
  const std::string name = it->get<std::string>();
  if (auto v = Enum::Parse<E>(name)) {
    out = *v;
    return true;
  }
  // The message lists every accepted name, so a typo can be corrected from the log alone.
  std::string list;
  for (auto& m : Enum::Info<E>().members) list += (list.empty() ? "" : ", ") + m.name;
  return e.Fail(Child(pointer, key), "unknown " + std::string(key) + " \"" + name + "\" (" + list + ")");
}

// A missing key passes, so callers still have to look the list up before walking it. Anything else
// that is not an array is refused up front, because the loops index elements by number.
bool RequireList(const Json& object, std::string_view key, const std::string& pointer, JsonErrors& e) {
  auto it = object.find(key);
  if (it == object.end() || it->is_array()) return true;
  return e.Fail(Child(pointer, key), "wants a list");
}

}  // namespace

// Fills the controller's private members directly as it goes, so after a failed Read the
// controller is incomplete and has to be thrown away. Holds references only: the controller and
// the error collector must outlive the reader.
class AnimatorControllerReader {
 public:
  AnimatorControllerReader(AnimatorController& c, JsonErrors& e) : _c(c), _e(e) {}

  bool Read(const Json& root) {
    if (!animation_detail::RequireObject(root, "", _e)) return false;
    if (!animation_detail::CheckKeys(root, {"parameters", "entry", "states", "transitions"}, "", _e))
      return false;
    if (!RequireList(root, "parameters", "", _e) || !RequireList(root, "states", "", _e) ||
        !RequireList(root, "transitions", "", _e))
      return false;
    if (auto it = root.find("parameters"); it != root.end())
      for (size_t i = 0; i < it->size(); ++i)
        if (!ReadParameter((*it)[i], Child("/parameters", i))) return false;
    auto states = root.find("states");
    // Covers both a missing "states" key and an empty list.
    if (states == root.end() || states->empty()) return _e.Fail("", "a controller needs at least one state");
    for (size_t i = 0; i < states->size(); ++i)
      if (!ReadState((*states)[i], Child("/states", i))) return false;
    std::string entry;
    if (!animation_detail::ReadString(root, "entry", "", entry, _e)) return false;
    // An empty entry name leaves _entry at its default. The lookup has to wait until all states
    // are in, since the entry may be any of them.
    if (!entry.empty()) {
      _c._entry = _c.FindState(entry);
      if (_c._entry < 0) return _e.Fail("/entry", "no state \"" + entry + "\"");
    }
    // One list per state, made before any transition is read: ReadTransition appends to _fromState
    // by state index and would run past the end otherwise.
    _c._fromState.assign(_c._states.size(), {});
    if (auto it = root.find("transitions"); it != root.end())
      for (size_t i = 0; i < it->size(); ++i)
        if (!ReadTransition((*it)[i], Child("/transitions", i))) return false;
    return true;
  }

 private:
  bool ReadParameter(const Json& j, const std::string& p) {
    if (!animation_detail::RequireObject(j, p, _e) ||
        !animation_detail::CheckKeys(j, {"name", "type", "default"}, p, _e))
      return false;
    AnimatorParameter param;
    if (!animation_detail::ReadString(j, "name", p, param.name, _e)) return false;
    if (param.name.empty()) return _e.Fail(p, "a parameter needs a \"name\"");
    // Lookups by name return the first match, so a second parameter of the same name could never
    // be reached.
    if (_c.FindParameter(param.name) >= 0)
      return _e.Fail(Child(p, "name"), "a second parameter \"" + param.name + "\"");
    if (!ReadEnum(j, "type", p, param.type, _e)) return false;
    // The type has to be known by now, as it decides which reader the default goes through and
    // which of the default fields is filled.
    if (j.contains("default")) {
      switch (param.type) {
        case AnimatorControllerParameterType::Float:
          if (!animation_detail::ReadFloat(j, "default", p, param.defaultFloat, _e)) return false;
          break;
        case AnimatorControllerParameterType::Int:
          if (!animation_detail::ReadInt(j, "default", p, param.defaultInt, _e)) return false;
          break;
        case AnimatorControllerParameterType::Bool:
          if (!animation_detail::ReadBool(j, "default", p, param.defaultBool, _e)) return false;
          break;
        case AnimatorControllerParameterType::Trigger:
          return _e.Fail(Child(p, "default"), "a trigger has no default (it starts unset)");
      }
    }
    // Appended only once everything has been checked. The position in the list is the index that
    // states and conditions store.
    _c._parameters.push_back(std::move(param));
    return true;
  }

  // Resolves an optional reference to a Float parameter. An empty name succeeds and leaves `out`
  // as it was, meaning no parameter is attached.
  bool FloatParameter(const Json& j, std::string_view key, const std::string& p, int& out) {
    std::string name;
    if (!animation_detail::ReadString(j, key, p, name, _e)) return false;
    if (name.empty()) return true;
    out = _c.FindParameter(name);
    if (out < 0) return _e.Fail(Child(p, key), "no parameter \"" + name + "\"");
    if (_c._parameters[static_cast<size_t>(out)].type != AnimatorControllerParameterType::Float)
      return _e.Fail(Child(p, key), "\"" + name + "\" is not a Float parameter");
    return true;
  }

  bool ReadState(const Json& j, const std::string& p) {
    if (!animation_detail::RequireObject(j, p, _e) ||
        !animation_detail::CheckKeys(j,
                                     {"name", "clip", "speed", "speedParameter", "cycleOffset",
                                      "cycleOffsetParameter", "loop", "behaviours"},
                                     p, _e))
      return false;
    AnimatorState s;
    if (!animation_detail::ReadString(j, "name", p, s.name, _e)) return false;
    if (s.name.empty()) return _e.Fail(p, "a state needs a \"name\"");
    if (s.name == kAnyState)
      return _e.Fail(Child(p, "name"), "\"AnyState\" is reserved for any-state transitions");
    if (_c.FindState(s.name) >= 0) return _e.Fail(Child(p, "name"), "a second state \"" + s.name + "\"");
    bool loop = false;
    if (!animation_detail::ReadString(j, "clip", p, s.clip, _e) ||
        !animation_detail::ReadFloat(j, "speed", p, s.speed, _e) ||
        !animation_detail::ReadFloat(j, "cycleOffset", p, s.cycleOffset, _e) ||
        !FloatParameter(j, "speedParameter", p, s.speedParameter) ||
        !FloatParameter(j, "cycleOffsetParameter", p, s.cycleOffsetParameter) ||
        !animation_detail::ReadBool(j, "loop", p, loop, _e) || !RequireList(j, "behaviours", p, _e))
      return false;
    // Copied only when the key is present, so a state that says nothing about looping keeps the
    // default of s.loop and is not turned into an explicit false.
    if (j.contains("loop")) s.loop = loop;
    if (auto it = j.find("behaviours"); it != j.end()) {
      for (size_t i = 0; i < it->size(); ++i) {
        const Json& b = (*it)[i];
        if (!b.is_string() || b.get<std::string>().empty())
          return _e.Fail(Child(Child(p, "behaviours"), i), "wants a behaviour name");
        // Only the form of the name is checked here; a name that matches no behaviour still
        // passes.
        s.behaviours.push_back(b.get<std::string>());
      }
    }
    _c._states.push_back(std::move(s));
    return true;
  }

  bool ReadCondition(const Json& j, const std::string& p, AnimatorCondition& c) {
    if (!animation_detail::RequireObject(j, p, _e) ||
        !animation_detail::CheckKeys(j, {"parameter", "mode", "threshold"}, p, _e))
      return false;
    std::string name;
    if (!animation_detail::ReadString(j, "parameter", p, name, _e)) return false;
    // A missing or empty name fails here too, because ReadParameter admits no parameter with an
    // empty name.
    c.parameter = _c.FindParameter(name);
    if (c.parameter < 0) return _e.Fail(Child(p, "parameter"), "no parameter \"" + name + "\"");
    if (!ReadEnum(j, "mode", p, c.mode, _e)) return false;
    const auto type = _c._parameters[static_cast<size_t>(c.parameter)].type;
    using T = AnimatorControllerParameterType;
    using M = AnimatorConditionMode;
    // Which modes suit which types: a trigger can only be tested with If, and a Float only with
    // Greater or Less, not for equality. Greater on a Bool, for example, is refused.
    bool fits = false;
    switch (c.mode) {
      case M::If:
        fits = type == T::Bool || type == T::Trigger;
        break;
      case M::IfNot:
        fits = type == T::Bool;
        break;
      case M::Greater:
      case M::Less:
        fits = type == T::Float || type == T::Int;
        break;
      case M::Equals:
      case M::NotEqual:
        fits = type == T::Int;
        break;
    }
    if (!fits)
      return _e.Fail(Child(p, "mode"), Enum::Name(c.mode) + " does not apply to the " + Enum::Name(type) +
                                           " parameter \"" + name + "\"");
    // The comparison catches both mistakes at once: a numeric mode without a threshold, and If or
    // IfNot with one.
    const bool wantsThreshold = c.mode != M::If && c.mode != M::IfNot;
    if (wantsThreshold != j.contains("threshold"))
      return _e.Fail(p, wantsThreshold ? Enum::Name(c.mode) + " needs a \"threshold\""
                                       : Enum::Name(c.mode) + " takes no \"threshold\"");
    if (!animation_detail::ReadFloat(j, "threshold", p, c.threshold, _e)) return false;
    // With an Int parameter 2.5 is refused, since its floor is 2, while 3.0 passes.
    if (type == T::Int && wantsThreshold && c.threshold != std::floor(c.threshold))
      return _e.Fail(Child(p, "threshold"), "an Int parameter's threshold is a whole number");
    return true;
  }

  bool ReadTransition(const Json& j, const std::string& p) {
    if (!animation_detail::RequireObject(j, p, _e) ||
        !animation_detail::CheckKeys(
            j, {"from", "to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"}, p,
            _e) ||
        !RequireList(j, "conditions", p, _e))
      return false;
    AnimatorTransition t;
    std::string from, to;
    if (!animation_detail::ReadString(j, "from", p, from, _e) ||
        !animation_detail::ReadString(j, "to", p, to, _e))
      return false;
    if (from.empty()) return _e.Fail(p, "a transition needs \"from\" (a state or \"AnyState\")");
    // For "AnyState" t.from keeps its default, and a negative value there files the transition
    // under _fromAny further down.
    if (from != kAnyState) {
      t.from = _c.FindState(from);
      if (t.from < 0) return _e.Fail(Child(p, "from"), "no state \"" + from + "\"");
    }
    t.to = _c.FindState(to);
    if (t.to < 0) return _e.Fail(Child(p, "to"), to.empty() ? "needs a state" : "no state \"" + to + "\"");
    if (auto it = j.find("conditions"); it != j.end()) {
      for (size_t i = 0; i < it->size(); ++i) {
        AnimatorCondition c;
        if (!ReadCondition((*it)[i], Child(Child(p, "conditions"), i), c)) return false;
        t.conditions.push_back(c);
      }
    }
    // Presence counts, not the value: "exitTime": 0 is still an exit time, and is enough for a
    // transition without conditions.
    t.hasExitTime = j.contains("exitTime");
    if (!animation_detail::ReadFloat(j, "exitTime", p, t.exitTime, _e) ||
        !animation_detail::ReadFloat(j, "duration", p, t.duration, _e) ||
        !animation_detail::ReadFloat(j, "offset", p, t.offset, _e) ||
        !animation_detail::ReadBool(j, "canTransitionToSelf", p, t.canTransitionToSelf, _e))
      return false;
    if (t.exitTime < 0) return _e.Fail(Child(p, "exitTime"), "the exit time is negative");
    if (t.duration < 0) return _e.Fail(Child(p, "duration"), "the duration is negative");
    if (t.offset < 0) return _e.Fail(Child(p, "offset"), "the offset is negative");
    // Refused for an ordinary source state whatever its value, even false.
    if (t.from >= 0 && j.contains("canTransitionToSelf"))
      return _e.Fail(Child(p, "canTransitionToSelf"), "only transitions from \"AnyState\" take this");
    if (!t.hasExitTime && t.conditions.empty())
      return _e.Fail(p, "a transition needs conditions or an exit time (else it fires every frame)");
    // Taken before the push_back below, so it is the position the transition is about to get. The
    // per-state and any-state lists hold these indices in file order.
    const int index = static_cast<int>(_c._transitions.size());
    if (t.from < 0)
      _c._fromAny.push_back(index);
    else
      _c._fromState[static_cast<size_t>(t.from)].push_back(index);
    _c._transitions.push_back(std::move(t));
    return true;
  }

  AnimatorController& _c;
  JsonErrors& _e;
};

namespace {
// A failed load is kept as well, with a null controller and the error that explains it.
struct CachedController {
  ControllerPtr controller;
  TemplateError error;
};
// Controllers read in this run, by resources folder and path.
struct ControllerCache {
  std::map<std::string, CachedController, std::less<>> controllers;
};
// The map belongs to the current StateContext, so another context starts with a cache of its own.
std::map<std::string, CachedController, std::less<>>& Cache() {
  return StateContext::Current().Get<ControllerCache>().controllers;
}
}  // namespace

// `file` is only a label for errors and for the controller; nothing is read from disk here.
// `error` may be null and is written only on failure.
ControllerPtr AnimatorController::Parse(std::string_view jsonText, const std::string& file,
                                        TemplateError* error) {
  JsonErrors e(file);
  Json root;
  std::string why;
  if (!ParseJsonText(jsonText, root, why)) {
    e.Fail("", "invalid JSON: " + why);
  } else {
    auto c = std::make_shared<AnimatorController>();
    c->_file = file;
    AnimatorControllerReader reader(*c, e);
    if (reader.Read(root)) return c;
  }
  if (error) *error = e.error();
  return nullptr;
}

ControllerPtr AnimatorController::Load(std::string_view path, TemplateError* error) {
  // The root is part of the key, so the same path under another resources folder is loaded
  // separately. The line break keeps the two parts apart: without it, "a" + "bc" and "ab" + "c"
  // would give the same key.
  const std::string key = Resources::Root() + "\n" + std::string(path);
  auto& cache = Cache();
  // A path that failed before returns null again with the stored error, without another read or
  // log line. A file corrected in the meantime is therefore picked up only after ClearCache.
  if (auto it = cache.find(key); it != cache.end()) {
    if (error && !it->second.controller) *error = it->second.error;
    return it->second.controller;
  }
  CachedController entry;
  const std::string display = Resources::DisplayName(path);
  if (!Resources::IsSafePath(path)) {
    entry.error = TemplateError{std::string(path), "", "not a safe resource path", ""};
  } else if (auto text = Resources::LoadText(path)) {
    entry.controller = Parse(*text, display, &entry.error);
  } else {
    entry.error = TemplateError{display, "", "no such animator controller", ""};
  }
  if (!entry.controller) Log::Error("Animator controller refused: " + entry.error.ToString());
  if (error && !entry.controller) *error = entry.error;
  // Copied out first, because the entry is moved into the cache on the next line.
  ControllerPtr out = entry.controller;
  cache.emplace(key, std::move(entry));
  return out;
}

// Empties the current context's cache only. Controllers still held through a ControllerPtr live
// on, and the next Load of their path builds a new object.
void AnimatorController::ClearCache() { Cache().clear(); }

// Exact match, -1 when there is none. While a file is being read it sees just the states added so
// far, which is how ReadState notices duplicates.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < _states.size(); ++i)
    if (_states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < _parameters.size(); ++i)
    if (_parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// Any index without a list, -1 included, gives the shared empty one; it is static so that the
// returned reference stays valid. Any-state transitions are not part of the result.
const std::vector<int>& AnimatorController::TransitionsFrom(int state) const {
  static const std::vector<int> kNone;
  if (state < 0 || static_cast<size_t>(state) >= _fromState.size()) return kNone;
  return _fromState[static_cast<size_t>(state)];
}

}  // namespace zr
