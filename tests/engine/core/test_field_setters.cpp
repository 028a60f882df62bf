// Fields declared with their setter: every visitor that writes goes through
// it, and visitors that only read never call it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace zr {
namespace {

ZR_ENUM(Gear, int, Low, High)

// A rule a template could break: the level stays within 0..10 and the gear
// is only ever set through its setter.
class Gauge : public Component {
  // The macro leaves the access public: level() and the members below are used from outside the
  // class although no public label is written.
  ZR_COMPONENT(Gauge)
  int level() const { return _level; }
  // Logs the raw argument before clamping, so a test can tell what was passed in from what was
  // stored: 40 is logged as 40 and stored as 10, -3 is stored as 0.
  void SetLevel(int level) {
    calls.push_back(level);
    _level = std::clamp(level, 0, 10);
  }
  Gear gear() const { return _gear; }
  void SetGear(Gear gear) {
    ++gearCalls;
    _gear = gear;
  }
  void Fields(FieldVisitor& f) override {
    f("level", _level, &Gauge::SetLevel, this);
    f("gear", _gear, &Gauge::SetGear, this);
    // Has no setter, so a template that writes just this field must leave calls and gearCalls
    // alone.
    f("label", _label);
  }

  std::vector<int> calls;  // every value SetLevel was given
  int gearCalls = 0;

 private:
  int _level = 5;
  Gear _gear = Gear::Low;
  std::string _label;
};

class FieldSettersTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Templates name components by type string, and Parse refuses an unknown one, so this has to
    // come before a test parses "Gauge".
    ComponentRegistry::Instance().Register<Gauge>();
  }
};

TEST_F(FieldSettersTest, WrittenValuesGoThroughTheSetterAndUnwrittenOnesDoNot) {
  auto t = Template::Parse(R"({"name": "A", "components": [{"type": "Gauge", "level": 40, "gear": "High"}]})",
                           "gauge.json");
  ASSERT_TRUE(t);
  Gauge* a = Instantiate(*t)->GetComponent<Gauge>();
  EXPECT_EQ(a->calls, std::vector<int>{40});
  EXPECT_EQ(a->level(), 10);
  EXPECT_EQ(a->gear(), Gear::High);
  EXPECT_EQ(a->gearCalls, 1);

  auto plain =
      Template::Parse(R"({"name": "B", "components": [{"type": "Gauge", "label": "x"}]})", "plain.json");
  ASSERT_TRUE(plain);
  Gauge* b = Instantiate(*plain)->GetComponent<Gauge>();
  EXPECT_TRUE(b->calls.empty());
  EXPECT_EQ(b->gearCalls, 0);
  EXPECT_EQ(b->level(), 5);
}

TEST_F(FieldSettersTest, AClonePassesTheLiveValuesThroughTheSetter) {
  auto inner = Template::Parse(R"({"name": "In", "components": [{"type": "Gauge", "level": 7}]})", "in.json");
  ASSERT_TRUE(inner);
  SceneObject* copy = Instantiate(*inner);
  ASSERT_NE(copy, nullptr);
  Gauge* g = copy->GetComponent<Gauge>();
  // Building the original already passed 7 through its setter. Clearing the list makes the last
  // check speak about the cloning alone.
  g->calls.clear();
  Gauge* clone = Instantiate(*copy)->GetComponent<Gauge>();
  EXPECT_EQ(clone->calls, std::vector<int>{7});
  EXPECT_TRUE(g->calls.empty()) << "cloning only reads the original";
}

TEST_F(FieldSettersTest, DumpingReadsWithoutCallingTheSetter) {
  SceneObject* o = SceneObject::Create("Live");
  Gauge* g = o->AddComponent<Gauge>();
  g->SetLevel(-3);
  g->calls.clear();
  const std::string dump = DumpTemplate(*o);
  EXPECT_NE(dump.find("\"level\": 0"), std::string::npos) << dump;
  EXPECT_TRUE(g->calls.empty());
  EXPECT_EQ(g->gearCalls, 0);
}

// Not a component: LoadAsset fills a plain struct through its Fields method.
struct Limits {
  float speed = 1.f;
  int setterCalls = 0;
  void SetSpeed(float s) {
    ++setterCalls;
    speed = std::max(s, 0.f);
  }
  void Fields(FieldVisitor& f) { f("speed", speed, &Limits::SetSpeed, this); }
};

TEST_F(FieldSettersTest, SettingsAssetsGoThroughTheSetterToo) {
  test::TempDir dir;
  std::ofstream(dir.path() / "Limits.json") << R"({"speed": -4})";
  const std::string previous = Resources::Root();
  Resources::SetRoot(dir.str());
  Limits limits;
  const bool loaded = Resources::LoadAsset("Limits", limits);
  // The root is shared state, so it is put back before the assertions. A failing ASSERT_TRUE
  // returns from the test at once and would leave the temporary folder in place for later tests.
  Resources::SetRoot(previous);
  ASSERT_TRUE(loaded);
  // The file holds -4, and max(-4, 0) stores 0. The default of 1 would mean that nothing was
  // written.
  EXPECT_EQ(limits.speed, 0.f);
  EXPECT_EQ(limits.setterCalls, 1);
}

}  // namespace
}  // namespace zr
