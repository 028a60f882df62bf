/*
 * Drives animators through small JSON controllers and checks which state they reach, the pose they
 * write and how far state time has run. The fixture registers the clips, wraps the transitions a
 * test supplies in a full controller and puts an animator on a box. Some tests then call Evaluate
 * with a chosen time step, while others run whole engine frames. Parameters and Play are the
 * input; state info, transforms, hook counts and the captured log are what gets checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Time.h"
#include "support/AnimationFixture.h"
#include "support/LogCapture.h"

namespace zr {
namespace {

using test::HoldX;

// States A (looping), B and C hold the root's x at 0, 1 and 2; each lasts 1 s.
std::string ControllerWith(const std::string& transitions, const std::string& extraState = "") {
  // The extra state is pasted straight after C's entry, so a non-empty one must begin with its own
  // comma. Transitions are pasted between the brackets as a comma-separated list.
  return R"({ "parameters": [ {"name": "Go", "type": "Trigger"}, {"name": "Speed", "type": "Float", "default": 1},
                              {"name": "Mode", "type": "Int"}, {"name": "On", "type": "Bool"},
                              {"name": "Level", "type": "Float"} ],
              "entry": "A",
              "states": [ {"name": "A", "clip": "Test/Box#A", "loop": true},
                          {"name": "B", "clip": "Test/Box#B", "speedParameter": "Speed"},
                          {"name": "C", "clip": "Test/Box#C"} )" +
         extraState + R"( ],
              "transitions": [ )" +
         transitions + "] }";
}

class AnimatorTest : public test::AnimationTest {
 public:
  void SetUp() override {
    AnimationTest::SetUp();
    // The names must match the clip strings in the JSON exactly. A clip that is not found is only
    // logged and the pose stays as it was, so a typo would show up as a wrong x.
    ClipLibrary::Register("Test/Box#A", HoldX("A", 1, 0, true));
    ClipLibrary::Register("Test/Box#B", HoldX("B", 1, 1));
    ClipLibrary::Register("Test/Box#C", HoldX("C", 1, 2));
  }
  // Overwrites box without destroying the object it pointed to. A test that calls this repeatedly
  // has to destroy the old box itself, as the Transitions loop does.
  Animator* Make(const std::string& json) {
    box = SceneObject::Create("Box");
    Animator* a = box->AddComponent<Animator>();
    a->SetController(test::Controller(json));
    return a;
  }
  float X() const { return box->transform().localPosition().x; }
  // Gives the state being left while a cross-fade runs, and an empty name while the animator is
  // disabled.
  std::string State(const Animator& a) const { return a.GetCurrentAnimatorStateInfo().name; }
  SceneObject* box = nullptr;
};

TEST_F(AnimatorTest, Transitions) {
  struct Case {
    const char* what;
    std::string transitions;
    std::function<void(AnimatorTest&, Animator&)> run;
  };
  // Calls Evaluate directly, so no engine frame passes. At 0.05 s a step, 20 steps play a 1 s clip
  // once at speed 1.
  const auto step = [](Animator& a, int frames, float dt = 0.05f) {
    for (int i = 0; i < frames; ++i) a.Evaluate(dt);
  };
  const Case cases[] = {
      {"a trigger is used once by the transition that takes it",
       R"({"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "If"}]},
          {"from": "B", "to": "A", "conditions": [{"parameter": "Go", "mode": "If"}]})",
       [&](AnimatorTest& t, Animator& a) {
         step(a, 2);
         a.SetTrigger("Go");
         step(a, 1);
         EXPECT_EQ(t.State(a), "B");
         EXPECT_FALSE(a.GetTrigger("Go"));
         // Both transitions want Go. If taking the first did not clear it, these steps would carry
         // B back to A.
         step(a, 5);
         EXPECT_EQ(t.State(a), "B");
         EXPECT_FLOAT_EQ(t.X(), 1);
       }},
      {"a trigger no transition wants stays set until reset",
       R"({"from": "B", "to": "C", "conditions": [{"parameter": "Go", "mode": "If"}]})",
       [&](AnimatorTest& t, Animator& a) {
         a.SetTrigger("Go");
         step(a, 3);
         EXPECT_EQ(t.State(a), "A");
         EXPECT_TRUE(a.GetTrigger("Go"));
         // Without the reset, B's transition would take the waiting trigger and the next step
         // would end in C.
         a.ResetTrigger("Go");
         a.Play("B");
         step(a, 1);
         EXPECT_EQ(t.State(a), "B");
       }},
      {"any-state transitions leave every state, but not into themselves when told so",
       R"({"from": "AnyState", "to": "C", "canTransitionToSelf": false,
           "conditions": [{"parameter": "Mode", "mode": "Equals", "threshold": 2}]})",
       [&](AnimatorTest& t, Animator& a) {
         step(a, 1);
         a.SetInteger("Mode", 2);
         step(a, 1);
         EXPECT_EQ(t.State(a), "C");
         // Mode still equals 2, so C would keep restarting if it could enter itself. Entry leaves
         // the time at 0, and 4 steps of 0.05 s in a 1 s clip then give 0.2.
         step(a, 4);
         EXPECT_EQ(t.State(a), "C");
         EXPECT_NEAR(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.2f, 1e-4f);
         // A transition does not use up an Int as it does a trigger, so the same condition pulls B
         // back to C without another SetInteger.
         a.Play("B");
         step(a, 1);
         EXPECT_EQ(t.State(a), "C");
       }},
      {"an any-state transition into itself restarts the state",
       R"({"from": "AnyState", "to": "B", "conditions": [{"parameter": "Go", "mode": "If"}]})",
       [&](AnimatorTest& t, Animator& a) {
         a.Play("B");
         // Ten steps bring B to 0.5. The name is B before and after the trigger, so only the time
         // falling back to 0 shows the restart.
         step(a, 10);
         a.SetTrigger("Go");
         step(a, 1);
         EXPECT_EQ(t.State(a), "B");
         EXPECT_NEAR(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.f, 1e-4f);
       }},
      {"exit times: once per loop in a looping state, at the end of one that is not",
       R"({"from": "A", "to": "B", "exitTime": 0.5}, {"from": "B", "to": "C", "exitTime": 1})",
       [&](AnimatorTest& t, Animator& a) {
         step(a, 9);  // 0.45 s
         EXPECT_EQ(t.State(a), "A");
         // The tenth step reaches 0.5 s and B begins at 0. B then needs 20 steps of its own: 19
         // give 0.95, the last reaches its exit time of 1.
         step(a, 1);
         EXPECT_EQ(t.State(a), "B");
         step(a, 19);
         EXPECT_EQ(t.State(a), "B");
         step(a, 1);
         EXPECT_EQ(t.State(a), "C");
       }},
      {"an exit time waits for its conditions too",
       R"({"from": "B", "to": "C", "exitTime": 1, "conditions": [{"parameter": "On", "mode": "If"}]})",
       [&](AnimatorTest& t, Animator& a) {
         a.Play("B");
         // Runs for 1.5 s, past the exit time. B does not loop, so that time stays passed and the
         // first step after On turns true takes the transition.
         step(a, 30);
         EXPECT_EQ(t.State(a), "B");
         a.SetBool("On", true);
         step(a, 1);
         EXPECT_EQ(t.State(a), "C");
       }},
      {"a speed parameter scales the state's time", R"({"from": "B", "to": "C", "exitTime": 1})",
       [&](AnimatorTest& t, Animator& a) {
         a.SetFloat("Speed", 2);
         a.Play("B");
         // At speed 2, ten steps of 0.05 s make 1 s of state time, just enough for the exit time.
         // At the default speed B would be at 0.5.
         step(a, 10);
         EXPECT_EQ(t.State(a), "C");
       }},
      {"float and bool conditions",
       R"({"from": "A", "to": "B", "conditions": [{"parameter": "Level", "mode": "Greater", "threshold": 0.5},
                                                  {"parameter": "On", "mode": "IfNot"}]},
          {"from": "B", "to": "C", "conditions": [{"parameter": "Level", "mode": "Less", "threshold": 0.1}]})",
       [&](AnimatorTest& t, Animator& a) {
         // Greater is strict: 0.5 against a threshold of 0.5 fails, although On is false and its
         // IfNot holds.
         a.SetFloat("Level", 0.5f);
         step(a, 1);
         EXPECT_EQ(t.State(a), "A");
         a.SetBool("On", true);
         // Now Level passes but On fails, so both conditions of the transition have to hold in the
         // same step.
         a.SetFloat("Level", 0.6f);
         step(a, 1);
         EXPECT_EQ(t.State(a), "A");
         a.SetBool("On", false);
         step(a, 1);
         EXPECT_EQ(t.State(a), "B");
         a.SetFloat("Level", 0.f);
         step(a, 1);
         EXPECT_EQ(t.State(a), "C");
       }},
      {"a cross-fade blends the two poses by the time it has run",
       R"({"from": "A", "to": "C", "duration": 0.2, "conditions": [{"parameter": "Go", "mode": "If"}]})",
       [&](AnimatorTest& t, Animator& a) {
         step(a, 1);
         a.SetTrigger("Go");
         // The step that takes the transition starts the fade at weight 0. Its own 0.05 s does not
         // count towards the 0.2 s, so x is still A's 0.
         step(a, 1);
         EXPECT_TRUE(a.IsInTransition());
         EXPECT_EQ(a.GetNextAnimatorStateInfo().name, "C");
         EXPECT_FLOAT_EQ(t.X(), 0);
         a.Evaluate(0.1f);  // the midpoint
         EXPECT_NEAR(a.transitionWeight(), 0.5f, 1e-5f);
         // Half of A's 0 and half of C's 2 give 1. A stays the current state until the second 0.1
         // s completes the fade.
         EXPECT_NEAR(t.X(), 1.f, 1e-4f);
         EXPECT_EQ(t.State(a), "A");
         a.Evaluate(0.1f);
         EXPECT_FALSE(a.IsInTransition());
         EXPECT_EQ(t.State(a), "C");
         EXPECT_NEAR(t.X(), 2.f, 1e-5f);
       }},
      {"a trigger set while disabled acts once the animator runs again, from the entry state",
       R"({"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "If"}]},
          {"from": "B", "to": "A", "conditions": [{"parameter": "Go", "mode": "If"}]})",
       [&](AnimatorTest& t, Animator& a) {
         a.Play("C");
         step(a, 1);
         a.SetEnabled(false);
         // The order matters: disabling resets the parameters, so a trigger set before it would be
         // lost, while this one waits through the idle steps.
         a.SetTrigger("Go");
         step(a, 3);
         EXPECT_EQ(t.State(a), "");
         EXPECT_TRUE(a.GetTrigger("Go"));
         a.SetEnabled(true);
         // One step both starts over in A and takes Go. C has no way out, so resuming there could
         // not lead to B.
         step(a, 1);
         EXPECT_EQ(t.State(a), "B");
         step(a, 3);
         EXPECT_EQ(t.State(a), "B");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Animator* a = Make(ControllerWith(c.transitions));
    c.run(*this, *a);
    // Must happen before the next Make replaces the pointer, or the boxes of earlier cases would
    // pile up in the scene.
    Engine::Current().DestroyImmediate(box);
  }
}

TEST_F(AnimatorTest, ADisabledAnimatorLeavesTheBonesAndReenablingStartsOverAtTheEntry) {
  Animator* a =
      Make(ControllerWith(R"({"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "If"}]})"));
  a->SetInteger("Mode", 3);
  a->SetTrigger("Go");
  Frames(3);
  ASSERT_EQ(State(*a), "B");
  a->SetEnabled(false);
  box->transform().SetLocalPosition({5, 0, 0});
  Frames(10);
  EXPECT_FLOAT_EQ(X(), 5);
  // Not kept: state and parameters start over.
  EXPECT_EQ(a->GetInteger("Mode"), 0);
  a->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(State(*a), "A");
  EXPECT_FLOAT_EQ(X(), 0);
}

TEST_F(AnimatorTest, KeepingTheStateOnDisableResumesWhereItWas) {
  Animator* a =
      Make(ControllerWith(R"({"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "If"}]})"));
  a->SetKeepAnimatorStateOnDisable(true);
  a->SetInteger("Mode", 3);
  a->SetTrigger("Go");
  Frames(3);
  // Here the whole object goes inactive, not just the component. Go was used up on the way to B,
  // so a restart would leave the animator in A.
  box->SetActive(false);
  box->SetActive(true);
  Frames(1);
  EXPECT_EQ(State(*a), "B");
  EXPECT_EQ(a->GetInteger("Mode"), 3);
}

TEST_F(AnimatorTest, ThePhysicsUpdateModeRunsInTheFixedStep) {
  Time::SetFixedDeltaTime(0.1f);
  Animator* normal = Make(ControllerWith(""));
  SceneObject* other = SceneObject::Create("Other");
  Animator* physics = other->AddComponent<Animator>();
  physics->SetController(normal->controller());
  physics->SetUpdateMode(AnimatorUpdateMode::AnimatePhysics);
  Frames(3);  // 0.05 s: no fixed step yet
  EXPECT_NEAR(normal->GetCurrentAnimatorStateInfo().normalizedTime, 0.05f, 1e-4f);
  // The index stays -1 until the first fixed step brings the animator into its entry state.
  EXPECT_EQ(physics->GetCurrentAnimatorStateInfo().stateIndex, -1);
  Frames(9);  // 0.2 s: two fixed steps
  EXPECT_NEAR(physics->GetCurrentAnimatorStateInfo().normalizedTime, 0.2f, 1e-4f);
}

// Counts its hooks and sets "Level" on enter, the way the game's cycle setter does.
class CountingBehaviour : public StateMachineBehaviour {
 public:
  // Static because the test registers the type and holds no instance. The counts outlive an
  // animator, so they are zeroed before use.
  static inline int enters = 0, updates = 0, exits = 0;
  void OnStateEnter(Animator& a, const AnimatorStateInfo& info, int) override {
    ++enters;
    EXPECT_EQ(info.name, "Swing");
    // Swing names Level as its cycle offset, so the value has to be set on entry, before the first
    // pose is sampled.
    a.SetFloat("Level", 0.25f);
  }
  void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override { ++updates; }
  void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { ++exits; }
};

TEST_F(AnimatorTest, StateBehavioursRunOnEnterUpdateAndExitAndACycleOffsetShiftsTheClip) {
  StateMachineBehaviours::Instance().Register<CountingBehaviour>("Counting");
  auto swing = std::make_shared<AnimationClip>();
  swing->name = "Swing";
  swing->length = 1;
  swing->loop = true;
  // x rises evenly from 0 to 1 over the 1 s clip, so the x read back is the clip time that was
  // sampled.
  swing->transforms.push_back({"", TransformChannel::Position,
                               test::Keys(CurveInterpolation::Linear, 3, {0, 1}, {0, 0, 0, 1, 0, 0})});
  ClipLibrary::Register("Test/Box#Swing", swing);
  Animator* a = Make(
      ControllerWith(R"({"from": "Swing", "to": "B", "conditions": [{"parameter": "Go", "mode": "If"}]})",
                     R"(, {"name": "Swing", "clip": "Test/Box#Swing", "cycleOffsetParameter": "Level",
                                          "behaviours": ["Counting"]})"));
  CountingBehaviour::enters = CountingBehaviour::updates = CountingBehaviour::exits = 0;
  a->Play("Swing");
  EXPECT_EQ(CountingBehaviour::enters, 1);
  a->Evaluate(0.1f);
  EXPECT_NEAR(X(), 0.35f, 1e-4f);  // 0.1 s in, a quarter cycle ahead
  // The offset moves the point where the clip is sampled, 0.1 + 0.25 = 0.35, but not the state's
  // own time.
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.1f, 1e-4f);
  a->Evaluate(0.1f);
  EXPECT_EQ(CountingBehaviour::updates, 2);
  a->SetTrigger("Go");
  // The step that takes the transition runs the exit hook in place of the update hook.
  a->Evaluate(0.1f);
  EXPECT_EQ(CountingBehaviour::exits, 1);
  EXPECT_EQ(CountingBehaviour::updates, 2);
}

TEST_F(AnimatorTest, RebindFindsPartsAddedAfterTheFirstBinding) {
  auto arm = std::make_shared<AnimationClip>();
  arm->name = "Wave";
  arm->length = 1;
  arm->transforms.push_back(
      {"Arm", TransformChannel::Scale, test::Keys(CurveInterpolation::Step, 3, {0}, {2, 2, 2})});
  ClipLibrary::Register("Test/Box#Wave", arm);
  test::LogCapture log(true);
  Animator* a = Make(R"({"states": [{"name": "Wave", "clip": "Test/Box#Wave"}]})");
  a->Evaluate(0.1f);
  EXPECT_NE(log.Text().find("no object at path \"Arm\""), std::string::npos) << log.Text();
  SceneObject* part = SceneObject::Create("Arm", &box->transform());
  // The first evaluation bound the paths while Arm did not exist. That result is kept, so the new
  // child stays at scale 1 until Rebind looks the paths up again.
  a->Evaluate(0.1f);
  EXPECT_FLOAT_EQ(part->transform().localScale().x, 1);
  a->Rebind();
  a->Evaluate(0.1f);
  EXPECT_FLOAT_EQ(part->transform().localScale().x, 2);
}

TEST_F(AnimatorTest, UnknownParametersAndStatesAreLoggedAndIgnored) {
  test::LogCapture log(true);
  Animator* a = Make(ControllerWith(""));
  a->SetTrigger("Jump");
  // Go exists but is a Trigger, so the type mismatch gets a message of its own.
  a->SetFloat("Go", 1);
  a->Play("Nowhere");
  a->Evaluate(0.1f);
  EXPECT_EQ(State(*a), "A");
  const std::string text = log.Text();
  EXPECT_NE(text.find("no parameter \"Jump\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"Go\" is not a Float"), std::string::npos) << text;
  EXPECT_NE(text.find("no state \"Nowhere\""), std::string::npos) << text;
}

TEST_F(AnimatorTest, AStateWhoseClipIsMissingIsLoggedAndHoldsTheDefaults) {
  test::LogCapture log(true);
  Animator* a = Make(R"({"states": [{"name": "Idle", "clip": "Test/Box#Missing"}]})");
  // Set before the first evaluation. The state is still entered under its name, but with no clip
  // to sample nothing overwrites the 3.
  box->transform().SetLocalPosition({3, 0, 0});
  a->Evaluate(0.1f);
  EXPECT_EQ(State(*a), "Idle");
  EXPECT_FLOAT_EQ(X(), 3);
  EXPECT_NE(log.Text().find("Test/Box#Missing"), std::string::npos) << log.Text();
}

}  // namespace
}  // namespace zr
