// Templates and resources at their edges: deep nesting, overrides crossing
// levels, arrays replacing defaults, odd values, hostile files and folders.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "test_templates_types.h"

namespace zr::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Paths are relative to root and leave out its own name, as in "C2/Leaf". An unresolved path gives
// nullptr, so use ASSERT_TRUE on the result before dereferencing it where the path itself is under
// test.
SceneObject* At(SceneObject* root, std::string_view path) {
  Transform* t = root->transform().Find(path);
  return t ? &t->sceneObject() : nullptr;
}

// Lists whose defaults are not empty, so a replacement shows whether it starts afresh.
class EdgeLists : public Component {
  ZR_COMPONENT(EdgeLists)
  std::vector<Stats> _party{Stats{50, 9.f, {1, 2}}};
  // These values differ from both Stats' own defaults (hp 10, speed 1, no marks) and the values in
  // the test files, so each assertion can tell which layer a number came from.
  std::vector<float> _weights{1.f, 2.f, 3.f};
  std::vector<Ref<SceneObject>> _refs;
  Stats _stats{70, 7.f, {7}};
  // The strings are the keys the JSON files use, so renaming one here means renaming it in the
  // files the tests write.
  void Fields(FieldVisitor& f) override {
    f("_party", _party);
    f("_weights", _weights);
    f("_refs", _refs);
    f("_stats", _stats);
  }
};

// A type whose registered factory makes nothing.
class EdgeOrphan : public Component {
  // SetUp leaves this type unregistered; the one test that uses it registers a factory returning
  // an empty pointer.
  ZR_COMPONENT(EdgeOrphan)
  void Fields(FieldVisitor&) override {}
};

// A field JSON cannot hold as a number by default.
class EdgeUnbounded : public Component {
  ZR_COMPONENT(EdgeUnbounded)
  float _reach = std::numeric_limits<float>::infinity();
  // _limit and _marks have finite defaults on purpose: a test later puts NaN and infinity into
  // them and looks for these defaults after a reload.
  Vector3 _limit{1, 2, 3};
  std::vector<double> _marks{0.5};
  // An ordinary field, to show that leaving out its neighbours does not lose the rest of the
  // component.
  int _count = 1;
  void Fields(FieldVisitor& f) override {
    f("_reach", _reach);
    f("_limit", _limit);
    f("_marks", _marks);
    f("_count", _count);
  }
};

// The template fixture, plus a scratch resources root to write files into.
class TemplateEdgeTest : public TemplatesTest {
 protected:
  // A file naming an unknown component type is refused, so both types must be in the registry
  // before a test loads a file that uses them.
  void SetUp() override {
    TemplatesTest::SetUp();
    ComponentRegistry::Instance().Register<EdgeLists>();
    ComponentRegistry::Instance().Register<EdgeUnbounded>();
  }
  // Tests that load the fixture's own resources, such as "Parts/Hand" or "Rig", must not call this
  // first, since names are then looked up in the scratch folder.
  void UseScratchRoot() { Resources::SetRoot((dir.path() / "res").string()); }
  // Replaces any earlier file at the same path, which the cache test relies on. The temporary
  // stream closes at the end of its statement, so the text is on disk before a following load
  // reads it.
  void Write(const std::string& rel, const std::string& text) {
    fs::path p = dir.path() / "res" / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  TempDir dir;
};

// A holds two Bs, each B holds two Cs and each C holds one Leaf. The files give the same fields
// different values at different levels, so the assertions show which file wins and from which root
// each ref is resolved.
TEST_F(TemplateEdgeTest, NestingThreeLevelsDeepKeepsEveryOverrideAndRefInItsOwnCopy) {
  UseScratchRoot();
  Write("C.json", R"({"name": "C", "components": [{"type": "Pointer", "_target": "Leaf"}],
                      "children": [{"name": "Leaf", "components": [{"type": "Grip"}]}]})");
  // Override keys are paths from the nested instance, with "." meaning the instance itself, but
  // ref values inside an override are resolved from the file that writes it. So "C1/Leaf" is
  // looked up from B although it is set on C2.
  Write("B.json", R"({"name": "B", "components": [{"type": "Pointer", "_target": "C2/Leaf"}],
      "children": [
        {"template": "C", "name": "C1"},
        {"template": "C", "name": "C2", "overrides": {
           ".": {"Pointer": {"_target": "C1/Leaf"}},
           "Leaf": {"Grip": {"_strength": 2}}}}]})");
  // The override finds its object by the old name, "C2/Leaf", and renames it in the same entry,
  // while A's own refs already use the new name, "B2/C2/Tip". "B1/C2" lets an override inside B2
  // point at the sibling copy.
  Write("A.json",
        R"({"name": "A", "components": [{"type": "Probe", "_hand": "B2/C2/Tip", "_grip": "B2/C1/Leaf"}],
      "children": [
        {"template": "B", "name": "B1"},
        {"template": "B", "name": "B2", "active": false, "position": [1, 2, 3], "overrides": {
           "C2/Leaf": {"name": "Tip", "Grip": {"_strength": 3}},
           "C1": {"Pointer": {"_target": "B1/C2"}, "active": false}}}]})");
  TemplateError error;
  auto t = Resources::LoadTemplate("A", &error);
  ASSERT_TRUE(t) << error.ToString();
  // Each C is 2 objects with its Leaf, each B is 1 + 2 * 2 = 5, and A adds itself: 1 + 2 * 5 = 11.
  EXPECT_EQ(t->objectCount(), 1 + 2 * (1 + 2 * 2));
  SceneObject* a = Instantiate(*t);
  ASSERT_TRUE(a);
  SceneObject* b1 = At(a, "B1");
  SceneObject* b2 = At(a, "B2");
  ASSERT_TRUE(b1 && b2);
  EXPECT_TRUE(b1->activeSelf());
  EXPECT_FALSE(b2->activeSelf());
  EXPECT_EQ(b1->transform().localPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(b2->transform().localPosition(), Vector3(1, 2, 3));

  // B's own refs and overrides, in each copy of B.
  for (SceneObject* b : {b1, b2}) {
    SCOPED_TRACE(b->name());
    // The rename applies to B2 alone, so the same object has a different path in each copy.
    SceneObject* leaf2 = At(b, b == b1 ? "C2/Leaf" : "C2/Tip");
    ASSERT_TRUE(leaf2);
    // B wrote this ref as "C2/Leaf". In B2 it must still reach the object that A renamed to Tip.
    EXPECT_EQ(b->GetComponent<Pointer>()->_target.get(), leaf2);
    EXPECT_EQ(At(b, "C2")->GetComponent<Pointer>()->_target.get(), At(b, "C1/Leaf"));
    // C's own ref survives the outer rename of its target.
    EXPECT_EQ(At(b, "C2")->GetComponent<Pointer>()->_target.get(), At(b, "C1/Leaf"));
    // No file sets a strength for C1's Leaf, so it shows Grip's default, and that C2's override
    // did not spill over to its sibling.
    EXPECT_EQ(At(b, "C1/Leaf")->GetComponent<Grip>()->strength(), 1);
  }
  // B's override gives 2 in both copies; A's override of B2 is applied over it and gives 3, so the
  // outermost file wins.
  EXPECT_EQ(At(b1, "C2/Leaf")->GetComponent<Grip>()->strength(), 2);
  EXPECT_EQ(At(b2, "C2/Tip")->GetComponent<Grip>()->strength(), 3);
  // The "." entry put its Pointer values on C2 itself, and no Pointer may appear on the leaf below
  // it.
  EXPECT_EQ(At(b2, "C2/Tip")->GetComponent<Pointer>(), nullptr);
  // A's override of B2's C1 points into B1; B1's C1 keeps C's own target.
  EXPECT_EQ(At(b2, "C1")->GetComponent<Pointer>()->_target.get(), At(b1, "C2"));
  EXPECT_FALSE(At(b2, "C1")->activeSelf());
  EXPECT_EQ(At(b1, "C1")->GetComponent<Pointer>()->_target.get(), At(b1, "C1/Leaf"));
  // Refs from the outermost file through two levels, after a rename.
  Probe* p = a->GetComponent<Probe>();
  EXPECT_EQ(p->_hand.get(), At(b2, "C2/Tip"));
  // The path names an object but the field is a Ref to a Grip, so it resolves to that object's
  // component.
  EXPECT_EQ(p->_grip.get(), At(b2, "C1/Leaf")->GetComponent<Grip>());

  // Nothing under the inactive B2 woke.
  for (const std::string& entry : AwakeLog()) EXPECT_THAT(entry, ::testing::Not(HasSubstr("Tip")));
  // The name check above misses B2's other leaf, which is still called Leaf; the count catches it.
  // B1's Pointers are awake too but write no entry, which leaves 1 + 2 = 3.
  EXPECT_EQ(AwakeLog().size(), 1u + 2u);  // A's Probe, B1's two Leaf Grips
}

TEST_F(TemplateEdgeTest, ArraysReplaceTheWholeVectorWithElementsStartingFromTheirDefaults) {
  UseScratchRoot();
  // Inner sets some of each element's fields and leaves the rest out, so the missing ones reveal
  // what an element starts from.
  Write("Inner.json", R"({"name": "Inner", "components": [{"type": "EdgeLists",
      "_party": [{"hp": 3, "marks": [4]}, {"hp": 4}], "_weights": [5],
      "_refs": ["Kid", "."], "_stats": {"hp": 1}}],
      "children": [{"name": "Kid"}]})");
  // Plain uses Inner as it stands, and Changed overrides the same fields again from outside.
  // "Plain/Kid" is resolved from Outer, so the ref crosses into the other instance.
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
  // 1 is Stats' own default. Reusing the component's default element would have left its speed of
  // 9 here and its marks {1, 2} below.
  EXPECT_EQ(plain->_party[0].speed, 1.f);
  EXPECT_EQ(plain->_party[0].marks, (std::vector<int>{4}));
  EXPECT_EQ(plain->_party[1].hp, 4);
  EXPECT_TRUE(plain->_party[1].marks.empty());
  EXPECT_EQ(plain->_weights, (std::vector<float>{5}));
  ASSERT_EQ(plain->_refs.size(), 2u);
  EXPECT_EQ(plain->_refs[0].get(), At(outer, "Plain/Kid"));
  EXPECT_EQ(plain->_refs[1].get(), At(outer, "Plain"));
  // A struct is changed field by field.
  EXPECT_EQ(plain->_stats.hp, 1);
  // The file gives hp alone, so speed keeps the 7 from EdgeLists' initialiser. Unlike list
  // elements, a struct field is merged into its current value.
  EXPECT_EQ(plain->_stats.speed, 7.f);

  EdgeLists* changed = At(outer, "Changed")->GetComponent<EdgeLists>();
  ASSERT_EQ(changed->_party.size(), 1u);
  // Hp comes from Stats' default of 10, not from Inner's 3 or the component's 50: the override's
  // list is built afresh, not laid over the template's.
  EXPECT_EQ(changed->_party[0].hp, 10);
  EXPECT_EQ(changed->_party[0].speed, 5.f);
  EXPECT_TRUE(changed->_party[0].marks.empty());
  // An empty array is a value in its own right and clears the list; it does not mean "leave as it
  // was".
  EXPECT_TRUE(changed->_weights.empty());
  ASSERT_EQ(changed->_refs.size(), 2u);
  EXPECT_EQ(changed->_refs[0].get(), At(outer, "Plain/Kid"));
  // A null entry keeps its place as an empty ref, so the list still has two elements.
  EXPECT_FALSE(changed->_refs[1]);
  // The layers add up per field: the component gives hp 70 and speed 7, Inner changes hp to 1, and
  // Outer changes speed to 2.
  EXPECT_EQ(changed->_stats.hp, 1);
  EXPECT_EQ(changed->_stats.speed, 2.f);

  // Settings assets replace lists the same way.
  struct Settings {
    std::vector<Stats> levels{Stats{50, 9.f, {1}}};
    // A settings struct needs no base class, just a Fields method taking the visitor.
    void Fields(FieldVisitor& f) { f("levels", levels); }
  } settings;
  Write("Settings.json", R"({"levels": [{"speed": 3}]})");
  ASSERT_TRUE(Resources::LoadAsset("Settings", settings));
  ASSERT_EQ(settings.levels.size(), 1u);
  EXPECT_EQ(settings.levels[0].hp, 10);
  EXPECT_TRUE(settings.levels[0].marks.empty());
}

// One row of the table below. An empty path doubles as the mark of an accepted case, so a refused
// case must give the path where its error is reported.
struct ValueCase {
  const char* what;
  const char* fields;     // inline fields of a Probe
  const char* path = "";  // where it is refused; "" when accepted
  const char* message = "";
};

// The table checks what Parse accepts or refuses and with which message. The values that accepted
// numbers turn into are checked after the loop on an instantiated object.
TEST_F(TemplateEdgeTest, ValuesOfTheWrongKindOrOutOfRangeAreRefusedOthersConvertExactly) {
  // Several numbers sit just past a limit: 18446744073709551615 is 2^64 - 1, above the int64
  // maximum, and -2147483649 is one below the smallest int. 4294967301 is 2^32 + 5, which would
  // pass for 5 if cut to 32 bits. 2.0 is refused for an int although it is whole, because it is
  // written as a float.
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
    // The Probe is the first component, which is why the expected paths begin with /components/0.
    // The Kid child gives the ref cases a real object to start from.
    std::string json =
        std::string(R"({"name": "A", "children": [{"name": "Kid"}], "components": [{"type": "Probe", )") +
        c.fields + "}]}";
    TemplateError error;
    auto t = Template::Parse(json, "values.json", &error);
    // Accepted rows stop here, since they have no error to compare.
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
  // Numbers without a matching enum member are kept as they are, so the casts compare the raw
  // values.
  EXPECT_EQ(static_cast<int>(p->_mood), 2);
  EXPECT_EQ(static_cast<int>(p->_rawMood), -7);
  // -9223372036854775808 is the lowest int64, the edge of the accepted range, and must arrive
  // exactly.
  EXPECT_EQ(p->_big, std::numeric_limits<int64_t>::min());
}

struct DuplicateCase {
  const char* what;
  const char* json;
  const char* path;
};

// A JSON reader could quietly let the last of two equal keys win. Here the second key is an error
// whose path ends in that key, at whatever depth it sits.
TEST_F(TemplateEdgeTest, DuplicateKeysAreRefusedWhereverTheyAre) {
  const DuplicateCase cases[] = {
      {"object key", R"({"name": "A", "name": "B"})", "/name"},
      {"component field",
       R"({"name": "A", "components": [{"type": "Grip", "_strength": 1, "_strength": 2}]})",
       "/components/0/_strength"},
      {"override path",
       R"({"name": "A", "children": [{"template": "Parts/Hand", "overrides": {
           "Finger": {"active": false}, "Finger": {"active": true}}}]})",
       "/children/0/overrides/Finger"},
      {"inside an array of structs",
       R"({"name": "A", "components": [{"type": "Probe", "_party": [{}, {"hp": 1, "hp": 2}]}]})",
       "/components/0/_party/1/hp"},
      {"scene key", R"({"scene": true, "objects": [], "objects": []})", "/objects"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    TemplateError error;
    EXPECT_EQ(Template::Parse(c.json, "dup.json", &error), nullptr);
    EXPECT_EQ(error.file, "dup.json");
    EXPECT_EQ(error.path, c.path);
    EXPECT_THAT(error.message, HasSubstr("duplicate key"));
    // A refusal is logged once, even though the caller also receives it through the error
    // argument.
    EXPECT_EQ(log.Messages().size(), 1u);
  }
  // Settings files too; the struct is untouched.
  UseScratchRoot();
  Write("Dup.json", R"({"lives": 1, "lives": 2})");
  // The default of 3 differs from both values in the file, so a partly applied load would show.
  struct Settings {
    int lives = 3;
    void Fields(FieldVisitor& f) { f("lives", lives); }
  } settings;
  LogCapture log;
  TemplateError error;
  EXPECT_FALSE(Resources::LoadAsset("Dup", settings, &error));
  EXPECT_EQ(error.path, "/lives");
  EXPECT_THAT(error.message, HasSubstr("duplicate key"));
  // A failed load must not have written the first "lives" before finding the second.
  EXPECT_EQ(settings.lives, 3);
  // The same name in different objects is fine.
  EXPECT_TRUE(Template::Parse(R"({"name": "A", "children": [{"name": "A"}, {"name": "A"}]})", "ok.json"));
}

// Covers two kinds of excess: text nested very deeply, and small files that multiply into a huge
// number of objects.
TEST_F(TemplateEdgeTest, HugeOrDeeplyNestedFilesAreRefusedWithoutCrashingOrHanging) {
  LogCapture log;
  TemplateError error;
  // Deep JSON, as a field value, as children, and as the whole file.
  const int depth = 100000;
  std::string deepArray = std::string(depth, '[') + std::string(depth, ']');
  EXPECT_FALSE(
      Template::Parse(R"({"name": "A", "components": [{"type": "Probe", "_weights": )" + deepArray + "}]}",
                      "deep.json", &error));
  // The error is placed at the first element, where an array stands in place of a float, so the
  // 100000 levels do not end up in the path.
  EXPECT_EQ(error.path, "/components/0/_weights/0");
  EXPECT_FALSE(Template::Parse(deepArray, "deep.json", &error));
  std::string deepChildren;
  // Each round opens an object and an array, so 1000 rounds nest the text about 2000 levels deep.
  // The second loop closes them in the same number.
  for (int i = 0; i < 1000; ++i) deepChildren += R"({"name": "N", "children": [)";
  deepChildren += R"({"name": "Leaf"})";
  for (int i = 0; i < 1000; ++i) deepChildren += "]}";
  EXPECT_FALSE(Template::Parse(deepChildren, "deep.json", &error));
  EXPECT_THAT(error.message, HasSubstr("nested too deeply"));

  // Templates that each nest the next one twice: 2^24 objects if flattened.
  UseScratchRoot();
  // L0 to L23 each nest the next file twice, and L24 is the single Grip object that ends the
  // chain. From L16 there are 8 doublings, 2^9 - 1 = 511 objects, which must load; from L0 the
  // count runs into the tens of millions.
  const int levels = 24;
  // The raw strings end right after "Fan/L" so the number can be joined on, and reopen with the
  // closing quote. Files may name ones not yet written, because nothing is read until the load
  // below.
  for (int i = 0; i < levels; ++i)
    Write("Fan/L" + std::to_string(i) + ".json",
          R"({"name": "L", "children": [{"template": "Fan/L)" + std::to_string(i + 1) +
              R"(", "name": "a"}, {"template": "Fan/L)" + std::to_string(i + 1) + R"(", "name": "b"}]})");
  Write("Fan/L" + std::to_string(levels) + ".json", R"({"name": "Leaf", "components": [{"type": "Grip"}]})");
  EXPECT_FALSE(Resources::LoadTemplate("Fan/L0", &error));
  // Checks that the object count is the reason given, not the nesting depth.
  EXPECT_THAT(error.message, HasSubstr("objects"));
  // A moderate fan-out still loads.
  EXPECT_TRUE(Resources::LoadTemplate("Fan/L16", &error)) << error.ToString();
}

TEST_F(TemplateEdgeTest, ResourcePathsThroughSymlinksStayInsideTheRoot) {
  UseScratchRoot();
  Write("Real.json", R"({"name": "Real"})");
  // This folder lies beside res, inside the same temporary directory, so the links can reach a
  // real, well-formed file outside the root.
  fs::create_directories(dir.path() / "outside");
  std::ofstream(dir.path() / "outside/Secret.json") << R"({"name": "Secret"})";
  std::error_code ec;
  // A relative link target is resolved from the folder holding the link, here res, so "../outside"
  // leads to the sibling folder.
  fs::create_symlink("../outside/Secret.json", dir.path() / "res/Leak.json", ec);
  // Without this check, a link that could not be made would let the refusals below pass for the
  // wrong reason, as the resource would simply not exist.
  ASSERT_FALSE(ec) << ec.message();
  fs::create_directory_symlink("../outside", dir.path() / "res/Out", ec);
  ASSERT_FALSE(ec) << ec.message();
  fs::create_symlink("Real.json", dir.path() / "res/Alias.json", ec);
  ASSERT_FALSE(ec) << ec.message();

  LogCapture log;
  // Leak is itself a link to a file, while Out/Secret is an ordinary file reached through a linked
  // folder, so checking the last part of the path alone would miss it.
  for (const char* path : {"Leak", "Out/Secret"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(Resources::Exists(path));
    EXPECT_FALSE(Resources::LoadTemplate(path));
    EXPECT_FALSE(Resources::LoadText(path));
  }
  // A link that stays inside the root is an ordinary resource.
  EXPECT_TRUE(Resources::Exists("Alias"));
  EXPECT_TRUE(Resources::LoadTemplate("Alias"));

  // The root itself may be reached through a link.
  fs::create_directory_symlink(dir.path() / "res", dir.path() / "linked", ec);
  ASSERT_FALSE(ec) << ec.message();
  // Real.json now resolves to a place under res, not under linked, so the inside-the-root test has
  // to hold for the root's resolved location too.
  Resources::SetRoot((dir.path() / "linked").string());
  EXPECT_TRUE(Resources::LoadTemplate("Real"));
  EXPECT_FALSE(Resources::Exists("Leak"));
}

TEST_F(TemplateEdgeTest, TheCacheServesOneParseUntilCleared) {
  UseScratchRoot();
  Write("Part.json", R"({"name": "Part", "components": [{"type": "Grip", "_strength": 1}]})");
  Write("Whole.json", R"({"name": "Whole", "children": [{"template": "Part"}]})");
  auto first = Resources::LoadTemplate("Whole");
  ASSERT_TRUE(first);
  // The name with and without its extension leads to the same cached template, not to a second
  // parse.
  EXPECT_EQ(Resources::LoadTemplate("Whole.json"), first);
  Write("Part.json", R"({"name": "Part", "components": [{"type": "Grip", "_strength": 2}]})");
  // Part.json has changed on disk, yet the cached Whole is returned: a load does not look for
  // changed files, not even nested ones.
  EXPECT_EQ(Resources::LoadTemplate("Whole"), first);
  // This has to drop the nested Part as well as Whole; otherwise the new Whole would be built from
  // the old Part and show strength 1.
  Resources::ClearCache();
  auto second = Resources::LoadTemplate("Whole");
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  SceneObject* a = Instantiate(*first);
  SceneObject* b = Instantiate(*second);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(At(a, "Part")->GetComponent<Grip>()->strength(), 1);  // the old template still works
  EXPECT_EQ(At(b, "Part")->GetComponent<Grip>()->strength(), 2);

  // A name with a dot is named by its file in messages.
  LogCapture quiet;
  // The ".L" belongs to the name and must not be taken for an extension, so the file looked up is
  // Hand.L.json. In the error it appears with the root's folder name in front.
  Write("Hand.L.json", R"({"name": "Hand.L", "components": [{"type": "Nope"}]})");
  TemplateError error;
  EXPECT_FALSE(Resources::LoadTemplate("Hand.L", &error));
  EXPECT_EQ(error.file, "res/Hand.L.json");

  // A refusal is not cached: fixing the file fixes the next load.
  LogCapture log;
  Write("Later.json", R"({"name": "Later", "components": [{"type": "Nope"}]})");
  EXPECT_FALSE(Resources::LoadTemplate("Later"));
  Write("Later.json", R"({"name": "Later"})");
  EXPECT_TRUE(Resources::LoadTemplate("Later"));
}

// Uses the fixture's own resources, so the root is left alone.
TEST_F(TemplateEdgeTest, InstantiatingUnderAnInactiveParentWaitsForItToWake) {
  SceneObject* holder = SceneObject::Create("Holder");
  holder->SetActive(false);
  SceneObject* hand = Instantiate("Parts/Hand", &holder->transform());
  ASSERT_TRUE(hand);
  // A frame passes to show that the hand stays asleep by state, not just because no update has run
  // yet.
  Frames(1);
  EXPECT_TRUE(AwakeLog().empty());
  holder->SetActive(true);
  // No frame runs between SetActive and this check, so waking happens within the call, parent
  // before child.
  EXPECT_EQ(AwakeLog(), (std::vector<std::string>{"Hand:Grip", "Finger:Grip"}));

  // With a world pose under a rotated, scaled parent.
  holder->transform().SetPositionAndRotation(Vector3(1, 2, 3), Quaternion::Euler(0, 0, 90));
  holder->transform().SetLocalScale(Vector3(2, 3, 4));
  // The pose is given in world space, so it has to be converted into the parent's. The offset from
  // the holder is (-5, 3, 3), which must be turned back by 90 degrees and divided by 2, 3 and 4
  // along the axes before it can be the local position.
  SceneObject* placed =
      Instantiate("Parts/Hand", Vector3(-4, 5, 6), Quaternion::Euler(10, 20, 30), &holder->transform());
  ASSERT_TRUE(placed);
  EXPECT_LT(Vector3::Distance(placed->transform().position(), Vector3(-4, 5, 6)), 1e-4f);
  // q and -q are the same rotation, so the sign of the dot product is dropped; a value near 1
  // means the rotations match.
  EXPECT_GT(std::fabs(Quaternion::Dot(placed->transform().rotation(), Quaternion::Euler(10, 20, 30))),
            0.99999f);
}

TEST_F(TemplateEdgeTest, ClonesOfInactiveNestedObjectsKeepRefsInsideAndOutside) {
  SceneObject* outside = SceneObject::Create("Outside");
  Grip* outsideGrip = outside->AddComponent<Grip>();
  SceneObject* rig = Instantiate("Rig");
  ASSERT_TRUE(rig);
  SceneObject* body = At(rig, "Body");
  // Deactivated before the Probe is added, so that adding it does not wake it.
  body->SetActive(false);
  Probe* probe = At(body, "LeftHand")->AddComponent<Probe>();
  probe->_hand = At(body, "RightHand/Finger")->ref();  // inside the cloned subtree
  probe->_grip = Ref<Grip>(outsideGrip);               // outside it
  probe->_self = rig->ref();                           // above it
  // Removes the entries left when Rig itself woke, so the later checks see the clone's alone.
  AwakeLog().clear();

  SceneObject* copy = Instantiate(*body);
  ASSERT_TRUE(copy);
  EXPECT_FALSE(copy->activeSelf());
  // The copy becomes a root although Body has a parent, because no parent was passed.
  EXPECT_EQ(copy->transform().parent(), nullptr);
  Frames(1);
  EXPECT_TRUE(AwakeLog().empty());
  Probe* cp = At(copy, "LeftHand")->GetComponent<Probe>();
  ASSERT_TRUE(cp);
  // Refs to objects within the cloned subtree move to the copy's counterparts, while the two
  // below, which point out of it, keep their original targets.
  EXPECT_EQ(cp->_hand.get(), At(copy, "RightHand/Finger"));
  EXPECT_EQ(cp->_grip.get(), outsideGrip);
  EXPECT_EQ(cp->_self.get(), rig);
  // The clone copies each object's own active flag, not just that of its top object.
  EXPECT_FALSE(At(copy, "RightHand/Finger")->activeSelf());
  EXPECT_EQ(At(copy, "RightHand/Finger")->GetComponent<Pointer>()->_target.get(), At(copy, "LeftHand"));
  // Without a parent the copy stands where the original does.
  EXPECT_EQ(copy->transform().position(), body->transform().position());
  EXPECT_EQ(copy->transform().rotation(), body->transform().rotation());
  // The log then lists each parent before its children and a Probe after the Grip that was there
  // first. The one Finger entry is LeftHand's; RightHand's Finger has its own flag off and stays
  // asleep.
  copy->SetActive(true);
  EXPECT_EQ(AwakeLog(),
            (std::vector<std::string>{"LeftHand:Grip", "LeftHand:Probe", "Finger:Grip", "RightHand:Grip"}));
}

TEST_F(TemplateEdgeTest, ACloneWhoseFactoryMakesNothingIsRefusedNotACrash) {
  ComponentRegistry::Instance().Add("EdgeOrphan", [] { return std::unique_ptr<Component>(); });
  SceneObject* original = SceneObject::Create("Original");
  // The component sits on a child, so the clone fails below its root and whatever was already made
  // has to be removed.
  SceneObject::Create("Child", &original->transform())->AddComponent<EdgeOrphan>();
  LogCapture log;
  EXPECT_EQ(Instantiate(*original), nullptr);
  ASSERT_EQ(log.Messages().size(), 1u);
  EXPECT_THAT(log.Messages()[0], HasSubstr("EdgeOrphan"));
  // The one root left is Original; no half-made copy stays in the scene.
  EXPECT_EQ(scene->rootCount(), 1);
}

TEST_F(TemplateEdgeTest, DumpsOfValuesJsonCannotHoldStillLoadBack) {
  SceneObject* a = SceneObject::Create("A");
  auto* u = a->AddComponent<EdgeUnbounded>();
  // Differs from the default of 1, so the value found after the reload must have come from the
  // dump.
  u->_count = 5;
  std::string dump = DumpTemplate(*a);
  TemplateError error;
  auto t = Template::Parse(dump, "dump.json", &error);
  ASSERT_TRUE(t) << error.ToString() << "\n" << dump;
  SceneObject* b = Instantiate(*t);
  ASSERT_TRUE(b);
  auto* ub = b->GetComponent<EdgeUnbounded>();
  EXPECT_EQ(ub->_count, 5);
  // JSON has no infinity, so the field is missing from the dump and the reloaded component
  // supplies its own default.
  EXPECT_EQ(ub->_reach, std::numeric_limits<float>::infinity());

  // Non-finite values the default does not share are left out too, not
  // written as null: the reload gets the default there.
  u->_limit.y = std::nanf("");
  // One value that cannot be written drops the whole field: the finite 1 here, and x and z of
  // _limit, are lost with it, and the reload shows {0.5} and (1, 2, 3).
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

TEST_F(TemplateEdgeTest, ScenesResolveOverrideRefsFromTheSceneAndFailWhole) {
  // In a scene, a ref path starts with the name of a root object, as in "P2/Finger", since there
  // is no single root to count from. The override on P1 follows the same rule, so "World" means
  // the scene's object.
  auto t = Template::Parse(R"({"scene": true, "objects": [
      {"name": "World", "components": [{"type": "Probe", "_hand": "P2/Finger", "_targets": ["P1", "World"]}]},
      {"template": "Parts/Hand", "name": "P1", "overrides": {"Finger": {"Pointer": {"_target": "World"}}}},
      {"template": "Parts/Hand", "name": "P2"}]})",
                           "scene.json");
  ASSERT_TRUE(t);
  Scene& s = engine->scenes().CreateScene("Edge");
  ASSERT_TRUE(BuildScene(*t, s));
  auto roots = s.GetRootGameObjects();
  // The roots come back in file order, World, P1, P2, and the indexes below depend on it.
  ASSERT_EQ(roots.size(), 3u);
  Probe* p = roots[0]->GetComponent<Probe>();
  EXPECT_EQ(p->_hand.get(), At(roots[2], "Finger"));
  EXPECT_EQ(p->_targets[0].get(), roots[1]);
  EXPECT_EQ(p->_targets[1].get(), roots[0]);
  EXPECT_EQ(At(roots[1], "Finger")->GetComponent<Pointer>()->_target.get(), roots[0]);
  // P2 has no override, so its Finger keeps the template's own target inside its own copy,
  // unaffected by the change to P1.
  EXPECT_EQ(At(roots[2], "Finger")->GetComponent<Pointer>()->_target.get(), At(roots[2], "Finger/Tip"));

  // A scene whose last root cannot be completed leaves none of its roots.
  auto bad = Template::Parse(R"({"scene": true, "objects": [{"name": "First"},
      {"name": "Second", "components": [{"type": "Probe", "_grip": "First"}]}]})",
                             "bad_scene.json");
  // Parsing succeeds because "First" does exist. The fault, that it has no Grip for _grip to refer
  // to, shows when the scene is built.
  ASSERT_TRUE(bad);
  LogCapture log;
  Scene& s2 = engine->scenes().CreateScene("Edge2");
  EXPECT_FALSE(BuildScene(*bad, s2));
  // First was complete in itself, yet it must go too: a scene is built whole or not at all.
  EXPECT_EQ(s2.rootCount(), 0);
  // "." names the root of a template, and a scene has no such object, so this is refused at
  // parsing.
  EXPECT_FALSE(Template::Parse(R"({"scene": true, "objects": [{"name": "A",
      "components": [{"type": "Probe", "_hand": "."}]}]})",
                               "scene.json"));
}

}  // namespace
}  // namespace zr::test
