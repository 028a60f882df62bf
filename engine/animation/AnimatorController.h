#pragma once
// An animator's state machine as data: parameters, states, transitions and
// the entry state, loaded from JSON under resources/ ("Animators/Rider") and
// shared by every animator that names it. The format is in this folder's
// README; in short:
//
//   { "parameters": [ { "name": "Glad", "type": "Trigger" },
//                     { "name": "CycleOffset", "type": "Float" } ],
//     "entry": "Idle",
//     "states": [ { "name": "Idle", "clip": "Models/Rider#Idle", "loop": true,
//                   "cycleOffsetParameter": "CycleOffset", "behaviours": ["CycleSetter"] },
//                 { "name": "Glad", "clip": "Models/Rider#Glad" } ],
//     "transitions": [ { "from": "AnyState", "to": "Glad", "duration": 0.2,
//                        "conditions": [ { "parameter": "Glad", "mode": "If" } ] } ] }
//
// Every name is checked when the file loads: unknown states and parameters,
// conditions that do not fit their parameter's type and transitions that
// could never wait refuse the file with one message naming the file and the
// place in it. Clips are looked up when an animator binds (ClipLibrary).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Template.h"

namespace zr {

ZR_ENUM(AnimatorControllerParameterType, int, Float, Int, Bool, Trigger)
ZR_ENUM(AnimatorConditionMode, int, If, IfNot, Greater, Less, Equals, NotEqual)

struct AnimatorParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorCondition {
  int parameter = 0;  // index into parameters
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

struct AnimatorState {
  std::string name;
  std::string clip;  // ClipLibrary name; empty: a state that holds the defaults
  float speed = 1;
  int speedParameter = -1;              // a float parameter multiplying speed
  float cycleOffset = 0;                // normalised start offset of the clip
  int cycleOffsetParameter = -1;        // a float parameter used instead of cycleOffset
  std::optional<bool> loop;             // unset: the clip's own loop flag
  std::vector<std::string> behaviours;  // StateMachineBehaviour names
};

struct AnimatorTransition {
  int from = -1;  // state index; -1 for any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;               // normalised time of the source state
  float duration = 0;               // seconds of cross-fade
  float offset = 0;                 // normalised start time of the destination
  bool canTransitionToSelf = true;  // any-state transitions only
};

class AnimatorController {
 public:
  // Parses controller JSON; `file` names it in messages. Null, with the
  // reason in *error, when refused.
  static std::shared_ptr<const AnimatorController> Parse(std::string_view jsonText, const std::string& file,
                                                         TemplateError* error = nullptr);
  // The controller at resources/<path>.json, parsed once and shared. Null
  // (logged, reason in *error) when missing or refused.
  static std::shared_ptr<const AnimatorController> Load(std::string_view path,
                                                        TemplateError* error = nullptr);
  static void ClearCache();

  const std::string& file() const { return _file; }
  const std::vector<AnimatorParameter>& parameters() const { return _parameters; }
  const std::vector<AnimatorState>& states() const { return _states; }
  const std::vector<AnimatorTransition>& transitions() const { return _transitions; }
  int entryState() const { return _entry; }

  // Indices, -1 when absent.
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;
  // Transitions out of a state, and those from any state, in file order.
  const std::vector<int>& TransitionsFrom(int state) const;
  const std::vector<int>& AnyStateTransitions() const { return _fromAny; }

 private:
  friend class AnimatorControllerReader;
  std::string _file;
  std::vector<AnimatorParameter> _parameters;
  std::vector<AnimatorState> _states;
  std::vector<AnimatorTransition> _transitions;
  std::vector<std::vector<int>> _fromState;
  std::vector<int> _fromAny;
  int _entry = 0;
};

using ControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace zr
