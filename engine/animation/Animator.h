#pragma once
// Plays an animator controller (AnimatorController.h) on the object it sits
// on and the objects below it: parameters, states, transitions with
// cross-fades, state behaviours, animation events, and for a humanoid the
// bone map and the IK pass.
//
// Each frame, after every Update and routine, an enabled animator
//   1. advances its state (and the state it fades into) by the frame's time,
//   2. finishes a cross-fade that is over, then takes the first transition
//      whose conditions hold (any-state transitions first, then those of the
//      current state), consuming the triggers it tested,
//   3. writes the blended pose to the bones and properties,
//   4. calls the animation events the step passed, then the states'
//      OnStateUpdate,
//   5. runs the IK pass: every component on the object implementing
//      AnimatorIKCallback gets OnAnimatorIK(0), sets goals, and the solvers
//      move the limbs and the head.
// With updateMode AnimatePhysics this happens in the fixed step instead.
//
// A disabled animator writes nothing, so the bones stay where they were (and
// physics can take them over). Disabling forgets the state and the
// parameters' values unless keepAnimatorStateOnDisable is set; parameters set
// while disabled are kept, and enabling starts over at the entry state.
//
// Template fields: "controller" (resource path of the controller JSON),
// "updateMode" (Normal, AnimatePhysics, UnscaledTime), "speed",
// "keepAnimatorStateOnDisable", "humanoid" (find the humanoid bones by name),
// "humanBones" (a list of {"bone": "LeftHand", "path": "Armature/.../LeftHand"}
// entries; listed paths win over names).
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipTiming.h"
#include "engine/animation/HumanBones.h"
#include "engine/animation/PoseBinding.h"
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"

namespace zr {

class StateMachineBehaviour;

ZR_ENUM(AnimatorUpdateMode, int, Normal, AnimatePhysics, UnscaledTime)

struct AnimatorStateInfo {
  int stateIndex = -1;  // -1: no state
  std::string name;
  float length = 0;          // seconds of the clip
  float normalizedTime = 0;  // time in the state over the length; counts on past 1 (loops, holding ends)
  float speed = 1;           // the state's speed times its parameter
  bool loop = false;
  bool IsName(std::string_view n) const { return name == n; }
};

// Implemented by the components that set IK goals; called once per IK pass.
class AnimatorIKCallback {
 public:
  virtual ~AnimatorIKCallback() = default;
  virtual void OnAnimatorIK(int layerIndex) = 0;
};

class Animator : public Component {
  ZR_COMPONENT(Animator)

  Animator();
  ~Animator() override;

  // --- the controller ---
  const ControllerPtr& controller() const { return _controller; }
  // Takes this controller and starts over at its entry state.
  void SetController(ControllerPtr controller);

  // --- parameters (an unknown name, or one of another type, is logged once and ignored) ---
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetFloat(std::string_view name, float value);
  void SetBool(std::string_view name, bool value);
  void SetInteger(std::string_view name, int value);
  float GetFloat(std::string_view name) const;
  bool GetBool(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  // Whether a trigger is set and waiting for a transition.
  bool GetTrigger(std::string_view name) const;

  // --- states ---
  // Jumps to the state (no cross-fade) at the normalised time; an unknown
  // state is logged and ignored.
  void Play(std::string_view state, float normalizedTime = 0.f);
  // Binds the clips anew to the objects below (after parts were added or
  // renamed) and starts over at the entry state; parameters keep their values.
  void Rebind();
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex = 0) const;
  // The state being faded into; stateIndex -1 outside a cross-fade.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex = 0) const;
  bool IsInTransition(int layerIndex = 0) const;
  // Weight of the state being faded into, 0..1 (0 outside a cross-fade).
  float transitionWeight() const;

  // Advances by deltaTime seconds (game time) and writes the pose; what the
  // frame hook calls. Does nothing while the animator is not active and enabled.
  void Evaluate(float deltaTime);

  AnimatorUpdateMode updateMode() const { return _updateMode; }
  void SetUpdateMode(AnimatorUpdateMode mode) { _updateMode = mode; }
  float speed() const { return _speed; }
  void SetSpeed(float speed) { _speed = speed; }
  bool keepAnimatorStateOnDisable() const { return _keepStateOnDisable; }
  void SetKeepAnimatorStateOnDisable(bool keep) { _keepStateOnDisable = keep; }

  // --- humanoid ---
  bool isHuman() const;
  // The mapped bone; null when the animator has no such bone.
  Transform* GetBoneTransform(HumanBodyBones bone) const;
  // Whether bones the map does not list are found by their names below the animator.
  bool humanoid() const { return _humanoid; }
  void SetHumanoid(bool on) {
    _humanoid = on;
    _bound = false;
  }
  // Maps a bone to the object at `path` below the animator (empty: unmapped).
  void SetBonePath(HumanBodyBones bone, std::string path);

  // IK goals, set from OnAnimatorIK; they hold for one pass only.
  void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
  void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  Vector3 GetIKPosition(AvatarIKGoal goal) const;
  Quaternion GetIKRotation(AvatarIKGoal goal) const;
  float GetIKPositionWeight(AvatarIKGoal goal) const;
  float GetIKRotationWeight(AvatarIKGoal goal) const;
  void SetIKHintPosition(AvatarIKHint hint, const Vector3& position);
  void SetIKHintPositionWeight(AvatarIKHint hint, float weight);
  // Look-at: `weight` scales the whole turn, bodyWeight the spine and chest's
  // share, headWeight the neck and head's, eyesWeight the eyes' (models
  // without eye bones ignore it), clampWeight limits the turn from the
  // animated facing (0: free, 0.5: 90 degrees, 1: none).
  void SetLookAtPosition(const Vector3& position);
  void SetLookAtWeight(float weight, float bodyWeight = 0.f, float headWeight = 1.f, float eyesWeight = 0.f,
                       float clampWeight = 0.5f);

  void Fields(FieldVisitor& f) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct ParameterValue {
    float f = 0;
    int i = 0;
    bool b = false;  // bools and triggers
  };
  struct StatePlay {
    int state = -1;
    ClipBinding binding;
    double time = 0;          // seconds into the state (unwrapped, speed applied)
    double previousTime = 0;  // at the start of the last step
    bool fresh = true;        // no step yet: events at the start time fire
  };
  struct Goal {
    Vector3 position;
    Quaternion rotation;
    float positionWeight = 0, rotationWeight = 0;
  };
  struct Hint {
    Vector3 position;
    float weight = 0;
  };

  void EnsureBound();
  void StartAtEntry();
  void ResetParameters();
  StatePlay MakePlay(int state, float normalizedTime);
  void EnterState(const StatePlay& play);
  void ExitState(const StatePlay& play);
  float StateLength(const StatePlay& play) const;
  float StateSpeed(int state) const;
  bool StateLoops(const StatePlay& play) const;
  float CycleOffset(int state) const;
  AnimatorStateInfo Info(const StatePlay& play) const;
  void Advance(StatePlay& play, float deltaTime);
  void CollectEvents(const StatePlay& play, std::vector<const AnimationEvent*>& out) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool ExitTimeReached(const AnimatorTransition& t) const;
  bool TryTransitions();
  void StartTransition(const AnimatorTransition& t);
  void WritePose();
  void RunIKPass();
  void BindBones();
  int ParameterIndex(std::string_view name, AnimatorControllerParameterType type) const;
  void WarnOnce(const std::string& message) const;

  // Fields.
  ResourcePath _controllerPath;
  AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
  float _speed = 1;
  bool _keepStateOnDisable = false;
  bool _humanoid = false;
  std::vector<HumanBoneMapping> _humanBones;

  // State.
  ControllerPtr _controller;
  bool _controllerLoaded = false;
  bool _bound = false;
  bool _started = false;
  PoseBinding _pose;
  PoseValues _values, _scratch;
  std::vector<ClipBinding> _stateBindings;  // one per controller state
  std::vector<ParameterValue> _parameters;
  std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> _behaviours;  // per state
  StatePlay _current;
  StatePlay _next;  // state -1 outside a cross-fade
  float _fadeElapsed = 0, _fadeDuration = 0;

  std::array<Ref<Transform>, kHumanBoneCount> _bones{};
  std::array<Goal, 4> _goals{};
  std::array<Hint, 4> _hints{};
  Vector3 _lookAtPosition;
  float _lookAtWeight = 0, _lookAtBody = 0, _lookAtHead = 1, _lookAtEyes = 0, _lookAtClamp = 0.5f;
  Vector3 _headFacing = Vector3::forward;    // head-local direction the face looks along
  std::array<Vector3, 4> _bendDirections{};  // per goal: the root-local bend of the limb when bound
  bool _inIKPass = false;

  mutable std::vector<std::string> _warned;
  std::vector<const AnimationEvent*> _eventScratch;
};

}  // namespace zr
