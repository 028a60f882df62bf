// The template fuzz target's inputs: its dictionary names every component
// type, field and enumeration member the app registers, so the fuzzer can
// spell them, and its seeds load and build without a warning, so each one
// starts the fuzzer deep in the loader rather than at a refusal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "engine/EngineComponents.h"
#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/GameComponents.h"
#include "support/LogCapture.h"
#include "support/RepoResources.h"

namespace zr {
namespace {

// Every name a template may write for one component: fields, nested fields
// and enumeration members.
class NameCollector final : public ValueFieldVisitor<NameCollector> {
 public:
  explicit NameCollector(std::set<std::string>& names) : _names(names) {}

  template <class T>
  void VisitValue(std::string_view name, T&) {
    Add(name);
  }
  void VisitEnum(std::string_view name, const EnumInfo& info, int64_t&) override {
    Add(name);
    for (const auto& m : info.members) Add(m.name);
  }
  void VisitRef(std::string_view name, RefSlot&) override { Add(name); }
  void VisitArray(std::string_view name, ArrayAccess& array) override {
    Add(name);
    // One element shows the fields of a list of structs.
    array.Resize(1);
    array.VisitElement(*this, 0);
  }
  void VisitStruct(std::string_view name, StructAccess& fields) override {
    Add(name);
    fields.VisitFields(*this);
  }

 private:
  void Add(std::string_view name) {
    if (!name.starts_with("[")) _names.emplace(name);  // "[0]": an element, not a name
  }
  std::set<std::string>& _names;
};

// The dictionary's tokens, unescaped: `kw="\"mass\""` gives "mass" with its quotes.
std::set<std::string> DictionaryTokens(const std::filesystem::path& file) {
  std::set<std::string> tokens;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const size_t open = line.find('"');
    if (line.empty() || line[0] == '#' || open == std::string::npos) continue;
    std::string token;
    for (size_t i = open + 1; i < line.size() && line[i] != '"'; ++i)
      token += line[i] == '\\' ? line[++i] : line[i];
    tokens.insert(token);
  }
  return tokens;
}

TEST(FuzzDictionary, NamesEveryRegisteredTypeFieldAndMember) {
  ComponentRegistry registry;  // the game's types only, not what other tests registered
  RegisterEngineComponents(registry);
  ziprail::RegisterGameComponents(registry);
  std::set<std::string> names;
  for (const std::string& type : registry.Names()) {
    names.insert(type);
    std::unique_ptr<Component> prototype = registry.Create(type);
    ASSERT_TRUE(prototype) << type;
    NameCollector collector(names);
    prototype->Fields(collector);
  }

  const auto file =
      (std::filesystem::path(__FILE__).parent_path() / "../../fuzz/template.dict").lexically_normal();
  const std::set<std::string> tokens = DictionaryTokens(file);
  ASSERT_FALSE(tokens.empty()) << "no dictionary at " << file;
  std::string missing;
  for (const std::string& name : names)
    if (!tokens.count("\"" + name + "\"")) missing += "\"\\\"" + name + "\\\"\"\n";
  EXPECT_TRUE(missing.empty()) << "add to " << file << ":\n" << missing;
}

// Set up as the fuzz target is: every type registered, resources/ as the root.
TEST(FuzzSeeds, EveryTemplateSeedLoadsAndBuildsWithoutAWarning) {
  auto& registry = ComponentRegistry::Instance();
  RegisterEngineComponents(registry);
  ziprail::RegisterGameComponents(registry);
  const std::string rootBefore = Resources::Root();
  Resources::SetRoot(test::RepoResources());
  {
    Engine engine;
    engine.SetFixedFrameTime(1.f / 60.f);
    InstallInput(engine);
    InstallUi(engine);
    Audio::Install(engine);
    engine.scenes().CreateScene("Seeds");
    const auto folder =
        (std::filesystem::path(__FILE__).parent_path() / "../data/fuzz/template").lexically_normal();
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() != ".json") continue;
      SCOPED_TRACE(entry.path().filename().string());
      ++seeds;
      std::ifstream in(entry.path());
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      test::LogCapture log(/*enable=*/true);
      TemplateError error;
      auto t = Template::Parse(text, entry.path().filename().string(), &error);
      ASSERT_TRUE(t) << error.ToString();
      if (t->isScene()) {
        Scene& scene = engine.scenes().CreateScene("SeedScene");
        EXPECT_TRUE(BuildScene(*t, scene, &error)) << error.ToString();
        engine.RunFrames(1);
        engine.scenes().UnloadSceneAsync(&scene);
        engine.RunFrames(1);  // unloaded at the end of this second frame
      } else {
        SceneObject* copy = Instantiate(*t);
        ASSERT_NE(copy, nullptr) << log.Text();
        const Ref<SceneObject> root(copy);
        engine.RunFrames(2);
        if (SceneObject* live = root.get()) DestroyImmediate(live);
      }
      EXPECT_TRUE(log.Messages(LogLevel::Warning).empty() && log.Messages(LogLevel::Error).empty())
          << log.Text();
    }
    EXPECT_GE(seeds, 5) << "no seeds in " << folder;
  }
  Resources::SetRoot(rootBefore);
}

}  // namespace
}  // namespace zr
