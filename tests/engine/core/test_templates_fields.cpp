// What a file's field values become: conversions, refusals, arrays and
// structs replacing defaults, and dumps that load back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"
#include "support/LogCapture.h"
#include "support/TemplateFixture.h"

namespace zr::test {
namespace {

using ::testing::HasSubstr;

// Lists whose defaults are not empty, so a replacement shows whether it starts afresh.
class EdgeLists : public Component {
  ZR_COMPONENT(EdgeLists)
  std::vector<Stats> _party{Stats{50, 9.f, {1, 2}}};
  // Three defaults against the single value in the test's file, so a merge that kept the tail
  // would show up as a wrong size.
  std::vector<float> _weights{1.f, 2.f, 3.f};
  std::vector<Ref<SceneObject>> _refs;
  // Differs from a fresh Stats (hp 10, speed 1), which lets the test tell a value kept from this
  // default from one the struct type supplied.
  Stats _stats{70, 7.f, {7}};
  // The names are the JSON keys the tests write, so renaming one here means renaming it in their
  // templates.
  void Fields(FieldVisitor& f) override {
    f("_party", _party);
    f("_weights", _weights);
    f("_refs", _refs);
    f("_stats", _stats);
  }
};

// A field JSON cannot hold as a number by default.
class EdgeUnbounded : public Component {
  ZR_COMPONENT(EdgeUnbounded)
  float _reach = std::numeric_limits<float>::infinity();
  Vector3 _limit{1, 2, 3};
  // A finite default that differs from what the dump test stores, so a reload that falls back to
  // it is recognisable.
  std::vector<double> _marks{0.5};
  // An ordinary value beside the unrepresentable ones: it has to survive a dump in which its
  // neighbours are left out.
  int _count = 1;
  void Fields(FieldVisitor& f) override {
    f("_reach", _reach);
    f("_limit", _limit);
    f("_marks", _marks);
    f("_count", _count);
  }
};

// The template fixture with the two types above registered.
class TemplateFieldsTest : public TemplatesTest {
 protected:
  // Templates name components by string, so both types have to be registered before a test parses
  // or instantiates one that uses them.
  void SetUp() override {
    TemplatesTest::SetUp();
    ComponentRegistry::Instance().Register<EdgeLists>();
    ComponentRegistry::Instance().Register<EdgeUnbounded>();
  }
};

// Follows values through three layers: the component's defaults, Inner's file, then Outer's
// overrides. A list is taken whole from the last layer that gives it, while a struct collects
// fields from all three.
TEST_F(TemplateFieldsTest, ArraysReplaceTheWholeVectorWithElementsStartingFromTheirDefaults) {
  UseScratchRoot();
  Write("Inner.json", R"({"name": "Inner", "components": [{"type": "EdgeLists",
      "_party": [{"hp": 3, "marks": [4]}, {"hp": 4}], "_weights": [5],
      "_refs": ["Kid", "."], "_stats": {"hp": 1}}],
      "children": [{"name": "Kid"}]})");
  // Plain takes Inner as it is, and Changed overrides the component on "." (Inner's root). The ref
  // "Plain/Kid" is written in Outer and resolves from Outer's root, since Changed has no child
  // called Plain.
  Write("Outer.json", R"({"name": "Outer", "children": [
      {"template": "Inner", "name": "Plain"},
      {"template": "Inner", "name": "Changed", "overrides": {".": {"EdgeLists": {
          "_party": [{"speed": 5}], "_weights": [], "_refs": ["Plain/Kid", null], "_stats": {"speed": 2}}}}}]})");
  TemplateError error;
  SceneObject* outer = Instantiate("Outer");
  ASSERT_TRUE(outer);

  EdgeLists* plain = At(outer, "Plain")->GetComponent<EdgeLists>();
  ASSERT_EQ(plain->_party.size(), 2u);
  // The first element is the file's, not the component's default element merged with it.
  EXPECT_EQ(plain->_party[0].hp, 3);
  // The file leaves speed out, so it is the 1 of a fresh Stats and not the 9 of the component's
  // default element.
  EXPECT_EQ(plain->_party[0].speed, 1.f);
  EXPECT_EQ(plain->_party[0].marks, (std::vector<int>{4}));
  EXPECT_EQ(plain->_party[1].hp, 4);
  // Neither the first element's {4} nor the default element's {1, 2} leaks into the second one.
  EXPECT_TRUE(plain->_party[1].marks.empty());
  EXPECT_EQ(plain->_weights, (std::vector<float>{5}));
  ASSERT_EQ(plain->_refs.size(), 2u);
  EXPECT_EQ(plain->_refs[0].get(), At(outer, "Plain/Kid"));
  EXPECT_EQ(plain->_refs[1].get(), At(outer, "Plain"));
  // A struct is changed field by field.
  EXPECT_EQ(plain->_stats.hp, 1);
  // Here 7 comes from EdgeLists' own default: an omitted struct field keeps what the component
  // already had, unlike an omitted field of an array element.
  EXPECT_EQ(plain->_stats.speed, 7.f);

  EdgeLists* changed = At(outer, "Changed")->GetComponent<EdgeLists>();
  ASSERT_EQ(changed->_party.size(), 1u);
  // An overriding list starts afresh too: hp is 10 from Stats, not 3 from Inner's first element
  // and not 50 from the component.
  EXPECT_EQ(changed->_party[0].hp, 10);
  EXPECT_EQ(changed->_party[0].speed, 5.f);
  EXPECT_TRUE(changed->_party[0].marks.empty());
  // An empty array is a value in its own right and clears the inherited {5}; it does not mean
  // "unchanged".
  EXPECT_TRUE(changed->_weights.empty());
  ASSERT_EQ(changed->_refs.size(), 2u);
  EXPECT_EQ(changed->_refs[0].get(), At(outer, "Plain/Kid"));
  // The null stays in the list as an empty ref, so the size is still 2 and Inner's "." at this
  // index is gone.
  EXPECT_FALSE(changed->_refs[1]);
  // Outer's override gives only speed, so hp keeps Inner's 1. The pair goes from 70/7 to 1/7 to
  // 1/2.
  EXPECT_EQ(changed->_stats.hp, 1);
  EXPECT_EQ(changed->_stats.speed, 2.f);

  // Settings assets replace lists the same way.
  struct Settings {
    // As with _party, the default element is unlike a fresh Stats, so hp 10 after loading rules
    // out a merge with 50.
    std::vector<Stats> levels{Stats{50, 9.f, {1}}};
    void Fields(FieldVisitor& f) { f("levels", levels); }
  } settings;
  Write("Settings.json", R"({"levels": [{"speed": 3}]})");
  ASSERT_TRUE(Resources::LoadAsset("Settings", settings));
  ASSERT_EQ(settings.levels.size(), 1u);
  EXPECT_EQ(settings.levels[0].hp, 10);
  EXPECT_TRUE(settings.levels[0].marks.empty());
}

// One row of the table below. A row without a path has to parse; otherwise the parse has to fail
// at exactly that path, with a message containing the given text.
struct ValueCase {
  const char* what;
  // Pasted in after the "type" member, so it must be comma-separated members without outer braces.
  const char* fields;     // inline fields of a Probe
  const char* path = "";  // where it is refused; "" when accepted
  const char* message = "";
};

// Refusals are checked on Template::Parse alone, with no object built. The accepted numbers are
// then instantiated at the end to see what reaches the fields.
TEST_F(TemplateFieldsTest, ValuesOfTheWrongKindOrOutOfRangeAreRefusedOthersConvertExactly) {
  // Several numbers sit just past a limit: 18446744073709551615 is 2^64 - 1, and -2147483649 is
  // one below the smallest 32-bit int. 4294967301 is 2^32 + 5, which would turn into a plausible 5
  // if it were cut to 32 bits before the range check.
  const ValueCase cases[] = {
      {"1e20 into an int", R"("_count": 1e20)", "/components/0/_count", "expected an integer"},
      {"beyond int64", R"("_big": 18446744073709551615)", "/components/0/_big", "out of range"},
      {"below int", R"("_count": -2147483649)", "/components/0/_count", "out of range for an int"},
      {"a float with a fraction into an int", R"("_count": 2.0)", "/components/0/_count",
       "expected an integer"},
      {"0 as a bool", R"("_flag": 0)", "/components/0/_flag", "expected true or false"},
      {"beyond float", R"("_ratio": 1e39)", "/components/0/_ratio", "out of range for a float"},
      {"a string as a float", R"("_ratio": "1")", "/components/0/_ratio", "expected a number"},
      {"enum out of its members", R"("_mood": true)", "/components/0/_mood", "expected a member name"},
      {"enum number beyond its storage", R"("_mood": 4294967301)", "/components/0/_mood",
       "4294967301 does not fit Mood (-2147483648 to 2147483647)"},
      {"a quaternion of zero length", R"("_turn": {"x": 0, "y": 0, "z": 0, "w": 0})", "/components/0/_turn",
       "zero length"},
      {"a quaternion with an extra key", R"("_turn": {"x": 0, "y": 0, "z": 0, "w": 1, "v": 0})",
       "/components/0/_turn", "exactly x, y, z and w"},
      {"a colour of five floats", R"("_tint": [1, 1, 1, 1, 1])", "/components/0/_tint", "expected a colour"},
      {"a resource path with a backslash", R"("_asset": "Parts\\Hand")", "/components/0/_asset",
       "not a relative path"},
      {"an absolute resource path", R"("_asset": "/Parts/Hand")", "/components/0/_asset",
       "not a relative path"},
      {"an array for a struct", R"("_stats": [1])", "/components/0/_stats", "expected an object"},
      {"an object for an array", R"("_weights": {"0": 1})", "/components/0/_weights", "expected an array"},
      {"a ref array holding a number", R"("_targets": [".", 3])", "/components/0/_targets/1",
       "expected a path string or null"},
      {"a ref array holding a missing path", R"("_targets": [".", "Nope"])", "/components/0/_targets/1",
       "no object at path \"Nope\""},
      {"a ref with an empty segment", R"("_hand": "Kid//Tip")", "/components/0/_hand", "empty name in path"},
      {"ints into floats", R"("_ratio": 3, "_precise": -2, "_v3": [1, 2, 3])"},
      {"enum by number outside its members", R"("_mood": 2, "_rawMood": -7)"},
      {"null resource path and ref", R"("_asset": null, "_hand": null)"},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    // The closing "}]}" ends the Probe, the components array and the root object. The child Kid
    // makes the first segment of "Kid//Tip" real, leaving the empty segment as the thing to
    // refuse.
    std::string json =
        std::string(R"({"name": "A", "children": [{"name": "Kid"}], "components": [{"type": "Probe", )") +
        c.fields + "}]}";
    TemplateError error;
    auto t = Template::Parse(json, "values.json", &error);
    // An ASSERT leaves the whole test, so a failure on an accepted row also skips the rows after
    // it; a failed EXPECT on a refused row lets the loop go on.
    if (*c.path == 0) {
      ASSERT_TRUE(t) << error.ToString();
      continue;
    }
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(error.path, c.path);
    EXPECT_THAT(error.message, HasSubstr(c.message));
  }

  auto t = Template::Parse(R"({"name": "A", "components": [{"type": "Probe", "_ratio": 3, "_precise": -2,
      "_mood": 2, "_rawMood": -7, "_big": -9223372036854775808}]})",
                           "values.json");
  ASSERT_TRUE(t);
  SceneObject* a = Instantiate(*t);
  ASSERT_TRUE(a);
  Probe* p = a->GetComponent<Probe>();
  EXPECT_EQ(p->_ratio, 3.f);
  EXPECT_EQ(p->_precise, -2.0);
  // Compared as ints because the numbers need not match any named member; the enum has to carry
  // them unchanged.
  EXPECT_EQ(static_cast<int>(p->_mood), 2);
  EXPECT_EQ(static_cast<int>(p->_rawMood), -7);
  EXPECT_EQ(p->_big, std::numeric_limits<int64_t>::min());
}

// Each round dumps a live object, parses the text and builds a second object from it, so only what
// the text or the component's defaults hold can arrive.
TEST_F(TemplateFieldsTest, DumpsOfValuesJsonCannotHoldStillLoadBack) {
  SceneObject* a = SceneObject::Create("A");
  auto* u = a->AddComponent<EdgeUnbounded>();
  // Not the default 1, so finding 5 in the copy proves that it travelled through the dump.
  u->_count = 5;
  std::string dump = DumpTemplate(*a);
  TemplateError error;
  auto t = Template::Parse(dump, "dump.json", &error);
  ASSERT_TRUE(t) << error.ToString() << "\n" << dump;
  SceneObject* b = Instantiate(*t);
  ASSERT_TRUE(b);
  auto* ub = b->GetComponent<EdgeUnbounded>();
  EXPECT_EQ(ub->_count, 5);
  // JSON has no infinity, so this one comes from the new component's own default.
  EXPECT_EQ(ub->_reach, std::numeric_limits<float>::infinity());

  // Non-finite values the default does not share are left out too, not
  // written as null: the reload gets the default there.
  u->_limit.y = std::nanf("");
  // One bad element costs the whole list: the finite 1 is not kept, and the reload yields the
  // default {0.5}.
  u->_marks = {1, -std::numeric_limits<double>::infinity()};
  dump = DumpTemplate(*a);
  t = Template::Parse(dump, "dump.json", &error);
  ASSERT_TRUE(t) << error.ToString() << "\n" << dump;
  EXPECT_THAT(dump, ::testing::Not(HasSubstr("null")));
  b = Instantiate(*t);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->GetComponent<EdgeUnbounded>()->_limit, Vector3(1, 2, 3));
  EXPECT_EQ(b->GetComponent<EdgeUnbounded>()->_marks, (std::vector<double>{0.5}));
}

}  // namespace
}  // namespace zr::test
