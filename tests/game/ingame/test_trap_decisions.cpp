// How every trap and hazard surface of the shipped templates ends a touch
// for the real rider, with wall fall and immortality on and off: death (of
// which kind, and its look on the skinned model), knocked off with the damage
// sound and vibration, or nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/ingame/view/IStageTrapView.h"
#include "support/TrapRiderFixture.h"

namespace {

using App::Game::Const::kDeadType;
using ziprail::test::TrapRiderTest;

enum class Outcome { None, Damage, Death };

const char* Name(Outcome o) {
  return o == Outcome::None ? "nothing" : o == Outcome::Damage ? "knocked off" : "death";
}

class TrapDecisionTest : public TrapRiderTest {
 protected:
  Outcome Observed() const {
    if (dead > 0) return Outcome::Death;
    return presenter->isFall() ? Outcome::Damage : Outcome::None;
  }
  std::vector<std::string> SkinSlots() {
    std::vector<std::string> names;
    auto* body = Part("Skin/Body");
    if (auto* renderer = body ? body->GetComponent<zr::Renderer>() : nullptr)
      for (const auto& m : renderer->sharedMaterials()) names.push_back(m ? m->name() : "null");
    return names;
  }
  // The colour every slot of the skinned model's body shows, or "" when the
  // slots differ.
  std::string SkinLook() {
    auto* body = Part("Skin/Body");
    auto* renderer = body ? body->GetComponent<zr::Renderer>() : nullptr;
    if (!renderer || renderer->sharedMaterials().empty()) return "no renderer";
    const auto& first = renderer->sharedMaterials().front();
    for (const auto& m : renderer->sharedMaterials())
      if (m != first) return "";
    return first ? first->name() : "null";
  }
};

TEST_F(TrapDecisionTest, EveryTrapDecidesAsItsKindSays) {
  struct Case {
    const char* trap;
    const char* touched;  // the object of the template the rider touches
    float below;  // how far below his hips it sits (its collider on them, his handle clear of its zones)
    // Outcomes with (wall fall, immortal) = (off, off), (on, off), (off, on), (on, on).
    Outcome outcomes[4];
    kDeadType kind;
    const char* look;  // the skinned body's look after death ("" keeps its clothes)
  };
  constexpr Outcome N = Outcome::None, K = Outcome::Damage, D = Outcome::Death;
  const std::vector<Case> cases = {
      {"Bomb", "", 0.36f, {D, D, N, K}, kDeadType::Explosion, "Materials/Rider/Charred"},
      {"CannonBullet", "", 0, {D, D, N, K}, kDeadType::Explosion, "Materials/Rider/Charred"},
      {"Explosion", "", 0, {D, D, N, K}, kDeadType::Explosion, "Materials/Rider/Charred"},
      {"Stove", "Fire", 1.0f, {D, D, N, K}, kDeadType::Explosion, "Materials/Rider/Charred"},
      {"Fan", "", 0, {K, K, K, K}, kDeadType::None, ""},
      {"MoveBlock", "Block", 0, {K, K, K, K}, kDeadType::Clash, ""},
      {"Cannon", "", 0.3f, {N, K, N, K}, kDeadType::None, ""},
      {"Stove", "", 1.62f, {N, K, N, K}, kDeadType::None, ""},
      {"Spikes", "", 0.21f, {D, D, K, K}, kDeadType::Blood, ""},
      {"Shark", "Body", 0, {D, D, K, K}, kDeadType::Blood, ""},
      {"Pendulum", "Blade", 0, {D, D, K, K}, kDeadType::Blood, ""},
      {"MoveTrap", "Saw", 0, {D, D, K, K}, kDeadType::Blood, ""},
      {"SimpleTrap", "", 0, {D, D, K, K}, kDeadType::Poison, "Materials/Rider/Poison"},
      // Hazard floors kill by the floor rule, immortal or not.
      {"ElectricFloor", "", 0, {D, D, D, D}, kDeadType::None, ""},
      {"WaterFloor", "", 0, {D, D, D, D}, kDeadType::None, ""},
  };
  const std::string clothes = [&] {
    Spawn(false, false);
    std::string look = SkinLook();
    Clean();
    return look;
  }();
  EXPECT_EQ(clothes, "") << "the rider's clothes differ from slot to slot";

  for (const auto& c : cases) {
    for (int setting = 0; setting < 4; ++setting) {
      const bool wallFall = setting % 2 == 1, immortal = setting >= 2;
      SCOPED_TRACE(::testing::Message()
                   << c.trap << "/" << c.touched << " wall fall " << wallFall << " immortal " << immortal);
      Spawn(wallFall, immortal);
      zr::SceneObject* trap = PlaceOnHips(c.trap, c.touched);
      ASSERT_NE(trap, nullptr);
      trap->transform().SetPosition(trap->transform().position() - zr::Vector3(0, c.below, 0));
      zr::SceneObject* touched =
          std::string(c.touched).empty() ? trap : &trap->transform().Find(c.touched)->sceneObject();
      if (auto* view = touched->GetComponent<App::Game::View::IStageTrapView>()) {
        EXPECT_EQ(view->DeadType(), c.kind);
      }
      // The stove's fire burns only once lit; here it burns from the start.
      if (std::string(c.touched) == "Fire")
        trap->transform().Find("Fire")->sceneObject().GetComponent<zr::Collider>()->SetEnabled(true);
      Frames(3);

      const Outcome expected = c.outcomes[setting];
      EXPECT_EQ(Observed(), expected) << "expected " << Name(expected) << ", got " << Name(Observed());
      EXPECT_EQ(presenter->isFall(), expected != Outcome::None);
      EXPECT_EQ(HoldsTheHandle(), expected == Outcome::None) << "letting go removes the hands' joints";
      if (expected == Outcome::Damage) {
        EXPECT_GT(Vibrations(zr::services::HapticFeedback::Medium), 0) << "knocked off: the damage vibration";
      }
      if (expected == Outcome::None) {
        EXPECT_EQ(Vibrations(zr::services::HapticFeedback::Medium), 0);
      }
      if (expected == Outcome::Death) {
        EXPECT_EQ(dead, 1) << "the dead stream fires once";
        EXPECT_EQ(SkinLook(), *c.look ? std::string(c.look) : std::string())
            << "the skinned model shows the death";
      }
      Clean();
    }
  }
}

// The prisoner's shirt tears on the model that is seen: his skinned body's
// shirt slot, one step per hit at most every half second, the rest as worn.
TEST_F(TrapDecisionTest, PrisonersShirtTearsOnHisSkinnedModel) {
  Spawn(true, true, true);
  const std::vector<std::string> worn = SkinSlots();
  ASSERT_EQ(worn.size(), 7u);
  EXPECT_EQ(worn[0], "Materials/Rider/PrisonerPants");
  EXPECT_EQ(worn[1], "Materials/Rider/PrisonerShirt");
  ASSERT_NE(PlaceOnHips("Cannon"), nullptr);
  Frames(3);
  ASSERT_TRUE(presenter->isFall()) << "knocked off by the wall";
  std::vector<std::string> torn = worn;
  torn[1] = "Materials/Rider/PrisonerShirtTorn1";
  EXPECT_EQ(SkinSlots(), torn);
}

}  // namespace
