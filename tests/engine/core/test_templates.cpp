/*
 * Parses JSON templates, builds object trees from them and checks fields, references, overrides,
 * wake-up order, placement, cloning and dumps. Templates come from text in the test, from the
 * fixture's files such as "Rig" and "Parts/Hand", or from files a test writes itself. Instantiate
 * makes a copy of a template or a live object, At finds an object in it by path, and the tests
 * compare those pointers with what the references hold. AwakeLog lists wake-ups as
 * "<object>:<component>". The later tests feed in bad input and check that it is refused with an
 * error and leaves no objects behind.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"
#include "support/LogCapture.h"
#include "support/TemplateFixture.h"

namespace zr::test {
namespace {

using ::testing::HasSubstr;

TEST_F(TemplatesTest, CopiesAreIndependentAndRefsIntoADestroyedCopyReadNull) {
  auto rig = Resources::LoadTemplate("Rig");
  ASSERT_TRUE(rig);
  EXPECT_EQ(rig->objectCount(), 9);  // Rig, Body, 2 x (Hand, Finger, Tip), Hidden
  SceneObject* a = Instantiate(*rig);
  // A second copy of the same template, so that a reference leading into the wrong copy can be
  // told apart from a right one.
  SceneObject* b = Instantiate(*rig);
  ASSERT_TRUE(a && b);
  Probe* pa = a->GetComponent<Probe>();
  Probe* pb = b->GetComponent<Probe>();
  ASSERT_TRUE(pa && pb);

  // Every kind of value arrived; fields the file leaves out keep their defaults.
  EXPECT_TRUE(pb->_flag);
  EXPECT_EQ(pb->_count, -3);
  // Too large for 32 bits, so the value must be read as a 64-bit number all the way.
  EXPECT_EQ(pb->_big, 9000000000LL);
  // 0.25 here and 0.125 below are exact in binary, so comparing for equality is sound.
  EXPECT_EQ(pb->_ratio, 0.25f);
  EXPECT_EQ(pb->_precise, 0.125);
  EXPECT_EQ(pb->_label, "rig");
  EXPECT_EQ(pb->_v2, Vector2(1, 2));
  EXPECT_EQ(pb->_v3, Vector3(1, 2, 3));
  EXPECT_EQ(pb->_v4, Vector4(1, 2, 3, 4));
  EXPECT_EQ(pb->_turn, Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(pb->_tint, Color(1, 128 / 255.f, 0, 128 / 255.f));
  EXPECT_EQ(pb->_asset.path, "Parts/Hand");
  EXPECT_EQ(pb->_mood, Mood::Angry);
  EXPECT_EQ(static_cast<int>(pb->_rawMood), 42);
  EXPECT_EQ(pb->_weights, (std::vector<float>{0.5f, 1.5f}));
  ASSERT_EQ(pb->_party.size(), 2u);
  EXPECT_EQ(pb->_party[0].hp, 3);
  EXPECT_EQ(pb->_party[0].speed, 1.f);
  EXPECT_EQ(pb->_party[1].hp, 10);
  EXPECT_EQ(pb->_party[1].speed, 2.f);
  EXPECT_EQ(pb->_party[1].marks, (std::vector<int>{1, 2}));
  EXPECT_EQ(pb->_stats.hp, 99);
  EXPECT_EQ(pb->_stats.speed, 1.f);
  EXPECT_EQ(b->tag(), "Player");
  EXPECT_EQ(b->layer(), Layers::Hittable);
  EXPECT_EQ(b->transform().localPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(b->transform().localRotation(), Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(b->transform().localScale(), Vector3(2, 2, 2));
  SceneObject* hidden = At(b, "Hidden");
  ASSERT_TRUE(hidden);
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_FALSE(hidden->GetComponent<Grip>()->enabled());

  // References point inside their own copy, through two levels of nesting.
  for (auto [copy, p] : {std::pair{a, pa}, std::pair{b, pb}}) {
    SceneObject* left = At(copy, "Body/LeftHand");
    SceneObject* tip = At(copy, "Body/LeftHand/Finger/Tip");
    ASSERT_TRUE(left && tip);
    EXPECT_EQ(p->_self.get(), copy);
    EXPECT_EQ(p->_hand.get(), left);
    EXPECT_EQ(p->_finger.get(), tip);
    EXPECT_EQ(p->_grip.get(), At(copy, "Body/LeftHand/Finger")->GetComponent<Grip>());
    // The reference holds an IGrip pointer, which may differ in address from the Grip it belongs
    // to. The cast makes both sides the same kind of pointer.
    EXPECT_EQ(p->_gripIface.get(), static_cast<IGrip*>(At(copy, "Body/RightHand")->GetComponent<Grip>()));
    ASSERT_EQ(p->_targets.size(), 3u);
    EXPECT_EQ(p->_targets[0].get(), At(copy, "Body"));
    EXPECT_EQ(p->_targets[1].get(), At(copy, "Body/RightHand"));
    // The third entry keeps its place in the list although it refers to nothing.
    EXPECT_FALSE(p->_targets[2]);
    // The nested templates' own references, relative to their own roots.
    EXPECT_EQ(left->GetComponent<Pointer>()->_target.get(), tip);
    EXPECT_EQ(At(copy, "Body/LeftHand/Finger")->GetComponent<Pointer>()->_target.get(), tip);
  }

  // Copies of the references, held outside the tree. The Probe that owns the originals is
  // destroyed with a, so they could not be read through pa afterwards.
  std::vector<Ref<SceneObject>> intoA = {
      pa->_self,       pa->_hand,       pa->_finger,
      pa->_targets[0], pa->_targets[1], At(a, "Body/LeftHand")->GetComponent<Pointer>()->_target};
  Ref<Grip> grip = pa->_grip;
  Ref<IGrip> gripIface = pa->_gripIface;
  Ref<Probe> probe(pa);
  Destroy(a);
  // Destroy is deferred; the references read null once this frame has ended.
  Frames(1);
  for (auto& r : intoA) EXPECT_FALSE(r);
  EXPECT_FALSE(grip);
  EXPECT_FALSE(gripIface);
  EXPECT_FALSE(probe);

  ASSERT_EQ(scene->rootCount(), 1);
  // The other copy still resolves to its own objects, so destroying one copy has not touched
  // anything the two might share.
  EXPECT_EQ(pb->_hand.get(), At(b, "Body/LeftHand"));
  EXPECT_EQ(pb->_grip->strength(), 5);
  EXPECT_EQ(pb->_gripIface->strength(), 2);
  EXPECT_EQ(pb->_targets[1].get(), At(b, "Body/RightHand"));
}

TEST_F(TemplatesTest, OverridesChangeOnlyTheirCopyOfANestedTemplate) {
  SceneObject* rig = Instantiate("Rig");
  ASSERT_TRUE(rig);
  SceneObject* left = At(rig, "Body/LeftHand");
  SceneObject* right = At(rig, "Body/RightHand");
  ASSERT_TRUE(left && right);
  // The nesting node's properties replace the nested root's.
  EXPECT_EQ(left->transform().localPosition(), Vector3(-1, 0, 0));
  EXPECT_EQ(right->transform().localPosition(), Vector3(1, 0, 0));
  // Overrides by path: the nested root ("."), and one level down.
  EXPECT_EQ(left->GetComponent<Grip>()->strength(), 1);
  EXPECT_EQ(At(left, "Finger")->GetComponent<Grip>()->strength(), 5);
  EXPECT_EQ(right->GetComponent<Grip>()->strength(), 2);
  EXPECT_EQ(At(right, "Finger")->GetComponent<Grip>()->strength(), 1);
  EXPECT_TRUE(At(left, "Finger")->activeSelf());
  EXPECT_FALSE(At(right, "Finger")->activeSelf());
  // A reference written in an override is a path from the outer file's root.
  EXPECT_EQ(At(right, "Finger")->GetComponent<Pointer>()->_target.get(), left);
  // No override touches this pointer, so it keeps the target the nested file gives it, found
  // inside the left hand.
  EXPECT_EQ(At(left, "Finger")->GetComponent<Pointer>()->_target.get(), At(left, "Finger/Tip"));

  // The shared nested template itself is untouched.
  SceneObject* hand = Instantiate("Parts/Hand");
  ASSERT_TRUE(hand);
  EXPECT_EQ(hand->name(), "Hand");
  EXPECT_EQ(hand->transform().localPosition(), Vector3(0, 0, 0));
  // Built after the overrides were applied to Rig's copies. Strength 1 and an active finger show
  // that those changes did not reach the loaded template.
  EXPECT_EQ(hand->GetComponent<Grip>()->strength(), 1);
  EXPECT_EQ(At(hand, "Finger")->GetComponent<Grip>()->strength(), 1);
  EXPECT_TRUE(At(hand, "Finger")->activeSelf());
  EXPECT_EQ(At(hand, "Finger")->GetComponent<Pointer>()->_target.get(), At(hand, "Finger/Tip"));

  // A whole file may be a variant of another template.
  auto variant = Template::Parse(
      R"({"template": "Parts/Hand", "name": "Variant", "overrides": {"Finger": {"Grip": {"_strength": 9}}}})",
      "variant.json");
  ASSERT_TRUE(variant);
  SceneObject* v = Instantiate(*variant);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->name(), "Variant");
  // With the template key at the top of the file, the override paths start at the nested root, so
  // "Finger" is enough.
  EXPECT_EQ(At(v, "Finger")->GetComponent<Grip>()->strength(), 9);
  EXPECT_EQ(At(v, "Finger")->GetComponent<Pointer>()->_target.get(), At(v, "Finger/Tip"));
}

TEST_F(TemplatesTest, ComponentsAddedToANestedRootJoinItsOwnAndLeaveItsChildrenAlone) {
  // The components key beside template adds to the nested root, while overrides change what is
  // already there. The node gives no name, so the root keeps the name "Hand" from its own file,
  // and the added pointer has to say "Hand/Finger".
  auto outer = Template::Parse(R"({"name": "Outer", "children": [
      {"template": "Parts/Hand", "components": [{"type": "Grip", "_strength": 7},
                                                {"type": "Pointer", "_target": "Hand/Finger"}],
       "overrides": {"Finger": {"Grip": {"_strength": 4}}}}]})",
                               "outer.json");
  ASSERT_TRUE(outer);
  SceneObject* o = Instantiate(*outer);
  ASSERT_TRUE(o);
  SceneObject* hand = At(o, "Hand");
  ASSERT_TRUE(hand);
  auto grips = hand->GetComponents<Grip>();
  auto pointers = hand->GetComponents<Pointer>();
  // Checked with ASSERT because the lines below index into both lists.
  ASSERT_EQ(grips.size(), 2u);
  ASSERT_EQ(pointers.size(), 2u);
  EXPECT_EQ(grips[0]->strength(), 1);  // the nested file's own first, then the added ones
  EXPECT_EQ(grips[1]->strength(), 7);
  EXPECT_EQ(pointers[0]->_target.get(), At(hand, "Finger/Tip"));
  EXPECT_EQ(pointers[1]->_target.get(), At(hand, "Finger"));  // a path from the outer root
  // The children below keep exactly their own components, overrides included.
  SceneObject* finger = At(hand, "Finger");
  ASSERT_TRUE(finger);
  // Adding to the root must not shift components onto the objects after it: the finger still has
  // one Grip, with the overridden strength of 4.
  ASSERT_EQ(finger->GetComponents<Grip>().size(), 1u);
  EXPECT_EQ(finger->GetComponent<Grip>()->strength(), 4);
  ASSERT_EQ(finger->GetComponents<Pointer>().size(), 1u);
  EXPECT_EQ(finger->GetComponent<Pointer>()->_target.get(), At(finger, "Tip"));
  EXPECT_TRUE(At(finger, "Tip")->GetComponents<Grip>().empty());
}

// A spinner on a model's wheel, say: components added from an override to an
// object inside the nested copy, with objects before and after it keeping theirs.
TEST_F(TemplatesTest, OverridesMayAddComponentsToObjectsInsideTheNestedCopy) {
  // The overrides are listed deepest first, against the order of the hierarchy, and After follows
  // the nested copy. The components must still land on the objects their paths name.
  auto outer = Template::Parse(R"({"name": "Outer", "children": [
      {"template": "Parts/Hand",
       "overrides": {"Finger/Tip": {"components": [{"type": "Grip", "_strength": 9}]},
                     "Finger": {"components": [{"type": "Pointer", "_target": "Hand"}]}}},
      {"name": "After", "components": [{"type": "Grip", "_strength": 3}]}]})",
                               "outer.json");
  ASSERT_TRUE(outer);
  SceneObject* o = Instantiate(*outer);
  ASSERT_TRUE(o);
  SceneObject* hand = At(o, "Hand");
  SceneObject* finger = At(o, "Hand/Finger");
  SceneObject* tip = At(o, "Hand/Finger/Tip");
  SceneObject* after = At(o, "After");
  ASSERT_TRUE(hand && finger && tip && after);
  // The hand comes before the changed objects and keeps its single Grip and its own target.
  ASSERT_EQ(hand->GetComponents<Grip>().size(), 1u);
  EXPECT_EQ(hand->GetComponent<Grip>()->strength(), 1);
  EXPECT_EQ(hand->GetComponent<Pointer>()->_target.get(), tip);
  auto pointers = finger->GetComponents<Pointer>();
  ASSERT_EQ(pointers.size(), 2u);
  EXPECT_EQ(pointers[0]->_target.get(), tip);   // its own first
  EXPECT_EQ(pointers[1]->_target.get(), hand);  // the added one: a path from the outer root
  // The tip has no Grip in the nested file, so this one is the added component.
  ASSERT_EQ(tip->GetComponents<Grip>().size(), 1u);
  EXPECT_EQ(tip->GetComponent<Grip>()->strength(), 9);
  ASSERT_EQ(after->GetComponents<Grip>().size(), 1u);
  EXPECT_EQ(after->GetComponent<Grip>()->strength(), 3);
  EXPECT_TRUE(after->GetComponents<Pointer>().empty());
}

TEST_F(TemplatesTest, NestingThreeLevelsDeepKeepsEveryOverrideAndRefInItsOwnCopy) {
  // From here on templates are looked up in a scratch folder: a file written as "C.json" is loaded
  // or nested under the name "C".
  UseScratchRoot();
  // The innermost file. Its root and Eye both point at Leaf, so it holds one reference downwards
  // and one to a sibling.
  Write("C.json", R"({"name": "C", "components": [{"type": "Pointer", "_target": "Leaf"}],
                      "children": [{"name": "Leaf", "components": [{"type": "Grip"}]},
                                   {"name": "Eye", "components": [{"type": "Pointer", "_target": "Leaf"}]}]})");
  // Nests C twice. C1 stays as it is; in C2 the root's pointer is sent to C1/Leaf, a path counted
  // from B's root, and the Leaf gets strength 2.
  Write("B.json", R"({"name": "B", "components": [{"type": "Pointer", "_target": "C2/Leaf"}],
      "children": [
        {"template": "C", "name": "C1"},
        {"template": "C", "name": "C2", "overrides": {
           ".": {"Pointer": {"_target": "C1/Leaf"}},
           "Leaf": {"Grip": {"_strength": 2}}}}]})");
  // Nests B twice and changes just B2. There C2/Leaf is renamed to Tip, and the Probe's _hand uses
  // the new name, so references from this file are resolved after its renames. "B1/C2" counts from
  // A's root and leads from one copy of B into the other.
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
  // C has 3 objects, B has 1 + 2 * 3 = 7, and A has 1 + 2 * 7 = 15.
  EXPECT_EQ(t->objectCount(), 1 + 2 * (1 + 2 * 3));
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
    // The same object in both copies of B; in B2 it goes by the name A gave it.
    SceneObject* leaf2 = At(b, b == b1 ? "C2/Leaf" : "C2/Tip");
    ASSERT_TRUE(leaf2);
    // B's file says "C2/Leaf", and that still finds the object in B2 after the rename. Inner
    // references therefore may not be looked up by the final names.
    EXPECT_EQ(b->GetComponent<Pointer>()->_target.get(), leaf2);
    EXPECT_EQ(At(b, "C2")->GetComponent<Pointer>()->_target.get(), At(b, "C1/Leaf"));
    // C's own ref survives the outer rename of its target (A renames B2's C2/Leaf to Tip).
    EXPECT_EQ(At(b, "C2/Eye")->GetComponent<Pointer>()->_target.get(), leaf2);
    // C's file gives no strength and nobody overrides this Leaf, so 1 is the default of Grip.
    EXPECT_EQ(At(b, "C1/Leaf")->GetComponent<Grip>()->strength(), 1);
  }
  EXPECT_EQ(At(b1, "C2/Leaf")->GetComponent<Grip>()->strength(), 2);
  // Both B and A set this value. The outer file wins, with 3 over 2, while B1 above keeps B's 2.
  EXPECT_EQ(At(b2, "C2/Tip")->GetComponent<Grip>()->strength(), 3);
  // The neighbour Eye has a Pointer and this object has none, so the components did not slip from
  // one sibling to the next.
  EXPECT_EQ(At(b2, "C2/Tip")->GetComponent<Pointer>(), nullptr);
  // A's override of B2's C1 points into B1; B1's C1 keeps C's own target.
  EXPECT_EQ(At(b2, "C1")->GetComponent<Pointer>()->_target.get(), At(b1, "C2"));
  EXPECT_FALSE(At(b2, "C1")->activeSelf());
  EXPECT_EQ(At(b1, "C1")->GetComponent<Pointer>()->_target.get(), At(b1, "C1/Leaf"));
  // Refs from the outermost file through two levels, after a rename.
  Probe* p = a->GetComponent<Probe>();
  EXPECT_EQ(p->_hand.get(), At(b2, "C2/Tip"));
  EXPECT_EQ(p->_grip.get(), At(b2, "C1/Leaf")->GetComponent<Grip>());

  // Nothing under the inactive B2 woke.
  for (const std::string& entry : AwakeLog()) EXPECT_THAT(entry, ::testing::Not(HasSubstr("Tip")));
  // B1 also contains Pointers, which leave no entry in this log.
  EXPECT_EQ(AwakeLog().size(), 1u + 2u);  // A's Probe, B1's two Leaf Grips
}

TEST_F(TemplatesTest, AwakeRunsInHierarchyOrderAfterEveryFieldAndRefIsSet) {
  SceneObject* rig = Instantiate("Rig");
  ASSERT_TRUE(rig);
  Probe* p = rig->GetComponent<Probe>();
  // These values were recorded by the Probe during its own Awake. Reading the fields now would not
  // show whether they had been set in time.
  EXPECT_TRUE(p->awakeSawRefs);
  EXPECT_EQ(p->awakeLabel, "rig");
  // The root wakes first, yet already sees an override applied two levels below it.
  EXPECT_EQ(p->awakeGripStrength, 5);
  // Inactive objects (RightHand's Finger, Hidden) do not wake.
  EXPECT_EQ(AwakeLog(),
            (std::vector<std::string>{"Rig:Probe", "LeftHand:Grip", "Finger:Grip", "RightHand:Grip"}));
}

TEST_F(TemplatesTest, PlacesCopiesInWorldSpaceUnderTheGivenParent) {
  SceneObject* holder = SceneObject::Create("Holder");
  // Moved, turned and scaled, so that local and world poses differ. Taken as a local position, a y
  // of 5 would end up at 10 under the scale of 2.
  holder->transform().SetPositionAndRotation(Vector3(10, 0, 0), Quaternion::Euler(0, 90, 0));
  holder->transform().SetLocalScale(Vector3(2, 2, 2));
  SceneObject* copy =
      Instantiate("Parts/Hand", Vector3(5, 5, 5), Quaternion::Euler(30, 0, 0), &holder->transform());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->transform().parent(), &holder->transform());
  EXPECT_EQ(copy->transform().position(), Vector3(5, 5, 5));
  EXPECT_EQ(copy->transform().rotation(), Quaternion::Euler(30, 0, 0));
  // Without a parent: a root of the active scene, at its template pose.
  SceneObject* root = Instantiate("Parts/Hand");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->transform().parent(), nullptr);
  // Compared with the fixture's scene, which is the active one here.
  EXPECT_EQ(root->scene(), scene);
}

TEST_F(TemplatesTest, InstantiatingUnderAnInactiveParentWaitsForItToWake) {
  SceneObject* holder = SceneObject::Create("Holder");
  holder->SetActive(false);
  SceneObject* hand = Instantiate("Parts/Hand", &holder->transform());
  ASSERT_TRUE(hand);
  // Waiting a frame does not wake the copy either; it takes the parent's activation, and then the
  // wake-ups happen inside SetActive.
  Frames(1);
  EXPECT_TRUE(AwakeLog().empty());
  holder->SetActive(true);
  EXPECT_EQ(AwakeLog(), (std::vector<std::string>{"Hand:Grip", "Finger:Grip"}));

  // With a world pose under a rotated, scaled parent.
  holder->transform().SetPositionAndRotation(Vector3(1, 2, 3), Quaternion::Euler(0, 0, 90));
  holder->transform().SetLocalScale(Vector3(2, 3, 4));
  SceneObject* placed =
      Instantiate("Parts/Hand", Vector3(-4, 5, 6), Quaternion::Euler(10, 20, 30), &holder->transform());
  ASSERT_TRUE(placed);
  // Converting through a turned parent with uneven scale costs some precision, so the position is
  // compared within a small distance.
  EXPECT_LT(Vector3::Distance(placed->transform().position(), Vector3(-4, 5, 6)), 1e-4f);
  // A quaternion and its negative describe the same rotation, so the sign of the dot product is
  // dropped. A value close to 1 means the rotations match.
  EXPECT_GT(std::fabs(Quaternion::Dot(placed->transform().rotation(), Quaternion::Euler(10, 20, 30))),
            0.99999f);
}

TEST_F(TemplatesTest, CloneOfALiveObjectMatchesItAndRemapsRefsInsideIt) {
  SceneObject* outside = SceneObject::Create("Outside");
  SceneObject* a = Instantiate("Rig");
  ASSERT_TRUE(a);
  // Change the live copy so the clone cannot simply repeat the template.
  Probe* pa = a->GetComponent<Probe>();
  pa->_count = 123;
  pa->_party.push_back(Stats{4, 4.5f, {9}});
  // The two references set here behave differently in a clone: _targets[2] leads out of the tree
  // and must stay as it is, while _hand leads to an object inside it and must move to the clone's
  // own Hidden.
  pa->_targets[2] = outside->ref();
  pa->_hand = At(a, "Hidden")->ref();
  At(a, "Body/LeftHand/Finger")->GetComponent<Grip>()->SetEnabled(false);
  a->transform().SetPosition(Vector3(7, 8, 9));

  SceneObject* c = Instantiate(*a);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->scene(), scene);
  EXPECT_EQ(c->transform().position(), Vector3(7, 8, 9));
  Probe* pc = c->GetComponent<Probe>();
  EXPECT_EQ(pc->_count, 123);
  // Two entries from the file and the one added to the live object.
  EXPECT_EQ(pc->_party.size(), 3u);
  EXPECT_EQ(pc->_hand.get(), At(c, "Hidden"));
  EXPECT_EQ(pc->_self.get(), c);
  EXPECT_EQ(pc->_grip.get(), At(c, "Body/LeftHand/Finger")->GetComponent<Grip>());
  EXPECT_EQ(pc->_targets[2].get(), outside);
  EXPECT_FALSE(At(c, "Body/LeftHand/Finger")->GetComponent<Grip>()->enabled());
  // Comparing the dumps covers the whole tree, including fields not checked one by one. The
  // outside reference does not show up in it, which is why _targets[2] has its own check above.
  EXPECT_EQ(DumpTemplate(*c), DumpTemplate(*a));

  // A dump is itself a template that builds the same thing (the outside
  // reference is written as null in both).
  TemplateError error;
  auto reloaded = Template::Parse(DumpTemplate(*a), "dump.json", &error);
  ASSERT_TRUE(reloaded) << error.ToString();
  SceneObject* d = Instantiate(*reloaded);
  ASSERT_TRUE(d);
  // Dump, parse, build and dump again must give the same text, so nothing that a dump records is
  // lost on the way.
  EXPECT_EQ(DumpTemplate(*d), DumpTemplate(*a));
  EXPECT_EQ(d->GetComponent<Probe>()->_hand.get(), At(d, "Hidden"));
}

TEST_F(TemplatesTest, ClonesOfInactiveNestedObjectsKeepRefsInsideAndOutside) {
  SceneObject* outside = SceneObject::Create("Outside");
  Grip* outsideGrip = outside->AddComponent<Grip>();
  SceneObject* rig = Instantiate("Rig");
  ASSERT_TRUE(rig);
  SceneObject* body = At(rig, "Body");
  // Switched off before the Probe is added, so that the Probe does not wake on the original.
  body->SetActive(false);
  Probe* probe = At(body, "LeftHand")->AddComponent<Probe>();
  probe->_hand = At(body, "RightHand/Finger")->ref();  // inside the cloned subtree
  probe->_grip = Ref<Grip>(outsideGrip);               // outside it
  probe->_self = rig->ref();                           // above it
  // Building the rig already logged its own wake-ups; they would mix with those of the copy.
  AwakeLog().clear();

  // Clones a part from the middle of the tree. The copy has no parent, although the original has
  // one, and it is inactive like the original.
  SceneObject* copy = Instantiate(*body);
  ASSERT_TRUE(copy);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->transform().parent(), nullptr);
  Frames(1);
  EXPECT_TRUE(AwakeLog().empty());
  Probe* cp = At(copy, "LeftHand")->GetComponent<Probe>();
  ASSERT_TRUE(cp);
  EXPECT_EQ(cp->_hand.get(), At(copy, "RightHand/Finger"));
  EXPECT_EQ(cp->_grip.get(), outsideGrip);
  // The rig lies above the cloned part and was not copied, so the reference still leads to the
  // original.
  EXPECT_EQ(cp->_self.get(), rig);
  EXPECT_FALSE(At(copy, "RightHand/Finger")->activeSelf());
  // In the rig this pointer leads from one hand's finger to the other hand. Both are inside Body,
  // so in the copy it must lead to the copy's hand.
  EXPECT_EQ(At(copy, "RightHand/Finger")->GetComponent<Pointer>()->_target.get(), At(copy, "LeftHand"));
  // Without a parent the copy stands where the original does.
  EXPECT_EQ(copy->transform().position(), body->transform().position());
  EXPECT_EQ(copy->transform().rotation(), body->transform().rotation());
  copy->SetActive(true);
  // LeftHand's Probe was added after its Grip and wakes after it. The entry for Finger is the left
  // one, since the right finger is inactive itself.
  EXPECT_EQ(AwakeLog(),
            (std::vector<std::string>{"LeftHand:Grip", "LeftHand:Probe", "Finger:Grip", "RightHand:Grip"}));
}

// A type whose registered factory makes nothing.
class EdgeOrphan : public Component {
  ZR_COMPONENT(EdgeOrphan)
  void Fields(FieldVisitor&) override {}
};

TEST_F(TemplatesTest, ACloneWhoseFactoryMakesNothingIsRefusedNotACrash) {
  // The clone asks the registry for the component by name and gets a null pointer back. That has
  // to be noticed before the component is used.
  ComponentRegistry::Instance().Add("EdgeOrphan", [] { return std::unique_ptr<Component>(); });
  SceneObject* original = SceneObject::Create("Original");
  SceneObject::Create("Child", &original->transform())->AddComponent<EdgeOrphan>();
  LogCapture log;
  EXPECT_EQ(Instantiate(*original), nullptr);
  ASSERT_EQ(log.Messages().size(), 1u);
  EXPECT_THAT(log.Messages()[0], HasSubstr("EdgeOrphan"));
  // Just Original is left. The copy of its root, which could be built, must not stay in the scene.
  EXPECT_EQ(scene->rootCount(), 1);
}

struct BadCase {
  const char* what;
  const char* json;
  // Differs from "bad.json" when the mistake sits in a template file that the parsed text nests.
  const char* file;
  // A JSON pointer into that file, empty for the file as a whole. A slash inside a key is written
  // ~1, so the override key "Finger/Tip" appears as "Finger~1Tip".
  const char* path;
  const char* message;  // a part of it
  // The place in the parsed text that led to the nested file. It stays empty when the mistake is
  // in the parsed text itself.
  const char* via = "";
};

TEST_F(TemplatesTest, BadTemplatesAreRefusedWithOneMessageNamingFileAndPath) {
  // Each row is parsed under the name "bad.json" and expects a single message. In the number row,
  // 3000000000 is above 2147483647, the largest 32-bit int. In the cycle row the text nests
  // Cycle/A, which nests Cycle/B, which nests Cycle/A again; the error is reported in B, where the
  // circle closes, and via names the entry point in the text.
  const BadCase cases[] = {
      {"unknown component type", R"({"name":"A","components":[{"type":"Nope"}]})", "bad.json",
       "/components/0/type", "unknown component type \"Nope\""},
      {"unknown field", R"({"name":"A","components":[{"type":"Grip","_strenght":1}]})", "bad.json",
       "/components/0/_strenght", "unknown field \"_strenght\" of Grip (its fields: _strength)"},
      {"wrong JSON type", R"({"name":"A","components":[{"type":"Grip","_strength":"strong"}]})", "bad.json",
       "/components/0/_strength", "expected an integer, got the string \"strong\""},
      {"int out of range", R"({"name":"A","components":[{"type":"Probe","_count":3000000000}]})", "bad.json",
       "/components/0/_count", "out of range for an int"},
      {"malformed vector", R"({"name":"A","components":[{"type":"Probe","_v3":[1,2]}]})", "bad.json",
       "/components/0/_v3", "expected [x, y, z], got an array of 2"},
      {"unknown enum name", R"({"name":"A","components":[{"type":"Probe","_mood":"Furious"}]})", "bad.json",
       "/components/0/_mood", "\"Furious\" is not a member of Mood (Calm, Angry, Sleepy)"},
      {"bad colour", R"({"name":"A","components":[{"type":"Probe","_tint":"#GG0000"}]})", "bad.json",
       "/components/0/_tint", "not a colour: \"#GG0000\""},
      {"bad value inside an array of structs",
       R"({"name":"A","components":[{"type":"Probe","_party":[{"hp":1},{"hp":"x"}]}]})", "bad.json",
       "/components/0/_party/1/hp", "expected an integer"},
      {"unknown field of a struct", R"({"name":"A","components":[{"type":"Probe","_stats":{"hpp":1}}]})",
       "bad.json", "/components/0/_stats/hpp",
       "unknown field \"hpp\" of _stats (its fields: hp, speed, marks)"},
      {"reference of the wrong JSON type", R"({"name":"A","components":[{"type":"Probe","_hand":3}]})",
       "bad.json", "/components/0/_hand", "expected a path string or null"},
      {"unknown tag", R"({"name":"A","tag":"Nope"})", "bad.json", "/tag", "unknown tag \"Nope\""},
      {"unknown layer", R"({"name":"A","layer":"Nope"})", "bad.json", "/layer", "unknown layer \"Nope\""},
      {"layer out of range", R"({"name":"A","layer":32})", "bad.json", "/layer", "layer 32 is outside 0..31"},
      {"unknown object key", R"({"name":"A","children":[{"name":"B","colour":1}]})", "bad.json",
       "/children/0/colour", "unknown key \"colour\""},
      {"missing name", R"({"position":[0,0,0]})", "bad.json", "", "an object needs a \"name\""},
      {"invalid JSON", R"({"name": )", "bad.json", "", "invalid JSON"},
      {"unknown scene key", R"({"scene":true,"objects":[],"extra":1})", "bad.json", "/extra",
       "unknown key \"extra\""},
      {"missing nested template", R"({"name":"A","children":[{"template":"Parts/Missing"}]})", "bad.json",
       "/children/0/template", "no template \"Parts/Missing\""},
      {"cycle of nested templates", R"({"name":"A","children":[{"template":"Cycle/A"}]})",
       "templates/Cycle/B.json", "/children/0/template",
       "templates nest in a cycle: Cycle/A -> Cycle/B -> Cycle/A", "bad.json: /children/0/template"},
      {"bad nested template", R"({"name":"A","children":[{"template":"Broken/BadField"}]})",
       "templates/Broken/BadField.json", "/children/0/components/0/_strength",
       "expected an integer, got the number 1.5", "bad.json: /children/0/template"},
      {"nested template given components that are not a list",
       R"({"name":"A","children":[{"template":"Parts/Hand","components":{}}]})", "bad.json",
       "/children/0/components", "expected an array of components"},
      {"nested template given an unknown component",
       R"({"name":"A","children":[{"template":"Parts/Hand","components":[{"type":"Nope"}]}]})", "bad.json",
       "/children/0/components/0/type", "unknown component type \"Nope\""},
      {"override of a missing object",
       R"({"name":"A","children":[{"template":"Parts/Hand","overrides":{"Thumb":{"active":false}}}]})",
       "bad.json", "/children/0/overrides/Thumb", "no object at path \"Thumb\" in \"Parts/Hand\""},
      {"override of a missing component",
       R"({"name":"A","children":[{"template":"Parts/Hand","overrides":{"Finger":{"Probe":{}}}}]})",
       "bad.json", "/children/0/overrides/Finger/Probe", "\"Finger\" has no Probe component"},
      {"bad property in an override",
       R"({"name":"A","children":[{"template":"Parts/Hand","overrides":{"Finger/Tip":{"scale":1}}}]})",
       "bad.json", "/children/0/overrides/Finger~1Tip/scale", "expected [x, y, z]"},
      {"unresolved reference",
       R"({"name":"A","components":[{"type":"Probe","_hand":"Body/Nope"}],"children":[{"name":"Body"}]})",
       "bad.json", "/components/0/_hand", "no object at path \"Body/Nope\""},
      {"ambiguous reference",
       R"({"name":"A","components":[{"type":"Probe","_hand":"Arm"}],"children":[{"name":"Arm"},{"name":"Arm"}]})",
       "bad.json", "/components/0/_hand", "path \"Arm\" is ambiguous: 2 objects are named \"Arm\""},
      {"missing resource", R"({"name":"A","components":[{"type":"Probe","_asset":"Parts/Nope"}]})",
       "bad.json", "/components/0/_asset", "no resource \"Parts/Nope\""},
      {"resource path leaving the folder",
       R"({"name":"A","components":[{"type":"Probe","_asset":"../templates/Parts/Hand"}]})", "bad.json",
       "/components/0/_asset", "is not a relative path inside the resources folder"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Created anew for each row, so that the count of one message below is not upset by earlier
    // rows.
    LogCapture log;
    TemplateError error;
    EXPECT_EQ(Template::Parse(c.json, "bad.json", &error), nullptr);
    EXPECT_EQ(error.file, c.file);
    EXPECT_EQ(error.path, c.path);
    EXPECT_THAT(error.message, HasSubstr(c.message));
    EXPECT_EQ(error.via, c.via);
    ASSERT_EQ(log.Messages().size(), 1u);
    // The caller's error and the log say the same, so a caller that passes no error object can
    // still learn the reason from the log.
    EXPECT_EQ(log.Messages()[0], error.ToString());
  }
  // None of the refused texts left an object in the scene.
  EXPECT_EQ(scene->rootCount(), 0);
}

struct DuplicateCase {
  const char* what;
  const char* json;
  // Names the repeated key itself. Array positions count from 0, so "_party/1/hp" is in the second
  // element.
  const char* path;
};

TEST_F(TemplatesTest, DuplicateKeysAreRefusedWhereverTheyAre) {
  // Many JSON readers quietly keep one of two equal keys. Here the repetition is an error at any
  // depth: at the top, in a component, in an override, in a struct within an array and in a scene.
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
    EXPECT_EQ(log.Messages().size(), 1u);
  }
  // Settings files too; the struct is untouched.
  UseScratchRoot();
  Write("Dup.json", R"({"lives": 1, "lives": 2})");
  struct Settings {
    // The default of 3 differs from both values in the file, so a partial write would be visible
    // in the check below.
    int lives = 3;
    void Fields(FieldVisitor& f) { f("lives", lives); }
  } settings;
  LogCapture log;
  TemplateError error;
  EXPECT_FALSE(Resources::LoadAsset("Dup", settings, &error));
  EXPECT_EQ(error.path, "/lives");
  EXPECT_THAT(error.message, HasSubstr("duplicate key"));
  EXPECT_EQ(settings.lives, 3);
  // The same name in different objects is fine.
  EXPECT_TRUE(Template::Parse(R"({"name": "A", "children": [{"name": "A"}, {"name": "A"}]})", "ok.json"));
}

TEST_F(TemplatesTest, HugeOrDeeplyNestedFilesAreRefusedWithoutCrashingOrHanging) {
  LogCapture log;
  TemplateError error;
  // Deep JSON, as a field value, as children, and as the whole file.
  const int depth = 100000;
  // The brackets match, so the text is valid JSON and its depth is the sole difficulty. Code that
  // calls itself once per level could run out of stack on 100000 levels.
  std::string deepArray = std::string(depth, '[') + std::string(depth, ']');
  EXPECT_FALSE(
      Template::Parse(R"({"name": "A", "components": [{"type": "Probe", "_weights": )" + deepArray + "}]}",
                      "deep.json", &error));
  // The path ends at the first inner array and does not spell out the thousands of levels below
  // it.
  EXPECT_EQ(error.path, "/components/0/_weights/0");
  EXPECT_FALSE(Template::Parse(deepArray, "deep.json", &error));
  // The same idea with proper objects: 1000 nested children, correct in every other respect, so
  // the refusal must come from the depth.
  std::string deepChildren;
  for (int i = 0; i < 1000; ++i) deepChildren += R"({"name": "N", "children": [)";
  deepChildren += R"({"name": "Leaf"})";
  for (int i = 0; i < 1000; ++i) deepChildren += "]}";
  EXPECT_FALSE(Template::Parse(deepChildren, "deep.json", &error));
  EXPECT_THAT(error.message, HasSubstr("nested too deeply"));

  // Templates that each nest the next one twice: 2^24 objects if flattened.
  UseScratchRoot();
  // L0 to L23 nest the next file twice and L24 is a single object, so L0 alone would need 16777216
  // leaves, although the 25 files are tiny.
  const int levels = 24;
  for (int i = 0; i < levels; ++i)
    Write("Fan/L" + std::to_string(i) + ".json",
          R"({"name": "L", "children": [{"template": "Fan/L)" + std::to_string(i + 1) +
              R"(", "name": "a"}, {"template": "Fan/L)" + std::to_string(i + 1) + R"(", "name": "b"}]})");
  Write("Fan/L" + std::to_string(levels) + ".json", R"({"name": "Leaf", "components": [{"type": "Grip"}]})");
  // Refused because of the number of objects, not the depth of nesting. L16 is 8 levels above the
  // leaf and comes to 511 objects, which is accepted below.
  EXPECT_FALSE(Resources::LoadTemplate("Fan/L0", &error));
  EXPECT_THAT(error.message, HasSubstr("objects"));
  // A moderate fan-out still loads.
  EXPECT_TRUE(Resources::LoadTemplate("Fan/L16", &error)) << error.ToString();
}

TEST_F(TemplatesTest, ACopyThatCannotBeCompletedLeavesNothingBehind) {
  // The paths resolve; only a live copy shows that "Body/Empty" has no Grip.
  auto t = Template::Parse(R"({"name":"A","components":[{"type":"Probe","_grip":"Body/Empty"}],
      "children":[{"name":"Body","components":[{"type":"Grip"}],"children":[{"name":"Empty"}]}]})",
                           "wrong.json");
  // Parsing succeeds, so the failure can show up no earlier than in Instantiate.
  ASSERT_TRUE(t);
  TemplateError error;
  LogCapture log;
  EXPECT_EQ(Instantiate(*t, nullptr, &error), nullptr);
  // The text form is file, path and message, joined by colons.
  EXPECT_EQ(error.ToString(), "wrong.json: /components/0/_grip: \"Body/Empty\" has no Grip");
  EXPECT_EQ(log.Messages(), (std::vector<std::string>{error.ToString()}));
  // Checked without running a frame: the half-built copy is gone at once and not at the end of the
  // frame.
  EXPECT_EQ(scene->rootCount(), 0);

  SceneObject* holder = SceneObject::Create("Holder");
  // The same failure below a parent, this time without an error object. The parent must not keep
  // any part of the copy.
  EXPECT_EQ(Instantiate(*t, &holder->transform()), nullptr);
  EXPECT_EQ(holder->transform().childCount(), 0);
  // Body has a working Grip. Running frames shows that it does not wake later from a copy that was
  // given up.
  Frames(2);
  EXPECT_TRUE(AwakeLog().empty());

  // A scene is not something to instantiate.
  auto level = Resources::LoadTemplate("Scenes/Level");
  ASSERT_TRUE(level);
  // A scene file has to go through BuildScene. The one root counted below is Holder.
  EXPECT_EQ(Instantiate(*level), nullptr);
  EXPECT_EQ(scene->rootCount(), 1);
}

TEST_F(TemplatesTest, ScenesResolveOverrideRefsFromTheSceneAndFailWhole) {
  // Paths in a scene begin with the name of a root object. World comes first yet refers to P2,
  // which is listed last, so references are resolved after the roots have been built.
  auto t = Template::Parse(R"({"scene": true, "objects": [
      {"name": "World", "components": [{"type": "Probe", "_hand": "P2/Finger", "_targets": ["P1", "World"]}]},
      {"template": "Parts/Hand", "name": "P1", "overrides": {"Finger": {"Pointer": {"_target": "World"}}}},
      {"template": "Parts/Hand", "name": "P2"}]})",
                           "scene.json");
  ASSERT_TRUE(t);
  Scene& s = engine->scenes().CreateScene("Edge");
  ASSERT_TRUE(BuildScene(*t, s));
  auto roots = s.GetRootGameObjects();
  // The roots come in file order: World, P1, P2.
  ASSERT_EQ(roots.size(), 3u);
  Probe* p = roots[0]->GetComponent<Probe>();
  EXPECT_EQ(p->_hand.get(), At(roots[2], "Finger"));
  EXPECT_EQ(p->_targets[0].get(), roots[1]);
  EXPECT_EQ(p->_targets[1].get(), roots[0]);
  // P1's override sends its finger to World, a root outside the nested copy. P2 has no override
  // and keeps the target inside its own hand.
  EXPECT_EQ(At(roots[1], "Finger")->GetComponent<Pointer>()->_target.get(), roots[0]);
  EXPECT_EQ(At(roots[2], "Finger")->GetComponent<Pointer>()->_target.get(), At(roots[2], "Finger/Tip"));

  // A scene whose last root cannot be completed leaves none of its roots.
  auto bad = Template::Parse(R"({"scene": true, "objects": [{"name": "First"},
      {"name": "Second", "components": [{"type": "Probe", "_grip": "First"}]}]})",
                             "bad_scene.json");
  // The text parses, because "First" exists as an object. That it has no Grip is found while
  // building, after First itself has been made, and First must then go as well.
  ASSERT_TRUE(bad);
  LogCapture log;
  Scene& s2 = engine->scenes().CreateScene("Edge2");
  EXPECT_FALSE(BuildScene(*bad, s2));
  EXPECT_EQ(s2.rootCount(), 0);
  // A scene has no single root that "." could stand for, so this reference is refused when the
  // text is parsed.
  EXPECT_FALSE(Template::Parse(R"({"scene": true, "objects": [{"name": "A",
      "components": [{"type": "Probe", "_hand": "."}]}]})",
                               "scene.json"));
}

}  // namespace
}  // namespace zr::test
