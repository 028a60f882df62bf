#pragma once
// Code that runs with an animator state: a controller's state lists
// behaviours by name, the game registers the types under those names, and
// every animator makes its own instance of each:
//
//   class CycleSetter : public StateMachineBehaviour {
//     void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
//       animator.SetFloat("CycleOffset", Random::value());
//     }
//   };
//   StateMachineBehaviours::Instance().Register<CycleSetter>("CycleSetter");
//
// OnStateEnter runs when a transition into the state starts (or the animator
// starts in it), OnStateExit when the state has been left (the cross-fade out
// of it is over), OnStateUpdate on every animator update while it plays, after
// the pose is written.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zr {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
  virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
  virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
};

class StateMachineBehaviours {
 public:
  using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

  // A catalogue of types, kept for the whole process like the component registry.
  static StateMachineBehaviours& Instance();

  // Registering a name again replaces its type.
  template <class T>
  void Register(std::string name) {
    static_assert(std::is_base_of_v<StateMachineBehaviour, T>,
                  "behaviours derive from StateMachineBehaviour");
    Add(std::move(name), [] { return std::make_unique<T>(); });
  }
  void Add(std::string name, Factory factory);

  bool Has(std::string_view name) const;
  // A new instance; null for an unknown name.
  std::unique_ptr<StateMachineBehaviour> Create(std::string_view name) const;

 private:
  std::map<std::string, Factory, std::less<>> _factories;
};

}  // namespace zr
