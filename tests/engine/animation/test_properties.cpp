/*
 * Tests how clip curves reach component fields by name. AnimatableProperties maps a component type
 * and a property name to a getter and setter, either for one fixed name or for a family of names
 * with a common prefix. The fixture registers both kinds for a small Dial component next to the
 * engine's own. The tests then resolve names directly, play clips that drive several component
 * types at once, and check that a curve that cannot be bound is reported without stopping the
 * others.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/EngineComponents.h"
#include "engine/animation/AnimatableProperties.h"
#include "engine/animation/Animation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/AnimationFixture.h"
#include "support/LogCapture.h"

namespace zr {
namespace {

class Dial : public Component {
  ZR_COMPONENT(Dial)
  float needle = 0;
  // Reached by the names gauge0 to gauge2, through the family registered in the fixture.
  float gauges[3] = {0, 0, 0};
};

class PropertiesTest : public test::AnimationTest {
 protected:
  void SetUp() override {
    AnimationTest::SetUp();
    RegisterEngineComponents(ComponentRegistry::Instance());
    auto& p = AnimatableProperties::Instance();
    p.Add<Dial>(
        "needle", [](Dial& d) { return d.needle; }, [](Dial& d, float v) { d.needle = v; });
    // The function gets what follows the prefix: "gauge2" arrives as "2" and yields accessors for
    // gauges[2]. An empty result refuses the name, as for "gauge7" or plain "gauge". The length is
    // tested first, so rest[0] is not read from an empty view. The index is captured by value
    // because the accessors live on after this call returns.
    p.AddFamily<Dial>("gauge", [](std::string_view rest) -> PropertyOf<Dial> {
      if (rest.size() != 1 || rest[0] < '0' || rest[0] > '2') return {};
      const int i = rest[0] - '0';
      return {[i](Dial& d) { return d.gauges[i]; }, [i](Dial& d, float v) { d.gauges[i] = v; }};
    });
  }
};

TEST_F(PropertiesTest, TheRegistryResolvesNamesAndFamiliesAndExplainsRefusals) {
  auto& p = AnimatableProperties::Instance();
  SceneObject* o = SceneObject::Create("Gauge");
  auto* dial = o->AddComponent<Dial>();
  AnimatableProperties::Bound bound;
  ASSERT_TRUE(p.Resolve(*o, "Dial", "gauge2", bound));
  // Resolve hands back the component together with its accessor, so the pair can be used again
  // without another lookup by name.
  bound.accessor.set(*bound.component, 4);
  EXPECT_FLOAT_EQ(dial->gauges[2], 4);
  EXPECT_FLOAT_EQ(bound.accessor.get(*bound.component), 4);

  struct Case {
    const char* component;
    const char* property;
    const char* why;
  } cases[] = {
      {"Gizmo", "x", "no animatable properties for component type \"Gizmo\""},
      {"Dial", "hand", "Dial has no animatable property \"hand\""},
      {"Dial", "gauge7", "Dial has no animatable property \"gauge7\""},
      {"Dial", "gauge", "Dial has no animatable property \"gauge\""},
      {"Image", "color.a", "\"Gauge\" has no Image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    std::string why;
    EXPECT_FALSE(p.Resolve(*o, c.component, c.property, bound, &why));
    EXPECT_EQ(why, c.why);
  }
}

TEST_F(PropertiesTest, ClipsAnimateImageAlphaRectPositionsAndAMaterialFloat) {
  SceneObject* panel = SceneObject::Create("Panel");
  SceneObject* title = SceneObject::Create("Title", &panel->transform());
  auto* image = title->AddComponent<Image>();
  auto* rect = title->GetComponent<RectTransform>();  // every graphic has one
  if (!rect) rect = title->AddComponent<RectTransform>();
  SceneObject* ring = SceneObject::Create("Ring", &panel->transform());
  auto* renderer = ring->AddComponent<MeshRenderer>();
  auto shared = std::make_shared<Material>("Unlit");
  shared->SetFloat("_Arc2", 0);
  renderer->SetSharedMaterial(shared);
  auto* dial = panel->AddComponent<Dial>();

  auto clip = std::make_shared<AnimationClip>();
  clip->name = "Show";
  clip->length = 1;
  // Builds a curve one value wide, since each property curve drives a single float.
  auto ramp = [](float from, float to) {
    return test::Keys(CurveInterpolation::Linear, 1, {0, 1}, {from, to});
  };
  // Paths are relative to the object with the player: Title and Ring are its children, and the
  // empty path is the panel itself.
  clip->properties.push_back({"Title", "Image", "color.a", ramp(0, 1)});
  clip->properties.push_back({"Title", "RectTransform", "anchoredPosition.y", ramp(-300, 0)});
  clip->properties.push_back({"Ring", "MeshRenderer", "material._Arc2", ramp(0, 360)});
  clip->properties.push_back({"", "Dial", "needle", ramp(1, 0)});
  auto* player = panel->AddComponent<Animation>();
  player->SetClip(clip);
  player->Play();
  // A quarter of the way along each ramp: alpha 0.25, y = -300 + 75 = -225, arc 360 / 4 = 90, and
  // needle 1 - 0.25 = 0.75.
  player->Evaluate(0.25f);
  EXPECT_NEAR(image->color().a, 0.25f, 1e-5f);
  EXPECT_NEAR(rect->anchoredPosition().y, -225.f, 1e-3f);
  EXPECT_NEAR(renderer->sharedMaterial()->GetFloat("_Arc2"), 90.f, 1e-3f);
  EXPECT_FLOAT_EQ(shared->GetFloat("_Arc2"), 0);  // the renderer's own copy moves, not the shared material
  EXPECT_NEAR(dial->needle, 0.75f, 1e-5f);
}

TEST_F(PropertiesTest, ACurveOnAMissingComponentIsLoggedAndTheRestStillPlays) {
  test::LogCapture log(true);
  SceneObject* o = SceneObject::Create("Half");
  auto* dial = o->AddComponent<Dial>();
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "Half";
  clip->length = 1;
  // The curve that cannot be bound comes first, so the needle moves only if playback carries on
  // past the failure. With one key each, the curves hold 0.5 at any time.
  clip->properties.push_back({"", "Image", "color.a", test::Keys(CurveInterpolation::Step, 1, {0}, {0.5f})});
  clip->properties.push_back({"", "Dial", "needle", test::Keys(CurveInterpolation::Step, 1, {0}, {0.5f})});
  auto* player = o->AddComponent<Animation>();
  player->SetClip(clip);
  player->Play();
  player->Evaluate(0.1f);
  EXPECT_FLOAT_EQ(dial->needle, 0.5f);
  EXPECT_NE(log.Text().find("\"Half\" has no Image"), std::string::npos) << log.Text();
}

}  // namespace
}  // namespace zr
