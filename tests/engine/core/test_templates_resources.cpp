/*
 * Checks how Resources turns a path relative to its root into settings, templates, text or scenes,
 * and what it refuses. Loaded templates go on to Instantiate or BuildScene, so the tests can look
 * at the resulting objects as well as at errors and log messages. The root and the template cache
 * are state shared by the Resources calls: tests that write their own files first switch to a
 * scratch root, and a changed file is seen for a cached template only after ClearCache.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"
#include "support/LogCapture.h"
#include "support/TemplateFixture.h"

namespace zr::test {
namespace {

namespace fs = std::filesystem;

// A plain struct needs only a Fields method to be loadable. Apart from title, its defaults differ
// from the values the test expects back, so a match shows that the load wrote them.
struct Tuning {
  float gravity = -9.8f;
  int lives = 3;
  Mood mood = Mood::Calm;
  Color flash = Color::white;
  std::vector<Stats> levels;
  std::string title = "ziprail";
  // The refusal message lists the fields in this order, so reordering or renaming them changes the
  // text the test below expects.
  void Fields(FieldVisitor& f) {
    f("gravity", gravity);
    f("lives", lives);
    f("mood", mood);
    f("flash", flash);
    f("levels", levels);
    f("title", title);
  }
};

TEST_F(TemplatesTest, SettingsAssetsFillAPlainStructAndRefuseUnknownKeys) {
  Tuning t;
  ASSERT_TRUE(Resources::LoadAsset("Assets/Tuning", t));
  EXPECT_EQ(t.gravity, -20.f);
  EXPECT_EQ(t.lives, 5);
  EXPECT_EQ(t.mood, Mood::Sleepy);
  EXPECT_EQ(t.flash, Color::green);
  ASSERT_EQ(t.levels.size(), 2u);
  EXPECT_EQ(t.levels[0].hp, 1);
  EXPECT_EQ(t.levels[1].marks, (std::vector<int>{7}));
  EXPECT_EQ(t.title, "ziprail");

  LogCapture log;
  Tuning kept;
  // Neither the default 3 nor a fresh value: finding 8 afterwards shows that the failed load did
  // not reset the struct either.
  kept.lives = 8;
  TemplateError error;
  EXPECT_FALSE(Resources::LoadAsset("Assets/BadTuning", kept, &error));
  EXPECT_EQ(error.ToString(),
            "templates/Assets/BadTuning.json: /livez: unknown field \"livez\" of the settings "
            "(its fields: gravity, lives, mood, flash, levels, title)");
  // Untouched, though the good "gravity" came before the bad key.
  EXPECT_EQ(kept.gravity, -9.8f);
  EXPECT_EQ(kept.lives, 8);

  // Reuses the error of the previous failure, so the exact text also shows that the old "/livez"
  // path was cleared.
  EXPECT_FALSE(Resources::LoadAsset("Assets/Missing", kept, &error));
  EXPECT_EQ(error.ToString(), "templates/Assets/Missing.json: no such settings file");
  // Each failed load logs one message even when the caller passes an error to fill.
  EXPECT_EQ(log.Messages().size(), 2u);
}

// Runs every bad path through each way of loading, since a check in just one of them would leave
// the others open.
TEST_F(TemplatesTest, ResourcePathsNeverLeaveTheRoot) {
  // This file is really there, reachable only by climbing out of the root and back in.
  ASSERT_TRUE(std::filesystem::exists(TemplateFixtures() / "../templates/Parts/Hand.json"));
  // The second path enters Parts, returns to the root, leaves it and comes back in through
  // "templates", ending at the real Hand.json. A test for existence alone would accept it.
  for (const char* path : {"../templates/Parts/Hand", "Parts/../../templates/Parts/Hand", "/etc/passwd", "..",
                           "Parts\\Hand", ""}) {
    SCOPED_TRACE(path);
    LogCapture log;
    Tuning t;
    EXPECT_FALSE(Resources::IsSafePath(path));
    EXPECT_FALSE(Resources::Exists(path));
    EXPECT_EQ(Resources::LoadTemplate(path), nullptr);
    EXPECT_FALSE(Resources::LoadText(path));
    EXPECT_FALSE(Resources::LoadAsset(path, t));
    EXPECT_EQ(Instantiate(std::string_view(path)), nullptr);
    EXPECT_FALSE(log.Messages().empty());
  }
  // None of the refused Instantiate calls left an object behind in the scene.
  EXPECT_EQ(scene->rootCount(), 0);

  // A dot inside a name is allowed; it is not a step to a parent folder.
  EXPECT_TRUE(Resources::IsSafePath("Skins/Hand.L"));
  EXPECT_TRUE(Resources::Exists("Parts/Hand"));
  EXPECT_TRUE(Resources::Exists("bad/Notes.txt"));
  EXPECT_TRUE(Resources::LoadTemplate("Parts/Hand.json"));
  // Text comes back as written, with its spacing and final newline.
  EXPECT_EQ(Resources::LoadText("bad/stage"),
            std::optional<std::string>("[{ \"stage\": 1, \"name\": \"first\" }]\n"));
  EXPECT_FALSE(Resources::Exists("Parts/Thumb"));
  Resources::RegisterBuiltin("Meshes/Cube");
  EXPECT_TRUE(Resources::Exists("Meshes/Cube"));
}

// The scratch root is "res", with "outside" next to it. The links inside the root lead to a file
// outside, a folder outside and a file within.
TEST_F(TemplatesTest, ResourcePathsThroughSymlinksStayInsideTheRoot) {
  UseScratchRoot();
  Write("Real.json", R"({"name": "Real"})");
  fs::create_directories(dir.path() / "outside");
  std::ofstream(dir.path() / "outside/Secret.json") << R"({"name": "Secret"})";
  std::error_code ec;
  // A relative link target is read from the folder holding the link, so "../outside" starts at
  // "res".
  fs::create_symlink("../outside/Secret.json", dir.path() / "res/Leak.json", ec);
  ASSERT_FALSE(ec) << ec.message();
  // Secret.json is no link itself when reached this way; only resolving the folder in the middle
  // of the path reveals that it lies outside.
  fs::create_directory_symlink("../outside", dir.path() / "res/Out", ec);
  ASSERT_FALSE(ec) << ec.message();
  fs::create_symlink("Real.json", dir.path() / "res/Alias.json", ec);
  ASSERT_FALSE(ec) << ec.message();

  LogCapture log;
  // Neither path contains "..", so looking at the text cannot refuse them; the links have to be
  // followed.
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
  // Files resolve to places under "res", not "linked". The root must be resolved as well before
  // the two are compared, or Real would be taken for an outsider.
  Resources::SetRoot((dir.path() / "linked").string());
  EXPECT_TRUE(Resources::LoadTemplate("Real"));
  EXPECT_FALSE(Resources::Exists("Leak"));
}

TEST_F(TemplatesTest, TheCacheServesOneParseUntilCleared) {
  UseScratchRoot();
  Write("Part.json", R"({"name": "Part", "components": [{"type": "Grip", "_strength": 1}]})");
  Write("Whole.json", R"({"name": "Whole", "children": [{"template": "Part"}]})");
  auto first = Resources::LoadTemplate("Whole");
  ASSERT_TRUE(first);
  // With and without the extension, the path leads to the same cached template.
  EXPECT_EQ(Resources::LoadTemplate("Whole.json"), first);
  // Only the nested file changes. Whole still comes back as before, with the Part it was parsed
  // with.
  Write("Part.json", R"({"name": "Part", "components": [{"type": "Grip", "_strength": 2}]})");
  EXPECT_EQ(Resources::LoadTemplate("Whole"), first);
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
  // The ".L" must not be taken for a file extension: the file looked for is Hand.L.json.
  Write("Hand.L.json", R"({"name": "Hand.L", "components": [{"type": "Nope"}]})");
  TemplateError error;
  EXPECT_FALSE(Resources::LoadTemplate("Hand.L", &error));
  EXPECT_EQ(error.file, "res/Hand.L.json");

  // A refusal is not cached: fixing the file fixes the next load.
  LogCapture log;
  Write("Later.json", R"({"name": "Later", "components": [{"type": "Nope"}]})");
  EXPECT_FALSE(Resources::LoadTemplate("Later"));
  Write("Later.json", R"({"name": "Later"})");
  // There is no ClearCache since the refusal, so a remembered failure would make this load fail.
  EXPECT_TRUE(Resources::LoadTemplate("Later"));
}

TEST_F(TemplatesTest, ScenesLoadFromTheScenesFolderThroughTheInstalledSource) {
  auto& sm = engine->scenes();
  // Has to come before the scene names are looked up, as the installed source is what finds them
  // in the resource files.
  Resources::InstallSceneSource(sm);
  EXPECT_TRUE(sm.HasScene("Level"));
  EXPECT_FALSE(sm.HasScene("Nope"));
  EXPECT_FALSE(sm.HasScene("../Scenes/Level"));

  sm.LoadScene("Level");
  // The scene is looked at only after a frame has run, for the load of "Nope" below as well.
  Frames(1);
  Scene* level = sm.GetActiveScene();
  ASSERT_TRUE(level);
  EXPECT_EQ(level->name(), "Level");
  auto roots = level->GetRootGameObjects();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0]->name(), "World");
  EXPECT_EQ(roots[1]->name(), "Player");
  Probe* p = roots[0]->GetComponent<Probe>();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->_self.get(), roots[0]);
  EXPECT_EQ(p->_hand.get(), At(roots[1], "Finger"));  // a path across roots
  // Components wake in root order, and a parent's before its child's: World, Player, then Finger.
  EXPECT_EQ(AwakeLog(), (std::vector<std::string>{"World:Probe", "Player:Grip", "Finger:Grip"}));

  // A scene without any roots is valid and still builds.
  auto empty = Template::Parse(R"({"scene": true})", "empty.json");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(BuildScene(*empty, sm.CreateScene("Blank")));

  LogCapture log;
  sm.LoadScene("Nope");
  Frames(1);
  EXPECT_EQ(sm.GetSceneByName("Nope"), nullptr);
  EXPECT_FALSE(log.Messages().empty());
}

}  // namespace
}  // namespace zr::test
