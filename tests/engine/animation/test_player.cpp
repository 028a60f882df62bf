/*
 * Tests the Animation player and the loading of animation components from templates. The player
 * tests run a ramp clip in which x equals clip time, so the object's position shows directly which
 * time was sampled under each wrap mode and after Stop, Rewind and Play. The template tests write
 * clips and controllers as JSON into a temporary folder, point Resources at it, and then parse and
 * instantiate a template that names them. Files must therefore exist before the template is
 * parsed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "support/AnimationFixture.h"
#include "support/TempDir.h"

namespace zr {
namespace {

// x runs 0 -> 1 over a 1 s clip.
ClipPtr Ramp() {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "Ramp";
  clip->length = 1;
  // The empty path targets the object that carries the player. Position keys are three values
  // wide, so the six numbers are (0, 0, 0) and (1, 0, 0).
  clip->transforms.push_back({"", TransformChannel::Position,
                              test::Keys(CurveInterpolation::Linear, 3, {0, 1}, {0, 0, 0, 1, 0, 0})});
  return clip;
}

using AnimationPlayerTest = test::AnimationTest;

// Asks for a bone while the template wakes, before the animator behind it has.
class HeadFinder : public Component {
  ZR_COMPONENT(HeadFinder)
 protected:
  void Awake() override {
    // The template lists this component before the Animator, so the animator has to find its bones
    // on request rather than count on its own Awake having run. The result is kept so that the
    // test can look at it after Instantiate.
    if (auto* a = GetComponent<Animator>()) head = a->GetBoneTransform(HumanBodyBones::Head);
  }

 public:
  Transform* head = nullptr;
};

// On the 1 s ramp, 1.3 s gives 0.3 when looping and 2 - 1.3 = 0.7 in ping-pong, which at 2.5 s is
// on its way up again at 0.5. Once and ClampForever both hold x at 1 and differ only in whether
// the player still counts as playing. Default follows the clip's own loop flag.
TEST_F(AnimationPlayerTest, WrapModes) {
  struct Case {
    WrapMode mode;
    float at07, at13, at25;  // x after 0.7, 1.3 and 2.5 s
    bool playingAtEnd;
  } cases[] = {
      {WrapMode::Once, 0.7f, 1.f, 1.f, false},      {WrapMode::Loop, 0.7f, 0.3f, 0.5f, true},
      {WrapMode::PingPong, 0.7f, 0.7f, 0.5f, true}, {WrapMode::ClampForever, 0.7f, 1.f, 1.f, true},
      {WrapMode::Default, 0.7f, 1.f, 1.f, false},  // the clip does not loop
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Enum::Name(c.mode));
    SceneObject* o = SceneObject::Create("Spinner");
    auto* player = o->AddComponent<Animation>();
    player->SetClip(Ramp());
    player->SetWrapMode(c.mode);
    player->Play();
    auto x = [&] { return o->transform().localPosition().x; };
    for (int i = 0; i < 7; ++i) player->Evaluate(0.1f);
    EXPECT_NEAR(x(), c.at07, 1e-4f);
    for (int i = 0; i < 6; ++i) player->Evaluate(0.1f);
    EXPECT_NEAR(x(), c.at13, 1e-4f);
    // The loops add up to 7, 13 and 25 steps of 0.1 s. The player carries its time across them, so
    // the checks must stay in this order.
    for (int i = 0; i < 12; ++i) player->Evaluate(0.1f);
    EXPECT_NEAR(x(), c.at25, 1e-4f);
    EXPECT_EQ(player->isPlaying(), c.playingAtEnd);
  }
}

TEST_F(AnimationPlayerTest, StopHoldsThePoseRewindGoesBackAndPlayStartsAgain) {
  SceneObject* o = SceneObject::Create("Light");
  auto* player = o->AddComponent<Animation>();
  player->SetClip(Ramp());
  player->SetWrapMode(WrapMode::Loop);
  EXPECT_FALSE(player->isPlaying());
  player->Play();
  Frames(30);  // the frame hook plays it
  const float x = o->transform().localPosition().x;
  EXPECT_NEAR(x, 0.5f, 1e-3f);
  player->Stop();
  Frames(10);
  EXPECT_FLOAT_EQ(o->transform().localPosition().x, x);
  // Stop resets the time but does not write the pose, so x stays near 0.5 while time() is already
  // 0.
  EXPECT_FLOAT_EQ(player->time(), 0);
  player->Play();
  player->Evaluate(0.2f);
  // Play after Stop begins at 0, so x is 0.2 and not the 0.7 that resuming would give.
  EXPECT_NEAR(o->transform().localPosition().x, 0.2f, 1e-4f);
  player->Rewind();
  // Rewind, unlike Stop, writes the pose at time 0 at once and leaves the player playing.
  EXPECT_FLOAT_EQ(o->transform().localPosition().x, 0);
  EXPECT_TRUE(player->isPlaying());
}

class AnimationTemplates : public test::AnimationTest {
 protected:
  void SetUp() override {
    AnimationTest::SetUp();
    RegisterAnimationComponents(ComponentRegistry::Instance());
    ComponentRegistry::Instance().Register<HeadFinder>();
    // The resource root is shared by the whole process, so it is remembered here and put back in
    // TearDown; otherwise later tests would look for their files in this test's temporary folder.
    saved = Resources::Root();
    // An ofstream does not create folders, so Write depends on these two being there.
    std::filesystem::create_directories(dir.path() / "Animations");
    std::filesystem::create_directories(dir.path() / "Animators");
    Resources::SetRoot(dir.str());
  }
  void TearDown() override {
    AnimationTest::TearDown();
    Resources::SetRoot(saved);
  }
  // The temporary stream is closed at the end of the statement, so the file is complete when the
  // next line runs. The path is relative to the temporary folder.
  void Write(const std::string& file, const std::string& text) { std::ofstream(dir.path() / file) << text; }
  test::TempDir dir;
  std::string saved;
};

TEST_F(AnimationTemplates, TemplatesNameClipsControllersAndBones) {
  // Each key is a time followed by the channel's values: [0.5, 0, 1, 0] puts Body at (0, 1, 0) at
  // half a second.
  Write("Animations/Bob.json", R"({"loop": true, "curves": [{"path": "Body", "channel": "Position",
                                     "keys": [[0, 0, 0, 0], [0.5, 0, 1, 0], [1, 0, 0, 0]]}]})");
  Write("Animations/Lift.json",
        R"({"curves": [{"path": "Body/Lid", "channel": "Scale", "keys": [[0, 3, 3, 3]]}]})");
  Write("Animators/Box.json", R"({"parameters": [{"name": "Open", "type": "Trigger"}],
                                  "states": [{"name": "Closed"}, {"name": "Open", "clip": "Animations/Lift"}],
                                  "transitions": [{"from": "Closed", "to": "Open",
                                                   "conditions": [{"parameter": "Open", "mode": "If"}]}]})");
  TemplateError error;
  auto t = Template::Parse(R"({"name": "Box",
      "components": [{"type": "HeadFinder"},
                     {"type": "Animator", "controller": "Animators/Box", "updateMode": "UnscaledTime",
                      "humanBones": [{"bone": "Head", "path": "Body/Lid"}]},
                     {"type": "Animation", "clip": "Animations/Bob", "wrapMode": "PingPong", "speed": 2}],
      "children": [{"name": "Body", "children": [{"name": "Lid"}]}]})",
                           "box.json", &error);
  ASSERT_TRUE(t) << error.ToString();
  SceneObject* box = Instantiate(*t);
  ASSERT_TRUE(box);
  auto* animator = box->GetComponent<Animator>();
  auto* player = box->GetComponent<Animation>();
  ASSERT_TRUE(animator && player);
  EXPECT_TRUE(animator->controller());
  EXPECT_EQ(animator->updateMode(), AnimatorUpdateMode::UnscaledTime);
  // The template sets no humanoid flag and no object is called Head; the humanBones entry alone
  // maps the bone to Lid.
  EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Head), box->transform().Find("Body/Lid"));
  EXPECT_EQ(box->GetComponent<HeadFinder>()->head, box->transform().Find("Body/Lid"));
  EXPECT_EQ(player->wrapMode(), WrapMode::PingPong);
  EXPECT_FLOAT_EQ(player->speed(), 2);
  EXPECT_TRUE(player->isPlaying());  // plays automatically
  ASSERT_TRUE(player->clip());
  // The JSON holds no name, so the clip takes it from its file.
  EXPECT_EQ(player->clip()->name, "Bob");

  animator->SetTrigger("Open");
  Frames(2);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Open");
  // The clip has a single key, so the scale is 3 at whatever time the state has reached.
  EXPECT_FLOAT_EQ(box->transform().Find("Body/Lid")->localScale().x, 3);

  // A controller path that is not there is refused when the template loads.
  EXPECT_FALSE(Template::Parse(
      R"({"name": "X", "components": [{"type": "Animator", "controller": "Animators/None"}]})", "x.json",
      &error));
  // The message has to name the missing path, so that whoever wrote the template can find the
  // mistake.
  EXPECT_NE(error.message.find("Animators/None"), std::string::npos) << error.ToString();
}

}  // namespace
}  // namespace zr
