// The template fuzz target's dictionary names every component type, field
// and enumeration member the app registers, so the fuzzer can spell them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "game/GameComponents.h"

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
    for (size_t i = open + 1; i < line.size() && line[i] != '"'; ++i) token += line[i] == '\\' ? line[++i] : line[i];
    tokens.insert(token);
  }
  return tokens;
}

TEST(FuzzDictionary, NamesEveryRegisteredTypeFieldAndMember) {
  auto& registry = ComponentRegistry::Instance();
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

  const auto file = (std::filesystem::path(__FILE__).parent_path() / "../../fuzz/template.dict").lexically_normal();
  const std::set<std::string> tokens = DictionaryTokens(file);
  ASSERT_FALSE(tokens.empty()) << "no dictionary at " << file;
  std::string missing;
  for (const std::string& name : names)
    if (!tokens.count("\"" + name + "\"")) missing += "\"\\\"" + name + "\\\"\"\n";
  EXPECT_TRUE(missing.empty()) << "add to " << file << ":\n" << missing;
}

}  // namespace
}  // namespace zr
