/*
 * Checks a tool that reads a table of modules arranged in levels, scans sources for include
 * directives and refuses those the table doesn't allow. The tests climb from the parts to the
 * whole: parsing the table, finding directives, resolving a name to a project path, checking a
 * small tree in a temporary folder, then the command with its exit code and output. The tree tests
 * share one table and one set of allowed files, and add bad files on top of them. The last test
 * turns to the repository's real table and asks about pairs of paths.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "tools/check_layers/CheckLayers.h"
#include "tools/check_layers/IncludeScan.h"
#include "tools/check_layers/LayerTable.h"

namespace ziprail::layers {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Climbs two folders from this source file, since it sits in tests/tools. It rests on __FILE__, so
// if the compiler was given a relative path, the result depends on the working directory.
fs::path SourceRoot() { return (fs::path(__FILE__).parent_path() / "../..").lexically_normal(); }

// Parses a table that is expected to have no faults. The check is an EXPECT because ASSERT can't
// be used in a function that returns a value; a faulty table fails the test but is still returned.
LayerTable ParseClean(const std::string& text) {
  std::vector<std::string> errors;
  LayerTable table = LayerTable::Parse(text, errors);
  EXPECT_THAT(errors, IsEmpty());
  return table;
}

// Adds to what is already under `root`: a second call keeps the earlier files and overwrites those
// with the same path. Each stream is a temporary that closes at the end of its statement, so the
// text is on disk before a check reads it.
void WriteTree(const fs::path& root, const std::map<std::string, std::string>& files) {
  for (const auto& [path, text] : files) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path) << text;
  }
}

// A small tree with a bottom module, a level of two modules joined by one
// edge, a top module, an app on top and tests that may include anything.
const char* kFixtureTable = R"(# fixture
lib/base
lib/mid lib/side
  lib/mid -> lib/side
lib/top
lib/Registry
app
tests
)";

const std::map<std::string, std::string> kAllowedFiles = {
    {"lib/base/A.h", "#pragma once\n#include <vector>\n#include \"lib/base/B.h\"\n"},
    {"lib/base/B.h", "#pragma once\n#include \"A.h\"\n"},
    {"lib/mid/M.h", "#pragma once\n#include \"lib/base/A.h\"\n#include \"lib/side/S.h\"\n"},
    {"lib/side/S.h", "#pragma once\n#include \"lib/base/B.h\"\n"},
    {"lib/top/T.h", "#pragma once\n"},
    {"lib/top/T.cpp", "#include \"lib/mid/M.h\"\n#include \"lib/side/S.h\"\n#include \"string_view\"\n"},
    {"lib/Registry.cpp", "#include \"lib/Registry.h\"\n#include \"lib/top/T.h\"\n"},
    {"lib/Registry.h", "#pragma once\n"},
    {"app/main.cpp", "#include \"lib/Registry.h\"\n#include \"lib/base/A.h\"\n"},
    {"tests/lib/test_all.cpp", "#include \"app/main.cpp\"\n#include \"support/Fixture.h\"\n"},
};

// A module path covers a folder of that name as well as files of that name with an extension, so
// engine/Components holds both Components.h and Components/X.h. The match must end at a whole
// name: engine/core2 and ComponentsExtra belong to nothing. Where two modules fit, as for
// engine/core/detail/Lifecycle.h, the longer path wins.
TEST(LayerTable, FileBelongsToTheLongestModuleThatHoldsIt) {
  const LayerTable table = ParseClean("engine/core\nengine/core/detail\nengine/Components\ngame\n");
  const std::vector<std::pair<std::string, const char*>> cases = {
      {"engine/core/Find.cpp", "engine/core"},
      {"engine/core/detail/Lifecycle.h", "engine/core/detail"},
      {"engine/Components.h", "engine/Components"},
      {"engine/Components.cpp", "engine/Components"},
      {"game/data/X.h", "game"},
      {"engine/ComponentsExtra.cpp", nullptr},
      {"engine/core2/X.h", nullptr},
      {"engine/Components/X.h", "engine/Components"},
      {"tools/x.cpp", nullptr},
  };
  for (const auto& [path, module] : cases) {
    const Module* found = table.ModuleOf(path);
    if (module) {
      ASSERT_NE(found, nullptr) << path;
      EXPECT_EQ(found->path, module) << path;
    } else {
      EXPECT_EQ(found, nullptr) << path;
    }
  }
  // Roots are the first parts of the module paths, without repeats: three modules start with
  // engine, yet it appears once.
  EXPECT_THAT(table.Roots(), ElementsAre("engine", "game"));
}

// Modules on one line share a level, and an indented "x -> y" line adds an edge between two of
// them. An edge may join only modules of the line just above it, so in the third case b -> a is
// refused because a sits one line lower. Each text has a single mistake and must yield exactly one
// error, which shows that a fault doesn't set off further ones.
TEST(LayerTable, FaultsOfTheTableItselfNameTheirLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a\nb a\n", "line 2: a is listed twice"},
      {"a b\n  a -> c\n", "line 2: edge names c, which no earlier line lists"},
      {"a\nb\n  b -> a\n", "line 3: edge b -> a must join two modules of the line just above it"},
      {"a b\nc\n  a -> b\n", "line 3: edge a -> b must join two modules of the line just above it"},
      {"a\n  a -> a\n", "line 2: a module always includes its own files"},
      {"a b\n  a b -> b\n", "line 2: an edge names one module on each side of \"->\""},
      {"../up\n", "line 1: \"../up\" is not a path of the tree"},
      {"lib/\n", "line 1: \"lib/\" is not a path of the tree"},
  };
  for (const auto& [text, fault] : cases) {
    std::vector<std::string> errors;
    LayerTable::Parse(text, errors);
    EXPECT_THAT(errors, ElementsAre(fault)) << text;
  }
}

TEST(IncludeScan, FindsEveryDirectiveWithItsLine) {
  const auto includes = FindIncludes(
      "#pragma once\n"
      "#include \"engine/core/A.h\"\n"
      "  #  include <vector>\n"
      "// #include \"in/a/comment.h\"\n"
      "#include_next <stdio.h>\n"
      "#define X \"#include\"\n"
      "#include \"unterminated.h\n"
      "\t#include\t\"B.h\"  // why\n");
  ASSERT_EQ(includes.size(), 3u);
  EXPECT_EQ(includes[0].line, 2);
  EXPECT_EQ(includes[0].name, "engine/core/A.h");
  EXPECT_TRUE(includes[0].quoted);
  EXPECT_EQ(includes[1].line, 3);
  EXPECT_EQ(includes[1].name, "vector");
  EXPECT_FALSE(includes[1].quoted);
  EXPECT_EQ(includes[2].line, 8);
  EXPECT_EQ(includes[2].name, "B.h");
}

// The includer is engine/core/Find.cpp throughout. A name that starts with a known root is taken
// from the top of the tree, with quotes or angle brackets; another quoted name is tried beside the
// includer, so "../../game/data/X.h" becomes game/data/X.h. No value means the include is not the
// project's, as for library headers, names that match no file, and a path that climbs out of the
// tree.
TEST(IncludeScan, ProjectPathsResolveFromTheRootOrBesideTheIncluder) {
  const std::set<std::string> roots = {"engine", "game"};
  const std::set<std::string> files = {"engine/core/Find.h", "engine/core/detail/Y.h", "game/data/X.h"};
  const auto exists = [&files](const std::string& path) { return files.count(path) > 0; };
  struct Case {
    const char* name;
    bool quoted;
    std::optional<std::string> path;
  };
  const std::vector<Case> cases = {
      {"game/data/X.h", true, "game/data/X.h"},
      {"game/data/X.h", false, "game/data/X.h"},
      {"Find.h", true, "engine/core/Find.h"},
      {"../../game/data/X.h", true, "game/data/X.h"},
      {"detail/Y.h", true, "engine/core/detail/Y.h"},
      {"Missing.h", true, std::nullopt},
      {"engine/core/../../game/data/X.h", true, "game/data/X.h"},
      {"vector", false, std::nullopt},
      {"nlohmann/json.hpp", false, std::nullopt},
      {"../../../outside.h", true, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ProjectPath("engine/core/Find.cpp", Include{1, c.name, c.quoted}, roots, exists), c.path)
        << c.name;
}

TEST(CheckTree, AcceptsEveryAllowedEdge) {
  zr::test::TempDir dir;
  WriteTree(dir.path(), kAllowedFiles);
  const TreeCheck check = CheckTree(dir.path(), ParseClean(kFixtureTable), "layers.txt");
  EXPECT_THAT(check.faults, IsEmpty());
  EXPECT_EQ(check.files, static_cast<int>(kAllowedFiles.size()));
  // Only includes that resolve into the project count: one each in base/A.h, base/B.h and
  // side/S.h, two each in mid/M.h, top/T.cpp, Registry.cpp and main.cpp, and one in test_all.cpp,
  // which makes 12. <vector>, "string_view" and "support/Fixture.h" resolve to nothing and are
  // left out.
  EXPECT_EQ(check.includes, 12);
}

// Six bad files join the allowed tree and give seven faults, as Sneak.cpp breaks the rule twice,
// once by a relative path and once in angle brackets. Back.cpp shows that an edge works one way
// only. Ghost.cpp names a file that doesn't exist, but its first folder is a known root, so it is
// still reported. The file in lib/stray gets one fault for itself and none for its include.
TEST(CheckTree, RefusesEachBadEdgeNamingFileLineAndRule) {
  zr::test::TempDir dir;
  WriteTree(dir.path(), kAllowedFiles);
  WriteTree(dir.path(), {
                            {"lib/base/Up.cpp", "#include <vector>\n\n#include \"lib/top/T.h\"\n"},
                            {"lib/base/Sneak.cpp", "#include \"../top/T.h\"\n#include <lib/mid/M.h>\n"},
                            {"lib/side/Back.cpp", "#include \"lib/mid/M.h\"\n"},
                            {"lib/top/Ghost.cpp", "#include \"lib/ghost/G.h\"\n"},
                            {"lib/stray/X.cpp", "#include \"lib/base/A.h\"\n"},
                            {"app/tool.cpp", "#include \"tests/lib/test_all.cpp\"\n"},
                        });
  const TreeCheck check = CheckTree(dir.path(), ParseClean(kFixtureTable), "layers.txt");
  EXPECT_THAT(
      check.faults,
      UnorderedElementsAre(
          "lib/base/Up.cpp:3: includes \"lib/top/T.h\": rule broken (lib/base may not include lib/top, which "
          "sits above it in layers.txt)",
          "lib/base/Sneak.cpp:1: includes \"../top/T.h\": rule broken (lib/base may not include lib/top, "
          "which "
          "sits above it in layers.txt)",
          "lib/base/Sneak.cpp:2: includes \"lib/mid/M.h\": rule broken (lib/base may not include lib/mid, "
          "which sits above it in layers.txt)",
          "lib/side/Back.cpp:1: includes \"lib/mid/M.h\": rule broken (lib/side may not include lib/mid: "
          "same "
          "level, and no edge \"lib/side -> lib/mid\" in layers.txt)",
          "lib/top/Ghost.cpp:1: includes \"lib/ghost/G.h\": lib/ghost/G.h is in no module of layers.txt",
          "lib/stray/X.cpp: in no module of layers.txt",
          "app/tool.cpp:1: includes \"tests/lib/test_all.cpp\": rule broken (app may not include tests, "
          "which "
          "sits above it in layers.txt)"));
}

// The command falls back to cmake/layers.txt under the given root when no table is named. Its exit
// code is 0 when nothing is refused and 1 when something is.
TEST(RunCheckLayers, ExitCodeAndOutputTellCleanFromRefused) {
  zr::test::TempDir dir;
  WriteTree(dir.path(), kAllowedFiles);
  WriteTree(dir.path(), {{"cmake/layers.txt", kFixtureTable}});
  {
    std::ostringstream out, err;
    EXPECT_EQ(RunCheckLayers({dir.str()}, out, err), 0);
    EXPECT_EQ(out.str(), "check_layers: 10 files, 12 project includes, 0 refused by cmake/layers.txt\n");
    EXPECT_EQ(err.str(), "");
  }
  // One upward include is enough to change the result. The refusal is expected on the normal
  // output, together with the summary line.
  WriteTree(dir.path(), {{"lib/base/Up.cpp", "#include \"lib/top/T.h\"\n"}});
  {
    std::ostringstream out, err;
    EXPECT_EQ(RunCheckLayers({dir.str()}, out, err), 1);
    EXPECT_THAT(out.str(),
                HasSubstr("lib/base/Up.cpp:1: includes \"lib/top/T.h\": rule broken (lib/base may not "
                          "include lib/top, which sits above it in cmake/layers.txt)\n"));
    EXPECT_THAT(out.str(), HasSubstr("1 refused by cmake/layers.txt"));
  }
}

// Exit code 2 sets a check that could not run apart from one that found bad includes, and the
// reason goes to the error stream. The second case fails because this tree, unlike that of the
// test above, has no cmake/layers.txt.
TEST(RunCheckLayers, UnusableArgumentsOrTableStopTheCheck) {
  zr::test::TempDir dir;
  WriteTree(dir.path(), kAllowedFiles);
  WriteTree(dir.path(), {{"broken.txt", "lib/base\nlib/base\n"}});
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, "usage: check_layers ROOT [TABLE]"},
      {{dir.str()}, "can't read the table"},
      {{(dir.path() / "missing").string()}, "is not a folder"},
      {{dir.str(), (dir.path() / "broken.txt").string()}, "broken.txt: line 2: lib/base is listed twice"},
  };
  for (const auto& [args, message] : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCheckLayers(args, out, err), 2) << message;
    EXPECT_THAT(err.str(), HasSubstr(message));
  }
}

// The repository's own table: the edges the architecture draws.
TEST(RepositoryLayers, TableAllowsTheLayeringAndRefusesTheReverse) {
  std::ifstream in(SourceRoot() / "cmake/layers.txt");
  ASSERT_TRUE(in) << "cmake/layers.txt";
  std::ostringstream text;
  text << in.rdbuf();
  const LayerTable table = ParseClean(text.str());
  struct Case {
    const char* from;
    const char* to;
    bool allowed;
  };
  // Many rows pair an allowed direction with its refused reverse or a near neighbour, such as ui
  // to tween against tween to input. The paths are only matched against modules and never opened.
  const std::vector<Case> cases = {
      {"engine/core/Find.cpp", "engine/log/Log.h", true},
      {"engine/core/Find.cpp", "engine/platform/Settings.h", false},
      {"engine/core/Find.cpp", "game/data/PlayingDataManager.h", false},
      {"engine/log/Log.cpp", "engine/core/Engine.h", false},
      {"engine/math/Vector3.h", "engine/rx/Observable.h", false},
      {"engine/ui/Canvas.cpp", "engine/tween/Tween.h", true},
      {"engine/ui/Canvas.cpp", "engine/input/Input.h", true},
      {"engine/render/Camera.cpp", "engine/input/Input.h", true},
      {"engine/render/Camera.cpp", "engine/ui/Canvas.h", false},
      {"engine/tween/Tween.cpp", "engine/input/Input.h", false},
      {"engine/EngineComponents.cpp", "engine/ui/UiComponents.h", true},
      {"engine/ui/UiComponents.cpp", "engine/EngineComponents.h", false},
      {"game/data/PlayingDataManager.h", "game/ingame/const/GameKinds.h", true},
      {"game/ingame/const/StageData.cpp", "game/data/PlayingDataManager.h", false},
      {"game/util/UserInput.h", "game/ingame/view/IUserInput.h", false},
      {"game/ingame/view/DrawLineRendererView.cpp", "game/util/ColorHelper.h", true},
      {"game/ingame/presenter/StagePresenter.cpp", "game/ingame/dispatcher/PlayerDispatcher.h", true},
      {"game/ingame/dispatcher/PlayerDispatcher.h", "game/ingame/presenter/IPlayerPresenter.h", true},
      {"game/ingame/view/StageView.cpp", "game/ingame/presenter/IStagePresenter.h", false},
      {"game/data/ConfigManager.cpp", "game/ads/AdManager.h", false},
      {"game/outgame/Boot.cpp", "game/ads/AdManager.h", true},
      {"app/main.cpp", "game/GameComponents.h", true},
      {"app/main.cpp", "tools/check_layers/LayerTable.h", false},
      {"tests/engine/core/test_find.cpp", "app/AppLoop.h", true},
  };
  for (const auto& c : cases) {
    const Module* from = table.ModuleOf(c.from);
    const Module* to = table.ModuleOf(c.to);
    // A path outside the table stops the test here, because Refusal below needs both modules.
    ASSERT_NE(from, nullptr) << c.from;
    ASSERT_NE(to, nullptr) << c.to;
    // Refusal yields something only when the include is forbidden, hence the negation.
    EXPECT_EQ(!table.Refusal(*from, *to), c.allowed) << c.from << " -> " << c.to;
  }
}

}  // namespace
}  // namespace ziprail::layers
