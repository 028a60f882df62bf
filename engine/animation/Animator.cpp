/*
 * Plays a controller's states on one object. It holds a current state and, during a cross-fade, a
 * next one; each Evaluate moves their times, gathers events, ends or starts a transition and
 * writes the blended pose, and only then calls event handlers, state behaviours and the IK pass.
 * Binding is lazy and has to come before a state is made, because the controller's states,
 * _stateBindings and _behaviours share one index. Parameters likewise run parallel to the
 * controller's list and feed conditions, speeds and cycle offsets. Outside code runs in the last
 * phases, so they check again that the animator is alive and enabled.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationEvents.h"
#include "engine/animation/ClipLibrary.h"
#include "engine/animation/HumanoidIK.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/animation/detail/AnimationSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

namespace zr {
namespace {

using PT = AnimatorControllerParameterType;

// An empty state still passes time, so exit times on it work.
constexpr float kEmptyStateLength = 1.f;

// The three joints of an arm or leg, from the body outwards. In the table below the legs are rows
// 0 and 1 and the arms rows 2 and 3; BindBones relies on that when it picks a default bend
// direction.
struct Limb {
  HumanBodyBones upper, lower, end;
};
// Indexed by AvatarIKGoal (and AvatarIKHint, which follows the same order).
constexpr Limb kLimbs[4] = {
    {HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot},
    {HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot},
    {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand},
    {HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand},
};

// Forces any enum value into 0 to 3, so the goal and hint arrays can be indexed without a check. A
// stray 7 becomes 3, and so does a negative value, which turns huge in the cast.
size_t Index(AvatarIKGoal g) { return std::clamp(static_cast<size_t>(g), size_t{0}, size_t{3}); }
size_t Index(AvatarIKHint h) { return std::clamp(static_cast<size_t>(h), size_t{0}, size_t{3}); }
// Infinities and NaN become 0, which switches the weight off; std::clamp alone would let a NaN
// through.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::Fields(FieldVisitor& f) {
  f("controller", _controllerPath);
  f("updateMode", _updateMode);
  f("speed", _speed);
  f("keepAnimatorStateOnDisable", _keepStateOnDisable);
  f("humanoid", _humanoid, &Animator::SetHumanoid, this);  // a change rebinds the bones
  f("humanBones", _humanBones);
}

// Compares the whole message text, so the same complaint about another name is still logged.
// Lookups may run every frame, and without this each would log every time.
void Animator::WarnOnce(const std::string& message) const {
  if (std::find(_warned.begin(), _warned.end(), message) != _warned.end()) return;
  _warned.push_back(message);
  Log::Warning("Animator on \"" + sceneObject().name() + "\": " + message);
}

void Animator::Awake() {
  if (!std::isfinite(_speed)) _speed = 1;
  // A controller given through SetController before this point has set the flag already, so the
  // path does not replace it.
  if (!_controllerLoaded && !_controllerPath.empty()) {
    _controllerLoaded = true;
    _controller = AnimatorController::Load(_controllerPath.path);  // a refusal is logged there
    ResetParameters();
    _bound = false;  // a component woken earlier may have asked for a bone already
  }
}

void Animator::OnEnable() { animation_detail::AddAnimator(this); }

void Animator::OnDisable() {
  animation_detail::RemoveAnimator(this);
  // Without the keep flag, the next Evaluate after enabling begins at the entry state with default
  // parameters. With it, times, a running fade and parameter values stay as they were.
  if (!_keepStateOnDisable) {
    _started = false;
    _current = {};
    _next = {};
    ResetParameters();
  }
}

void Animator::OnDestroy() { animation_detail::RemoveAnimator(this); }

// Everything derived from the old controller is dropped, since state and parameter indexes mean
// nothing in the new one. Binding itself waits for the next EnsureBound.
void Animator::SetController(ControllerPtr controller) {
  _controller = std::move(controller);
  _controllerLoaded = true;
  _bound = false;
  _started = false;
  _current = {};
  _next = {};
  ResetParameters();
}

// Builds one value per controller parameter in the same order, so an index from FindParameter fits
// both lists. Triggers start unset, because only a Bool takes its default flag.
void Animator::ResetParameters() {
  _parameters.clear();
  if (!_controller) return;
  for (const AnimatorParameter& p : _controller->parameters())
    _parameters.push_back({p.defaultFloat, p.defaultInt, p.type == PT::Bool && p.defaultBool});
}

// ------------------------------------------------------------ parameters

int Animator::ParameterIndex(std::string_view name, AnimatorControllerParameterType type) const {
  if (!_controller) {
    WarnOnce("no controller to take parameter \"" + std::string(name) + "\"");
    return -1;
  }
  const int i = _controller->FindParameter(name);
  if (i < 0) {
    WarnOnce("no parameter \"" + std::string(name) + "\" in " + _controller->file());
    return -1;
  }
  if (_controller->parameters()[static_cast<size_t>(i)].type != type) {
    WarnOnce("parameter \"" + std::string(name) + "\" is not a " + Enum::Name(type));
    return -1;
  }
  // The controller's list was checked above; this checks the animator's own value list, which
  // callers index without a further test. On -1 setters do nothing and getters give 0 or false.
  return static_cast<size_t>(i) < _parameters.size() ? i : -1;
}

void Animator::SetTrigger(std::string_view name) {
  if (int i = ParameterIndex(name, PT::Trigger); i >= 0) _parameters[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = ParameterIndex(name, PT::Trigger); i >= 0) _parameters[static_cast<size_t>(i)].b = false;
}
// A value that is not finite is ignored and the earlier one stays, which keeps NaN out of
// conditions and state speeds.
void Animator::SetFloat(std::string_view name, float value) {
  if (int i = ParameterIndex(name, PT::Float); i >= 0 && std::isfinite(value))
    _parameters[static_cast<size_t>(i)].f = value;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int i = ParameterIndex(name, PT::Bool); i >= 0) _parameters[static_cast<size_t>(i)].b = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = ParameterIndex(name, PT::Int); i >= 0) _parameters[static_cast<size_t>(i)].i = value;
}
float Animator::GetFloat(std::string_view name) const {
  const int i = ParameterIndex(name, PT::Float);
  return i >= 0 ? _parameters[static_cast<size_t>(i)].f : 0.f;
}
bool Animator::GetBool(std::string_view name) const {
  const int i = ParameterIndex(name, PT::Bool);
  return i >= 0 && _parameters[static_cast<size_t>(i)].b;
}
int Animator::GetInteger(std::string_view name) const {
  const int i = ParameterIndex(name, PT::Int);
  return i >= 0 ? _parameters[static_cast<size_t>(i)].i : 0;
}
bool Animator::GetTrigger(std::string_view name) const {
  const int i = ParameterIndex(name, PT::Trigger);
  return i >= 0 && _parameters[static_cast<size_t>(i)].b;
}

// ------------------------------------------------------------ binding

void Animator::EnsureBound() {
  if (_bound) return;
  _bound = true;
  // The pose is reset before bones and clips are bound, since both add their bindings to it.
  _pose.Reset(&sceneObject(), "Animator on \"" + sceneObject().name() + "\"");
  _stateBindings.clear();
  _behaviours.clear();
  BindBones();
  if (!_controller) return;
  for (const AnimatorState& s : _controller->states()) {
    ClipBinding binding;
    if (!s.clip.empty()) {
      std::string why;
      ClipPtr clip = ClipLibrary::Find(s.clip, &why);
      if (clip)
        binding = _pose.Bind(clip);
      else
        WarnOnce("state \"" + s.name + "\": " + why);
    }
    // Pushed even when the state has no clip or the clip was not found, so that position i here
    // always belongs to state i. The behaviour list below follows the same rule.
    _stateBindings.push_back(std::move(binding));
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
    for (const std::string& name : s.behaviours) {
      if (auto b = StateMachineBehaviours::Instance().Create(name))
        behaviours.push_back(std::move(b));
      else
        WarnOnce("state \"" + s.name + "\": no state behaviour registered as \"" + name + "\"");
    }
    _behaviours.push_back(std::move(behaviours));
  }
}

// Explicit paths are resolved first; the search by name then fills only the bones still empty, so
// a mapping wins over an object that happens to carry the bone's name. After that the directions
// the IK pass needs are measured from the pose the object has at this moment.
void Animator::BindBones() {
  for (auto& b : _bones) b = {};
  Transform& root = transform();
  for (const HumanBoneMapping& m : _humanBones) {
    const size_t i = static_cast<size_t>(m.bone);
    if (i >= _bones.size() || m.path.empty()) continue;
    if (Transform* t = root.Find(m.path))
      _bones[i] = Ref<Transform>(&t->sceneObject(), t);
    else
      WarnOnce("bone " + Enum::Name(m.bone) + ": no object at path \"" + m.path + "\"");
  }
  if (_humanoid) {
    for (size_t i = 0; i < _bones.size(); ++i) {
      if (_bones[i]) continue;
      const std::string name = Enum::Name(static_cast<HumanBodyBones>(i));
      Transform* found = nullptr;
      sceneObject().VisitHierarchy(true, [&](const SceneObject& o) {
        if (o.name() != name) return true;
        found = &const_cast<SceneObject&>(o).transform();
        return false;
      });
      if (found) _bones[i] = Ref<Transform>(&found->sceneObject(), found);
    }
  }
  // The IK pass turns the limb and look-at bones: their rotations are part of
  // the pose, so each frame starts again from the animated one.
  for (auto& b : _bones)
    if (Transform* t = b.get()) _pose.SlotFor(t->sceneObject(), PoseSlotKind::Rotation);

  // The root's forward direction expressed in the head's own space, so the look-at solver knows
  // which way the face points however the head bone's axes lie.
  if (Transform* head = _bones[static_cast<size_t>(HumanBodyBones::Head)].get())
    _headFacing = (Quaternion::Inverse(head->rotation()) * root.forward()).normalized();
  for (size_t g = 0; g < 4; ++g) {
    Transform* upper = _bones[static_cast<size_t>(kLimbs[g].upper)].get();
    Transform* lower = _bones[static_cast<size_t>(kLimbs[g].lower)].get();
    Transform* end = _bones[static_cast<size_t>(kLimbs[g].end)].get();
    // Knees bend forward, elbows back, unless the bound pose already bends them.
    Vector3 bend = g < 2 ? Vector3::forward : Vector3::back;
    if (upper && lower && end) {
      const Vector3 reach = (end->position() - upper->position()).normalized();
      Vector3 mid = lower->position() - upper->position();
      // Taking away the part along the line from upper to end leaves how far the middle joint
      // sticks out. With a reach of (0, -1, 0) and the knee at (0, -0.5, 0.1) from the hip, (0, 0,
      // 0.1) remains and gives the bend direction. A straight limb leaves almost nothing, and the
      // default stays.
      mid = mid - reach * Vector3::Dot(mid, reach);
      if (mid.magnitude() > 1e-4f) bend = root.InverseTransformDirection(mid.normalized());
    }
    _bendDirections[g] = bend;
  }
  _values = _pose.defaults();
}

// Forces a new bind and a new start at the entry state on the next Evaluate. Parameter values are
// kept, unlike in SetController.
void Animator::Rebind() {
  _bound = false;
  _started = false;
  _current = {};
  _next = {};
}

// Also true before binding, when the bone table is still empty but the settings already ask for
// bones.
bool Animator::isHuman() const {
  for (auto& b : _bones)
    if (b) return true;
  return _humanoid || !_humanBones.empty();
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
  // Binds on demand, so a bone can be asked for before the first Evaluate. The cast is needed
  // because binding fills members of this const object.
  const_cast<Animator*>(this)->EnsureBound();
  const size_t i = static_cast<size_t>(bone);
  return i < _bones.size() ? _bones[i].get() : nullptr;
}

// The old mapping is removed first, so a bone has at most one afterwards. An empty path only
// removes it, leaving the bone to the name search if that is on.
void Animator::SetBonePath(HumanBodyBones bone, std::string path) {
  std::erase_if(_humanBones, [bone](const HumanBoneMapping& m) { return m.bone == bone; });
  if (!path.empty()) _humanBones.push_back({bone, std::move(path)});
  _bound = false;
}

// ------------------------------------------------------------ states

float Animator::StateLength(const StatePlay& play) const {
  const ClipPtr& clip = play.binding.clip;
  return clip && clip->length > 1e-6f ? clip->length : kEmptyStateLength;
}

float Animator::StateSpeed(int state) const {
  if (!_controller || state < 0) return 1.f;
  const AnimatorState& s = _controller->states()[static_cast<size_t>(state)];
  float speed = s.speed;
  // The parameter scales the state's speed rather than replacing it: speed 2 with a parameter of
  // 1.5 gives 3, and a parameter at 0 holds the state still.
  if (s.speedParameter >= 0 && static_cast<size_t>(s.speedParameter) < _parameters.size())
    speed *= _parameters[static_cast<size_t>(s.speedParameter)].f;
  return speed;
}

bool Animator::StateLoops(const StatePlay& play) const {
  if (!_controller || play.state < 0) return false;
  const AnimatorState& s = _controller->states()[static_cast<size_t>(play.state)];
  // A loop setting on the state overrides the clip's own, in either direction.
  if (s.loop) return *s.loop;
  const ClipPtr& clip = play.binding.clip;
  return clip && clip->loop;
}

float Animator::CycleOffset(int state) const {
  if (!_controller || state < 0) return 0.f;
  const AnimatorState& s = _controller->states()[static_cast<size_t>(state)];
  // Unlike the speed parameter, this one replaces the fixed offset. The result is a fraction of
  // the clip, not seconds.
  if (s.cycleOffsetParameter >= 0 && static_cast<size_t>(s.cycleOffsetParameter) < _parameters.size())
    return _parameters[static_cast<size_t>(s.cycleOffsetParameter)].f;
  return s.cycleOffset;
}

AnimatorStateInfo Animator::Info(const StatePlay& play) const {
  AnimatorStateInfo info;
  if (!_controller || play.state < 0) return info;
  info.stateIndex = play.state;
  info.name = _controller->states()[static_cast<size_t>(play.state)].name;
  info.length = StateLength(play);
  // Not wrapped, so the whole part counts finished loops: 1.0 s into a 0.4 s clip gives 2.5,
  // halfway through the third pass.
  info.normalizedTime = static_cast<float>(play.time / info.length);
  info.speed = StateSpeed(play.state);
  info.loop = StateLoops(play);
  return info;
}

Animator::StatePlay Animator::MakePlay(int state, float normalizedTime) {
  StatePlay play;
  play.state = state;
  if (state >= 0 && static_cast<size_t>(state) < _stateBindings.size())
    play.binding = _stateBindings[static_cast<size_t>(state)];
  // The start is given as a fraction of the state's length, so 0.5 in a 0.4 s clip starts at 0.2
  // s. Both times are set equal, so the span passed so far is empty. The binding has to be in
  // place first, because StateLength reads the clip from it.
  play.time = play.previousTime = static_cast<double>(normalizedTime) * StateLength(play);
  return play;
}

void Animator::EnterState(const StatePlay& play) {
  // Covers an empty play record as well as behaviours that have not been bound, so callers need
  // not test for either.
  if (play.state < 0 || static_cast<size_t>(play.state) >= _behaviours.size()) return;
  const AnimatorStateInfo info = Info(play);
  for (auto& b : _behaviours[static_cast<size_t>(play.state)]) b->OnStateEnter(*this, info, 0);
}

void Animator::ExitState(const StatePlay& play) {
  if (play.state < 0 || static_cast<size_t>(play.state) >= _behaviours.size()) return;
  const AnimatorStateInfo info = Info(play);
  for (auto& b : _behaviours[static_cast<size_t>(play.state)]) b->OnStateExit(*this, info, 0);
}

// Expects EnsureBound to have run, as MakePlay and EnterState read the lists it fills. Marked
// started even without a controller, so later frames do not come back here.
void Animator::StartAtEntry() {
  _started = true;
  _next = {};
  _fadeElapsed = _fadeDuration = 0;
  if (!_controller) {
    _current = {};
    return;
  }
  _current = MakePlay(_controller->entryState(), 0.f);
  EnterState(_current);
}

void Animator::Play(std::string_view state, float normalizedTime) {
  if (!_controller) {
    WarnOnce("no controller to play \"" + std::string(state) + "\"");
    return;
  }
  const int index = _controller->FindState(state);
  if (index < 0) {
    WarnOnce("no state \"" + std::string(state) + "\" in " + _controller->file());
    return;
  }
  EnsureBound();
  if (!_started) {
    _started = true;
  } else {
    // During a cross-fade both states have been entered, so both are exited. On the very first
    // Play nothing has been entered and no exit call is made.
    if (_next.state >= 0) ExitState(_next);
    ExitState(_current);
  }
  _next = {};
  _fadeElapsed = _fadeDuration = 0;
  _current = MakePlay(index, std::isfinite(normalizedTime) ? normalizedTime : 0.f);
  EnterState(_current);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const { return Info(_current); }
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int) const { return Info(_next); }
bool Animator::IsInTransition(int) const { return _next.state >= 0; }
float Animator::transitionWeight() const {
  if (_next.state < 0) return 0.f;
  // 0.1 s into a 0.4 s fade gives 0.25, the share of the next state in the blend. A fade of no
  // length counts as complete and avoids the division.
  return _fadeDuration > 0 ? std::clamp(_fadeElapsed / _fadeDuration, 0.f, 1.f) : 1.f;
}

// ------------------------------------------------------------ transitions

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  using M = AnimatorConditionMode;
  for (const AnimatorCondition& c : t.conditions) {
    // An index outside the value list fails the whole transition. StartTransition depends on this
    // when it indexes the same parameters unchecked. A transition without conditions passes the
    // loop and holds.
    if (c.parameter < 0 || static_cast<size_t>(c.parameter) >= _parameters.size()) return false;
    const ParameterValue& v = _parameters[static_cast<size_t>(c.parameter)];
    const PT type = _controller->parameters()[static_cast<size_t>(c.parameter)].type;
    const float number = type == PT::Int ? static_cast<float>(v.i) : v.f;
    bool holds = false;
    switch (c.mode) {
      case M::If:
        holds = v.b;
        break;
      case M::IfNot:
        holds = !v.b;
        break;
      case M::Greater:
        holds = number > c.threshold;
        break;
      case M::Less:
        holds = number < c.threshold;
        break;
      case M::Equals:
        holds = v.i == static_cast<int>(c.threshold);
        break;
      case M::NotEqual:
        holds = v.i != static_cast<int>(c.threshold);
        break;
    }
    if (!holds) return false;
  }
  return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t) const {
  if (!t.hasExitTime) return true;
  const double length = StateLength(_current);
  const double now = _current.time / length;
  // Here the total time counts, without regard to loops, so an exit time of 2.5 on a looping state
  // means two and a half passes.
  if (!StateLoops(_current) || t.exitTime >= 1.f) return now >= t.exitTime;
  // A looping state passes an exit time below 1 once per loop.
  const double before = _current.previousTime / length;
  // The first exit point strictly after the previous time. With exit time 0.75 and a step from 2.7
  // to 2.8 it is floor(1.95) + 1 + 0.75 = 2.75, which was passed. A step starting at exactly 2.75
  // looks for 3.75, so one crossing is not counted twice.
  const double crossing = std::floor(before - t.exitTime) + 1 + t.exitTime;
  return before < crossing && crossing <= now;
}

bool Animator::TryTransitions() {
  // No transition is looked for while a fade runs, so a fade cannot be interrupted by another
  // transition; only Play cuts it short.
  if (!_controller || _current.state < 0 || _next.state >= 0) return false;
  auto consider = [&](int index) {
    const AnimatorTransition& t = _controller->transitions()[static_cast<size_t>(index)];
    // Without this an any-state transition whose conditions stay true would restart its own target
    // again and again.
    if (t.from < 0 && !t.canTransitionToSelf && t.to == _current.state) return false;
    if (!ConditionsHold(t) || !ExitTimeReached(t)) return false;
    StartTransition(t);
    return true;
  };
  // Any-state transitions go before the state's own, and the first that fits wins, so the order in
  // the controller's lists is the priority.
  for (int i : _controller->AnyStateTransitions())
    if (consider(i)) return true;
  for (int i : _controller->TransitionsFrom(_current.state))
    if (consider(i)) return true;
  return false;
}

void Animator::StartTransition(const AnimatorTransition& t) {
  // The triggers this transition tested are used up.
  for (const AnimatorCondition& c : t.conditions)
    if (_controller->parameters()[static_cast<size_t>(c.parameter)].type == PT::Trigger)
      _parameters[static_cast<size_t>(c.parameter)].b = false;
  StatePlay next = MakePlay(t.to, t.offset);
  // With no duration the old state exits before the new one enters. With a fade the new state
  // enters now and the old one exits only when Evaluate ends the fade, so their lifetimes overlap.
  if (t.duration <= 0.f) {
    ExitState(_current);
    _current = std::move(next);
    EnterState(_current);
    return;
  }
  _next = std::move(next);
  _fadeElapsed = 0;
  _fadeDuration = t.duration;
  EnterState(_next);
}

// ------------------------------------------------------------ evaluation

void Animator::Advance(StatePlay& play, float deltaTime) {
  // The time before the step is kept because events and exit times are found by what lies between
  // the two. Neither is wrapped here; looping is applied when the clip is sampled.
  play.previousTime = play.time;
  play.time += static_cast<double>(deltaTime) * StateSpeed(play.state) * _speed;
}

void Animator::CollectEvents(const StatePlay& play, std::vector<const AnimationEvent*>& out) const {
  const AnimationClip* clip = play.binding.clip.get();
  if (!clip || clip->events.empty()) return;
  // The offset shifts both ends of the span, and WritePose shifts its sampling time equally, so
  // events fire where the visible pose reaches them.
  const double offset = static_cast<double>(CycleOffset(play.state)) * clip->length;
  CollectPassedEvents(*clip, play.previousTime + offset, play.time + offset,
                      StateLoops(play) ? ClipWrap::Loop : ClipWrap::Once, play.fresh, out);
}

void Animator::WritePose() {
  // Starting from the defaults returns whatever the current clip does not animate to its bound
  // value, instead of leaving what an earlier state wrote.
  _values = _pose.defaults();
  auto sample = [&](const StatePlay& play, PoseValues& into) {
    if (!play.binding.clip) return;
    const float length = play.binding.clip->length;
    const double t = play.time + static_cast<double>(CycleOffset(play.state)) * length;
    PoseBinding::Sample(play.binding,
                        WrapClipTime(t, length, StateLoops(play) ? ClipWrap::Loop : ClipWrap::Once), into);
  };
  sample(_current, _values);
  if (_next.state >= 0) {
    _scratch = _pose.defaults();
    sample(_next, _scratch);
    _pose.Blend(_values, _scratch, transitionWeight());
  }
  _pose.Apply(_values);
}

// The order matters: events are gathered from both states before a transition can replace them, so
// an event passed in the last step of a state is still sent. The pose is written before any
// handler runs, so handlers see this frame's pose.
void Animator::Evaluate(float deltaTime) {
  if (!isActiveAndEnabled() || !std::isfinite(deltaTime)) return;
  // Time never steps backwards through the argument; a negative step becomes zero and the pose is
  // still written.
  deltaTime = std::max(0.f, deltaTime);
  EnsureBound();
  if (!_started) StartAtEntry();
  if (!_controller) return;

  _eventScratch.clear();
  Advance(_current, deltaTime);
  CollectEvents(_current, _eventScratch);
  _current.fresh = false;
  if (_next.state >= 0) {
    Advance(_next, deltaTime);
    CollectEvents(_next, _eventScratch);
    _next.fresh = false;
    _fadeElapsed += deltaTime;
  }
  // A cross-fade that is over hands the state on before the next transition is looked for.
  if (_next.state >= 0 && _fadeElapsed >= _fadeDuration) {
    ExitState(_current);
    // The incoming state keeps the time it gained during the fade, so its motion goes on without a
    // jump.
    _current = std::move(_next);
    _next = {};
    _fadeElapsed = _fadeDuration = 0;
  }
  TryTransitions();

  WritePose();

  // Handlers may play states, set parameters or disable the animator: the
  // events were collected first and point into clips the bindings keep alive.
  const std::vector<const AnimationEvent*> events = _eventScratch;
  Ref<Component> self(this);
  const std::string clipName = _current.binding.clip ? _current.binding.clip->name : std::string();
  for (const AnimationEvent* e : events) {
    // The reference is tested before any member is touched, since a handler may have destroyed
    // this animator. Disabling it drops the remaining events.
    if (!self || !isActiveAndEnabled()) return;
    AnimationEventMethods::Instance().Dispatch(sceneObject(), *e, clipName);
  }
  if (!self || !isActiveAndEnabled()) return;
  if (_current.state >= 0 && static_cast<size_t>(_current.state) < _behaviours.size()) {
    const AnimatorStateInfo info = Info(_current);
    for (auto& b : _behaviours[static_cast<size_t>(_current.state)]) b->OnStateUpdate(*this, info, 0);
  }
  if (!self || !isActiveAndEnabled()) return;
  RunIKPass();
}

// ------------------------------------------------------------ IK

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
  _goals[Index(goal)].position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
  _goals[Index(goal)].rotation = rotation.normalized();
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  _goals[Index(goal)].positionWeight = Clamp01(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  _goals[Index(goal)].rotationWeight = Clamp01(weight);
}
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const { return _goals[Index(goal)].position; }
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const { return _goals[Index(goal)].rotation; }
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const { return _goals[Index(goal)].positionWeight; }
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const { return _goals[Index(goal)].rotationWeight; }
void Animator::SetIKHintPosition(AvatarIKHint hint, const Vector3& position) {
  _hints[Index(hint)].position = position;
}
void Animator::SetIKHintPositionWeight(AvatarIKHint hint, float weight) {
  _hints[Index(hint)].weight = Clamp01(weight);
}
void Animator::SetLookAtPosition(const Vector3& position) { _lookAtPosition = position; }
void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
  _lookAtWeight = Clamp01(weight);
  _lookAtBody = Clamp01(bodyWeight);
  _lookAtHead = Clamp01(headWeight);
  _lookAtEyes = Clamp01(eyesWeight);
  _lookAtClamp = Clamp01(clampWeight);
}

void Animator::RunIKPass() {
  // A callback that calls Evaluate would come back here; the flag stops the second pass from
  // wiping the goals the first is collecting.
  if (_inIKPass) return;
  std::vector<AnimatorIKCallback*> callbacks;
  std::vector<Ref<Component>> owners;
  for (auto& c : sceneObject().components())
    if (auto* cb = dynamic_cast<AnimatorIKCallback*>(c.get()); cb && c->isActiveAndEnabled()) {
      // The bare callback pointer cannot tell whether its component still exists, so the reference
      // at the same index is tested before each call.
      callbacks.push_back(cb);
      owners.emplace_back(c.get());
    }
  if (callbacks.empty()) return;

  // Goals hold for one pass: the callbacks set them anew each time.
  _goals = {};
  _hints = {};
  _lookAtWeight = 0;
  _inIKPass = true;
  Ref<Component> self(this);
  for (size_t i = 0; i < callbacks.size(); ++i)
    if (owners[i]) callbacks[i]->OnAnimatorIK(0);
  // Returns before clearing the flag, because after destruction there is no member left to write
  // to.
  if (!self) return;
  _inIKPass = false;

  auto bone = [&](HumanBodyBones b) { return _bones[static_cast<size_t>(b)].get(); };

  if (_lookAtWeight > 0.f) {
    if (Transform* head = bone(HumanBodyBones::Head)) {
      const float body = _lookAtWeight * _lookAtBody, headShare = _lookAtWeight * _lookAtHead;
      // Each link takes its share of the turn still left when its turn comes,
      // so spine and chest together give the body's share, neck and head the rest.
      const LookAtBone chain[] = {
          {bone(HumanBodyBones::Spine), body * 0.5f},
          {bone(HumanBodyBones::Chest), body},
          {bone(HumanBodyBones::Neck), headShare * 0.5f},
          {head, headShare},
      };
      // The last argument narrows as the clamp weight grows: 0 gives 180, 0.5 gives 90 and 1 gives
      // 0. The look-at runs before the limbs because turning the spine or chest also moves limbs
      // attached below them.
      SolveLookAt(chain, *head, _headFacing, _lookAtPosition, 180.f * (1.f - _lookAtClamp));
    }
  }

  for (size_t g = 0; g < 4; ++g) {
    const Goal& goal = _goals[g];
    Transform* upper = bone(kLimbs[g].upper);
    Transform* lower = bone(kLimbs[g].lower);
    Transform* end = bone(kLimbs[g].end);
    // All three joints are required, so a partly bound limb gets neither its position nor its
    // rotation goal.
    if (!upper || !lower || !end) continue;
    if (goal.positionWeight > 0.f) {
      const Hint& hint = _hints[g];
      // The bend direction is stored in the root's space and turned to world space here, so knees
      // and elbows keep bending the right way as the character turns.
      SolveTwoBoneIK(*upper, *lower, *end, goal.position, goal.positionWeight,
                     hint.weight > 0.f ? &hint.position : nullptr, hint.weight,
                     transform().TransformDirection(_bendDirections[g]));
    }
    // Comes after the position solve, which turns the joints above and would carry the end's
    // rotation with them.
    if (goal.rotationWeight > 0.f)
      end->SetRotation(Quaternion::SlerpUnclamped(end->rotation(), goal.rotation, goal.rotationWeight));
  }
}

}  // namespace zr
