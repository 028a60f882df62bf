/*
 * Exercises a check that walks a resources folder, decides from each file's path how it must be
 * read, tries it, and returns a count of files together with a list of failures. The inputs are
 * the game's own resources, a folder of deliberately bad templates, and small trees written into
 * temporary folders. Component types go into a registry shared by the whole process, so the tests
 * that need them register them before the check. Failures are compared by index in several tests,
 * so their order is part of what is checked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/CheckResources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Resources.h"
#include "game/GameComponents.h"
#include "game/GameResources.h"
#include "support/TempDir.h"

namespace zr {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Gives the bad templates two kinds of reference to get wrong: _target needs an object at the
// given path, while _peer also needs that object to carry a CheckProbe.
class CheckProbe : public Component {
  ZR_COMPONENT(CheckProbe)
  Ref<SceneObject> _target;
  Ref<CheckProbe> _peer;
  void Fields(FieldVisitor& f) override {
    f("_target", _target);
    f("_peer", _peer);
  }
};

fs::path SourceRoot() { return (fs::path(__FILE__).parent_path() / "../..").lexically_normal(); }

// ZIPRAIL_RESOURCES overrides the folder in the source tree. A variable that is set but empty
// counts as unset.
std::string GameResources() {
  const char* env = std::getenv("ZIPRAIL_RESOURCES");
  return env && *env ? std::string(env) : (SourceRoot() / "resources").string();
}

// Joins the failures into text for assertion messages, so a wrong count also shows which files
// failed.
std::string Lines(const ResourceCheck& report) {
  std::string out;
  for (auto& f : report.failures) out += f.ToString() + "\n";
  return out;
}

TEST(CheckResources, TheGamesResourcesAllLoadAndInstantiate) {
  RegisterEngineComponents(ComponentRegistry::Instance());
  ziprail::RegisterGameComponents(ComponentRegistry::Instance());
  // The check has to leave the global resources root as it found it; the comparison at the end of
  // the test relies on this copy.
  const std::string rootBefore = Resources::Root();
  ResourceCheck report = CheckResources(GameResources(), ziprail::GameDataPaths());
  EXPECT_TRUE(report.failures.empty()) << Lines(report);
  EXPECT_GE(report.files, 2);  // at least the start scene and its example template
  EXPECT_EQ(Resources::Root(), rootBefore);
}

TEST(CheckResources, ReportsOneLinePerBadFileAndPassesGoodAndDataFiles) {
  ComponentRegistry::Instance().Register<CheckProbe>();
  ResourceCheck report =
      CheckResources((SourceRoot() / "tests/data/templates/bad").string(), ziprail::GameDataPaths());
  // Good.json and the data file stage.json pass; Notes.txt is not a .json file.
  EXPECT_EQ(report.files, 7);
  // `file` is where the fault lies and `via` is the place that led there. Nests.json uses the
  // broken UnknownType.json as a child, so that fault appears twice: once through Nests.json and
  // once when UnknownType.json is checked by itself. The rows follow the order of the files
  // checked, which puts the first of the two at the place of Nests.json, ahead of
  // Scenes/Broken.json.
  struct Expected {
    const char* file;
    const char* path;
    const char* message;
    const char* via;
  };
  const Expected expected[] = {
      {"bad/BrokenJson.json", "", "invalid JSON", ""},
      {"bad/UnknownType.json", "/components/0/type", "unknown component type \"Missing\"",
       "bad/Nests.json: /children/0/template"},
      {"bad/Scenes/Broken.json", "/objects/0/components/0/_target", "no object at path \"Nope\"", ""},
      {"bad/UnknownType.json", "/components/0/type", "unknown component type \"Missing\"", ""},
      // Only a live copy shows this one: the path resolves, the object lacks the type.
      {"bad/WrongRefType.json", "/components/0/_peer", "\"Child\" has no CheckProbe", ""},
  };
  // Has to be an ASSERT, since the loop indexes the failures by the expected count and would read
  // past the end of a shorter list.
  ASSERT_EQ(report.failures.size(), std::size(expected)) << Lines(report);
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const TemplateError& f = report.failures[i];
    EXPECT_EQ(f.file, expected[i].file);
    EXPECT_EQ(f.path, expected[i].path);
    EXPECT_THAT(f.message, HasSubstr(expected[i].message));
    EXPECT_EQ(f.via, expected[i].via);
  }
}

// The path alone decides, counted from the resources root. Of the data entries, "stage.json"
// matches one exact path and "Materials/", with its slash, matches whatever lies below that
// folder. Anything that is neither data nor under Scenes/ is a template.
TEST(CheckResources, ClassifiesFilesByTheirPathAsTheLoadersDo) {
  const std::vector<std::string> data = {"stage.json", "Materials/"};
  struct Case {
    const char* path;
    ResourceFileKind kind;
  } cases[] = {
      {"Scenes/InGame.json", ResourceFileKind::Scene},
      {"Scenes/Sub/Level.json", ResourceFileKind::Scene},
      {"stage.json", ResourceFileKind::Data},
      {"Materials/Floor.json", ResourceFileKind::Data},
      {"Materials/Line/Line01.json", ResourceFileKind::Data},
      {"Stage/Stage1.json", ResourceFileKind::Template},
      {"Good.json", ResourceFileKind::Template},
      // Only the named file and the named folder are data.
      {"Stage/stage.json", ResourceFileKind::Template},
      {"MaterialsExtra/A.json", ResourceFileKind::Template},
      {"ScenesOld/A.json", ResourceFileKind::Template},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassifyResourcePath(c.path, data), c.kind) << c.path;
}

TEST(CheckResources, AFileTheLoaderWouldRefuseFailsWhateverItsContentLooksLike) {
  RegisterEngineComponents(ComponentRegistry::Instance());
  ziprail::RegisterGameComponents(ComponentRegistry::Instance());
  test::TempDir dir;
  fs::create_directories(dir.path() / "Scenes");
  fs::create_directories(dir.path() / "Stage");
  fs::create_directories(dir.path() / "Materials");
  // Plain data to look at, but a scene and a template by where they are:
  // `--scene InGame` and a stage load refuse them, so the check must too.
  std::ofstream(dir.path() / "Scenes/InGame.json") << R"({"a": 1})";
  std::ofstream(dir.path() / "Stage/Stage1.json") << R"({"a": 1})";
  // The same text where the game reads data passes.
  std::ofstream(dir.path() / "Materials/Plain.json") << R"({"a": 1})";
  std::ofstream(dir.path() / "stage.json") << R"({"a": 1})";

  ResourceCheck report = CheckResources(dir.str(), ziprail::GameDataPaths());
  EXPECT_EQ(report.files, 4);
  ASSERT_EQ(report.failures.size(), 2u) << Lines(report);
  // Reported names start with the checked folder's own name, which for a temporary folder is known
  // only at run time.
  const std::string folder = dir.path().filename().string();
  EXPECT_EQ(report.failures[0].file, folder + "/Scenes/InGame.json");
  EXPECT_EQ(report.failures[1].file, folder + "/Stage/Stage1.json");
}

TEST(CheckResources, EmptyFoldersPassAndFilesThatAreNotJsonAreReported) {
  test::TempDir dir;
  ResourceCheck empty = CheckResources(dir.str());
  EXPECT_EQ(empty.files, 0);
  EXPECT_TRUE(empty.failures.empty()) << Lines(empty);

  const std::string folder = dir.path().filename().string();
  std::ofstream(dir.path() / "Notes.json") << "just some words";
  std::ofstream(dir.path() / "Empty.json");
  // The explicit length keeps the bytes after the embedded zero; built from the literal alone, the
  // string would end there.
  std::ofstream(dir.path() / "Binary.json", std::ios::binary) << std::string("\x89PNG\0\x01", 7);
  std::ofstream(dir.path() / "picture.png") << "\x89PNG";
  fs::create_directory(dir.path() / "Folder.json");
  // A link to a template outside the folder is not a resource of it.
  fs::create_directory(dir.path() / "elsewhere");
  std::ofstream(dir.path() / "elsewhere/T.json") << R"({"name": "T", "children": []})";
  fs::create_directory(dir.path() / "res");
  std::error_code ec;
  // A relative link target is resolved from the folder that holds the link, so this reaches
  // elsewhere/T.json from inside res.
  fs::create_symlink("../elsewhere/T.json", dir.path() / "res/Linked.json", ec);
  ASSERT_FALSE(ec) << ec.message();

  ResourceCheck report = CheckResources((dir.path() / "res").string());
  EXPECT_EQ(report.files, 1);
  ASSERT_EQ(report.failures.size(), 1u) << Lines(report);
  EXPECT_EQ(report.failures[0].file, "res/Linked.json");

  // "A.json.json" is checked as itself, not as its neighbour "A.json".
  std::ofstream(dir.path() / "res/A.json") << R"({"name": "A", "children": []})";
  // If this were read as A.json, which is valid, the link would be the only failure. The expected
  // second one, with its unknown type, proves that the right file was opened.
  std::ofstream(dir.path() / "res/A.json.json") << R"({"name": "A", "components": [{"type": "Nope"}]})";
  report = CheckResources((dir.path() / "res").string());
  EXPECT_EQ(report.files, 3);
  ASSERT_EQ(report.failures.size(), 2u) << Lines(report);
  EXPECT_EQ(report.failures[0].file, "res/A.json.json");
  EXPECT_THAT(report.failures[0].message, HasSubstr("unknown component type"));

  // With both folders gone, Notes.json, Empty.json and Binary.json are left to count. picture.png
  // has another extension, and Folder.json is a folder despite its name.
  fs::remove_all(dir.path() / "res");
  fs::remove_all(dir.path() / "elsewhere");
  report = CheckResources(dir.str());
  EXPECT_EQ(report.files, 3);
  ASSERT_EQ(report.failures.size(), 3u) << Lines(report);
  for (auto& f : report.failures) {
    EXPECT_THAT(f.file, ::testing::StartsWith(folder + "/"));
    EXPECT_THAT(f.message, HasSubstr("invalid JSON"));
  }
}

// A mistyped folder must not pass for an empty one, which the test above accepts with no failures.
TEST(CheckResources, AMissingFolderIsAFailure) {
  ResourceCheck report = CheckResources((SourceRoot() / "tests/data/templates/no_such_folder").string());
  ASSERT_EQ(report.failures.size(), 1u);
  EXPECT_EQ(report.failures[0].message, "no such folder");
}

}  // namespace
}  // namespace zr

namespace zr {
namespace {

TEST(CheckResources, BuildsEveryModelAndNamesABrokenOne) {
  RegisterEngineComponents(ComponentRegistry::Instance());
  test::TempDir dir;
  fs::create_directories(dir.path() / "Models");
  // Borrows a real model from the game's resources, so this test also follows ZIPRAIL_RESOURCES.
  // The copy throws if the source is absent, which fails the test.
  fs::copy_file(fs::path(GameResources()) / "Models/HandleBar.glb", dir.path() / "Models/HandleBar.glb");
  // The text opens with the four letters that mark a binary glTF file, so looking at those alone
  // would not expose it; the rest has to be parsed.
  std::ofstream(dir.path() / "Models/Broken.glb") << "glTF but not really";
  ResourceCheck report = CheckResources(dir.str());
  EXPECT_EQ(report.files, 2);
  ASSERT_EQ(report.failures.size(), 1u) << Lines(report);
  EXPECT_THAT(report.failures[0].ToString(), HasSubstr("Models/Broken.glb"));
}

}  // namespace
}  // namespace zr
