/*
 * Components here describe their data through Fields, which pairs each listed member with the name
 * a template uses for it, and their Awake leaves traces that a test can read afterwards. Grip and
 * Probe append to one shared log, and Probe also copies what it could see at that moment, so both
 * the order of waking and the state of references can be checked. The fixture registers the types
 * and points the resources root at the fixture folder before a test body runs, then puts the old
 * root back.
 */
#pragma once
// Component types and the fixture shared by the template tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Enum.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace zr::test {

// Angry is given 5 explicitly, so a value and its position in the list differ, and mixing the two
// up shows in a test.
ZR_ENUM(Mood, int, Calm, Angry = 5, Sleepy)

struct Stats {
  int hp = 10;
  float speed = 1.f;
  std::vector<int> marks;
  void Fields(FieldVisitor& f) {
    f("hp", hp);
    f("speed", speed);
    f("marks", marks);
  }
};

// Objects woken so far, "<object>:<type>", in Awake order.
inline std::vector<std::string>& AwakeLog() {
  // A static inside an inline function is a single object for the whole program. Entries therefore
  // outlive a test, and SetUp has to clear them.
  static std::vector<std::string> log;
  return log;
}

class IGrip {
 public:
  virtual ~IGrip() = default;
  virtual int strength() const = 0;
};

class Grip : public Component, public IGrip {
  ZR_COMPONENT(Grip)
  int _strength = 1;
  int strength() const override { return _strength; }
  void Fields(FieldVisitor& f) override { f("_strength", _strength); }
  void Awake() override { AwakeLog().push_back(sceneObject().name() + ":Grip"); }
};

class Pointer : public Component {
  ZR_COMPONENT(Pointer)
  Ref<SceneObject> _target;
  void Fields(FieldVisitor& f) override { f("_target", _target); }
};

// One field of every kind the loader knows.
class Probe : public Component {
  ZR_COMPONENT(Probe)
  bool _flag = false;
  int _count = 7;
  int64_t _big = 0;
  float _ratio = 0.5f;
  double _precise = 0;
  std::string _label = "default";
  Vector2 _v2;
  Vector3 _v3;
  Vector4 _v4;
  Quaternion _turn;
  Color _tint;
  ResourcePath _asset;
  Mood _mood = Mood::Calm;
  Mood _rawMood = Mood::Calm;
  std::vector<float> _weights;
  std::vector<Stats> _party;
  Stats _stats;
  Ref<SceneObject> _self, _hand, _finger;
  Ref<Grip> _grip;
  // Refers to a component through an interface that is not itself a Component, unlike _grip, which
  // names the concrete type.
  Ref<IGrip> _gripIface;
  std::vector<Ref<SceneObject>> _targets;

  // What Awake could see.
  bool awakeSawRefs = false;
  // -1 means Awake found no grip. A default Grip reports 1, so the two can't be confused.
  int awakeGripStrength = -1;
  std::string awakeLabel;

  void Fields(FieldVisitor& f) override {
    f("_flag", _flag);
    f("_count", _count);
    f("_big", _big);
    f("_ratio", _ratio);
    f("_precise", _precise);
    f("_label", _label);
    f("_v2", _v2);
    f("_v3", _v3);
    f("_v4", _v4);
    f("_turn", _turn);
    f("_tint", _tint);
    f("_asset", _asset);
    f("_mood", _mood);
    f("_rawMood", _rawMood);
    f("_weights", _weights);
    f("_party", _party);
    f("_stats", _stats);
    f("_self", _self);
    f("_hand", _hand);
    f("_finger", _finger);
    f("_grip", _grip);
    f("_gripIface", _gripIface);
    f("_targets", _targets);
  }
  void Awake() override {
    AwakeLog().push_back(sceneObject().name() + ":Probe");
    // One unresolved reference among the five is enough to leave this false. _targets is not part
    // of the test.
    awakeSawRefs = _self && _hand && _finger && _grip && _gripIface;
    awakeGripStrength = _grip ? _grip->strength() : -1;
    awakeLabel = _label;
  }
};

// The object at `path` under `root`, or null.
inline SceneObject* At(SceneObject* root, std::string_view path) {
  Transform* t = root->transform().Find(path);
  return t ? &t->sceneObject() : nullptr;
}

inline std::filesystem::path TemplateFixtures() {
  return (std::filesystem::path(__FILE__).parent_path() / "../data/templates").lexically_normal();
}

// An engine with the test types registered and the fixture folder as the
// resources root (restored afterwards). A test that writes its own files
// switches to a scratch root first.
class TemplatesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto& registry = ComponentRegistry::Instance();
    registry.Register<Probe>();
    registry.Register<Grip>();
    registry.Register<Pointer>();
    // Must be read before SetRoot below, or TearDown would restore the fixture folder instead of
    // the earlier root.
    _previousRoot = Resources::Root();
    Resources::SetRoot(TemplateFixtures().string());
    AwakeLog().clear();
  }
  void TearDown() override {
    EngineTest::TearDown();
    Resources::SetRoot(_previousRoot);
  }

  void UseScratchRoot() { Resources::SetRoot((dir.path() / "res").string()); }
  // Writes below the scratch folder whatever the current root is, so the loader finds the file
  // only after UseScratchRoot. Missing parent folders are created first, because opening a stream
  // doesn't create them.
  void Write(const std::string& rel, const std::string& text) {
    std::filesystem::path p = dir.path() / "res" / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  TempDir dir;

 private:
  std::string _previousRoot;
};

}  // namespace zr::test
