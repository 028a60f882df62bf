// Template instantiation: a stage-sized hierarchy (50 objects, 100
// components with fields and references) spawned and destroyed, as on every
// retry; cloning a live copy; and parsing the template.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"

namespace {

using namespace zr;

// The names passed to the visitor match the keys that Components writes into the JSON. Rename a
// field in both places.
class BenchMover : public Component {
  ZR_COMPONENT(BenchMover)
  float _speed = 1;
  Vector3 _axis;
  Quaternion _turn;
  Ref<SceneObject> _target;
  void Fields(FieldVisitor& f) override {
    f("_speed", _speed);
    f("_axis", _axis);
    f("_turn", _turn);
    f("_target", _target);
  }
};

class BenchTag : public Component {
  ZR_COMPONENT(BenchTag)
  int _id = 0;
  std::string _label;
  Color _color;
  std::vector<float> _weights;
  void Fields(FieldVisitor& f) override {
    f("_id", _id);
    f("_label", _label);
    f("_color", _color);
    f("_weights", _weights);
  }
};

// Returns a "components" member without enclosing braces, for the caller to place inside an
// object. The target is pasted in unescaped, so it must not contain quotes or backslashes.
std::string Components(int id, const std::string& target) {
  return R"("components": [{"type": "BenchMover", "_speed": 2.5, "_axis": [0, 1, 0], "_turn": [0, 45, 0], "_target": ")" +
         target + R"("}, {"type": "BenchTag", "_id": )" + std::to_string(id) +
         R"(, "_label": "part", "_color": "#FF8000", "_weights": [0.25, 0.5, 1]}])";
}

// Root and 7 groups of 6 parts each = 50 objects, 2 components each.
std::string StageJson() {
  std::string groups;
  // Ids follow the order of building: the parts of Group0 get 1 to 6 and the group itself 7, then
  // Group1's parts start at 8. The root takes 0 and the last group 49.
  int id = 0;
  for (int g = 0; g < 7; ++g) {
    std::string parts;
    for (int p = 0; p < 6; ++p) {
      if (!parts.empty()) parts += ",";
      parts += R"({"name": "Part)" + std::to_string(p) + R"(", "position": [1, 0, 0], )" +
               Components(++id, "Group" + std::to_string(g)) + "}";
    }
    if (!groups.empty()) groups += ",";
    groups += R"({"name": "Group)" + std::to_string(g) + R"(", )" + Components(++id, ".") +
              R"(, "children": [)" + parts + "]}";
  }
  return R"({"name": "Stage", )" + Components(0, ".") + R"(, "children": [)" + groups + "]}";
}

// Both component types are registered before the template that names them is parsed. Each
// benchmark builds its own World, while the registry is shared by the whole process.
struct World {
  World() {
    ComponentRegistry::Instance().Register<BenchMover>();
    ComponentRegistry::Instance().Register<BenchTag>();
    engine.SetFixedFrameTime(1.f / 60.f);
    engine.scenes().CreateScene("Bench");
    stage = Template::Parse(StageJson(), "bench_stage.json");
  }
  Engine engine;
  std::shared_ptr<const Template> stage;
};

void BM_InstantiateAndDestroyStage(benchmark::State& state) {
  World w;
  // Checks the size as well as the pointer, since a template that lost objects or components would
  // give a figure that looks fast but measures less work.
  if (!w.stage || w.stage->objectCount() != 50 || w.stage->componentCount() != 100) {
    state.SkipWithError("bench template did not load");
    return;
  }
  for (auto _ : state) {
    SceneObject* copy = Instantiate(*w.stage);
    benchmark::DoNotOptimize(copy);
    // Destroying the copy inside the loop is part of the measured cost and keeps the scene the
    // same size for each iteration.
    w.engine.DestroyImmediate(copy);
  }
  state.SetItemsProcessed(state.iterations() * w.stage->objectCount());
}
BENCHMARK(BM_InstantiateAndDestroyStage);

void BM_CloneLiveStage(benchmark::State& state) {
  World w;
  SceneObject* original = w.stage ? Instantiate(*w.stage) : nullptr;
  if (!original) {
    state.SkipWithError("bench template did not load");
    return;
  }
  for (auto _ : state) {
    SceneObject* copy = Instantiate(*original);
    benchmark::DoNotOptimize(copy);
    w.engine.DestroyImmediate(copy);
  }
  // The 50 repeats the object count built by StageJson, so change both together.
  state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_CloneLiveStage);

void BM_ParseStage(benchmark::State& state) {
  // Not used by the loop, but its constructor registers the component types the JSON names. The
  // text is also built before timing, so only parsing and releasing the template are measured.
  World w;
  const std::string json = StageJson();
  for (auto _ : state) {
    auto t = Template::Parse(json, "bench_stage.json");
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_ParseStage);

}  // namespace
