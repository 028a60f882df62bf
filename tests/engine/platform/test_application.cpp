/*
 * Checks what Application reports about the running program: configured facts, data and cache
 * folders, and the system language. The inputs are an ApplicationOptions passed to Configure and
 * environment variables, which ScopedEnv sets for one scope and then puts back. The tests set the
 * variables first, then configure where needed, then query. The configured facts belong to the
 * current state context, so a nested context starts from the defaults.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Application.h"
#include "engine/state/StateContext.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace zr {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;

// GoogleTest builds a new fixture object for each test, so each one gets a TempDir of its own.
class ApplicationTest : public ::testing::Test {
 protected:
  test::TempDir temp;
};

TEST_F(ApplicationTest, DefaultsAndConfiguredFacts) {
  EXPECT_EQ(Application::version(), "1.0.0");
  EXPECT_EQ(Application::identifier(), "com.mardle.ziprail");
  EXPECT_FALSE(Application::isDevelopmentBuild());
  EXPECT_EQ(Application::targetFrameRate(), -1);
  EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
  EXPECT_EQ(Application::platformCode(), "linux");
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);

  ApplicationOptions options;
  options.developmentBuild = true;
  options.version = "2.3.4";
  options.platformCode = "android";
  options.internetReachable = false;
  // Configure derives two of the answers: platform() follows the platform code, and
  // internetReachability() follows the internetReachable flag.
  Application::Configure(options);
  Application::SetTargetFrameRate(60);
  EXPECT_TRUE(Application::isDevelopmentBuild());
  EXPECT_EQ(Application::version(), "2.3.4");
  EXPECT_EQ(Application::platformCode(), "android");
  EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
  EXPECT_EQ(Application::targetFrameRate(), 60);

  // The same options object is used again, so the version and development flag set above are
  // passed once more.
  options.platformCode = "ios";
  options.internetReachable = true;
  Application::Configure(options);
  EXPECT_EQ(Application::platform(), RuntimePlatform::IPhonePlayer);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);

  {
    ScopedStateContext nextRun;  // starts with the defaults; this run's facts stay
    EXPECT_EQ(Application::platformCode(), "linux");
    EXPECT_EQ(Application::targetFrameRate(), -1);
  }
  EXPECT_EQ(Application::platformCode(), "ios");
  // The frame rate is set apart from the options. It outlives both the second Configure and the
  // nested context.
  EXPECT_EQ(Application::targetFrameRate(), 60);
}

TEST_F(ApplicationTest, PathsFollowXdgHomeAndDataDir) {
  const std::string t = temp.str();
  struct Case {
    const char* name;
    std::optional<std::string> xdgData, xdgCache, home;
    std::string dataDir;
    std::string persistent, cache;
  };
  // The order of choice is the configured data folder, then an absolute XDG path, then HOME. An
  // empty or relative XDG value counts as not set. With a data folder given, the cache is its
  // "cache" subfolder, and the XDG cache path is ignored.
  const Case cases[] = {
      {"xdg", t + "/xd", t + "/xc", t + "/home", "", t + "/xd/ziprail", t + "/xc/ziprail"},
      {"home", std::nullopt, std::nullopt, t + "/home", "", t + "/home/.local/share/ziprail", t + "/home/.cache/ziprail"},
      {"empty xdg", "", "", t + "/home", "", t + "/home/.local/share/ziprail", t + "/home/.cache/ziprail"},
      {"relative xdg ignored", "rel", "rel", t + "/home", "", t + "/home/.local/share/ziprail",
       t + "/home/.cache/ziprail"},
      {"data dir wins", t + "/xd", t + "/xc", t + "/home", t + "/dd", t + "/dd", t + "/dd/cache"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop, so the variables go back to their old values before the next case
    // begins.
    ScopedEnv env;
    env.Set("XDG_DATA_HOME", c.xdgData);
    env.Set("XDG_CACHE_HOME", c.xdgCache);
    env.Set("HOME", c.home);
    ApplicationOptions options;
    options.dataDir = c.dataDir;
    Application::Configure(options);
    EXPECT_EQ(Application::persistentDataPath(), c.persistent);
    EXPECT_EQ(Application::temporaryCachePath(), c.cache);
    // Nothing in this test creates these folders, so they exist because the path queries made
    // them.
    EXPECT_TRUE(fs::is_directory(c.persistent));
    EXPECT_TRUE(fs::is_directory(c.cache));
  }
}

TEST_F(ApplicationTest, UncreatableFolderFallsBackUnderTempAndSaysSo) {
  test::LogCapture capture;
  // An ordinary file stands where a parent folder would be needed, so creating anything below it
  // must fail. The temporary stream closes at the end of this statement, which leaves the file in
  // place.
  std::ofstream(temp.path() / "file") << "not a folder";
  ScopedEnv env;
  env.Set("XDG_DATA_HOME", temp.str() + "/file/below");
  // temp_directory_path() reads TMPDIR on POSIX systems, so the fallback ends up inside the test's
  // own folder.
  env.Set("TMPDIR", temp.str());  // not the machine's shared temp folder
  Application::Configure({});

  std::string path = Application::persistentDataPath();
  EXPECT_TRUE(fs::is_directory(path));
  // rfind with position 0 can match only at the start, so a result of 0 means that the path begins
  // with the temp folder.
  EXPECT_EQ(path.rfind(fs::temp_directory_path().string(), 0), 0u) << path;
  // The log has to name the folder that could not be made, not merely the fallback.
  EXPECT_NE(capture.Text().find(temp.str() + "/file/below/ziprail"), std::string::npos) << capture.Text();
}

TEST_F(ApplicationTest, SystemLanguageFromLocaleVariables) {
  struct Case {
    std::optional<std::string> all, messages, lang;
    SystemLanguage expected;
  };
  // The first variable that is set and not empty decides, in the order LC_ALL, LC_MESSAGES, LANG.
  // Only the language part counts: "pt-BR", "es_ES@euro" and "de" are all understood, and case
  // does not matter. No locale, "C" and "POSIX" give English, while a language outside the known
  // set, such as "sv", gives Unknown.
  const Case cases[] = {
      {std::nullopt, std::nullopt, "ja_JP.UTF-8", SystemLanguage::Japanese},
      {std::nullopt, std::nullopt, std::nullopt, SystemLanguage::English},
      {std::nullopt, std::nullopt, "C", SystemLanguage::English},
      {std::nullopt, std::nullopt, "POSIX", SystemLanguage::English},
      {"C.UTF-8", "fr_FR", "ja_JP.UTF-8", SystemLanguage::English},  // LC_ALL wins
      {"", "fr_FR.UTF-8", "de_DE", SystemLanguage::French},          // empty counts as unset
      {std::nullopt, std::nullopt, "zh_CN.GB2312", SystemLanguage::Chinese},
      {std::nullopt, std::nullopt, "ko_KR", SystemLanguage::Korean},
      {std::nullopt, std::nullopt, "de", SystemLanguage::German},
      {std::nullopt, std::nullopt, "es_ES@euro", SystemLanguage::Spanish},
      {std::nullopt, std::nullopt, "it_IT", SystemLanguage::Italian},
      {std::nullopt, std::nullopt, "pt-BR", SystemLanguage::Portuguese},
      {std::nullopt, std::nullopt, "ru_RU.KOI8-R", SystemLanguage::Russian},
      {std::nullopt, std::nullopt, "EN_us", SystemLanguage::English},
      {std::nullopt, std::nullopt, "sv_SE.UTF-8", SystemLanguage::Unknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang.value_or("(unset)") + " / " + c.all.value_or("(unset)"));
    ScopedEnv env;
    env.Set("LC_ALL", c.all);
    env.Set("LC_MESSAGES", c.messages);
    env.Set("LANG", c.lang);
    EXPECT_EQ(Application::systemLanguage(), c.expected);
  }
}

}  // namespace
}  // namespace zr
