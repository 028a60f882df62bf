#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/Settings.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace zr {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEnabled(true); }

  std::string WriteFile(const std::string& name, const std::string& text) {
    std::string path = (temp.path() / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  test::TempDir temp;
  test::LogCapture log;
  test::ScopedEnv env;
};

TEST_F(SettingsTest, StrongestLayerWinsWhateverTheLoadOrder) {
  // Every combination of the three override layers, one key each.
  struct Case {
    const char* key;
    bool file, environment, flag;
    const char* value;
    SettingSource source;
  };
  const Case cases[] = {
      {"none", false, false, false, "default", SettingSource::Default},
      {"f", true, false, false, "file", SettingSource::File},
      {"e", false, true, false, "environment", SettingSource::Environment},
      {"s", false, false, true, "flag", SettingSource::Flag},
      {"fe", true, true, false, "environment", SettingSource::Environment},
      {"fs", true, false, true, "flag", SettingSource::Flag},
      {"es", false, true, true, "flag", SettingSource::Flag},
      {"fes", true, true, true, "flag", SettingSource::Flag},
  };
  std::string json = "{";
  for (const auto& c : cases) {
    Settings::Define(c.key, "default");
    if (c.file) json += std::string(json.size() > 1 ? "," : "") + "\"" + c.key + "\": \"file\"";
    if (c.environment) env.Set(Settings::EnvironmentName(c.key), "environment");
    if (c.flag) {
      EXPECT_TRUE(Settings::Set(c.key, "flag"));
    }
  }
  json += "}";
  Settings::LoadEnvironment();
  EXPECT_TRUE(Settings::LoadFile(WriteFile("settings.json", json)));

  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Settings::Get(c.key), c.value);
    EXPECT_EQ(Settings::Source(c.key), c.source);
  }
}

TEST_F(SettingsTest, MalformedFileChangesNothing) {
  const char* files[] = {"not json at all", "{\"server\": ", "[\"server\", \"x\"]", "\"server\"", "", "\xff\xfe{}"};
  Settings::Define("server", "https://data.example");
  for (const char* text : files) {
    SCOPED_TRACE(text);
    log.lines.clear();
    std::string path = WriteFile("bad.json", text);
    EXPECT_FALSE(Settings::LoadFile(path));
    EXPECT_EQ(Settings::Get("server"), "https://data.example");
    EXPECT_EQ(Settings::Source("server"), SettingSource::Default);
    EXPECT_NE(log.Text().find(path), std::string::npos) << log.Text();
  }
  EXPECT_FALSE(Settings::LoadFile((temp.path() / "missing.json").string()));
}

TEST_F(SettingsTest, FileScalarsApplyAndBadEntriesAreSkipped) {
  for (const char* key : {"url", "count", "ratio", "flag", "list", "object", "nothing"}) Settings::Define(key, "d");
  EXPECT_TRUE(Settings::LoadFile(WriteFile("s.json", R"({
    "url": "http://127.0.0.1:8080", "count": 5, "ratio": 0.25, "flag": true,
    "list": [1, 2], "object": {"a": 1}, "nothing": null, "typo": "x"
  })")));
  EXPECT_EQ(Settings::Get("url"), "http://127.0.0.1:8080");
  EXPECT_EQ(Settings::Get("count"), "5");
  EXPECT_EQ(Settings::Get("ratio"), "0.25");
  EXPECT_EQ(Settings::Get("flag"), "true");
  for (const char* skipped : {"list", "object", "nothing"}) {
    EXPECT_EQ(Settings::Get(skipped), "d") << skipped;
    EXPECT_NE(log.Text().find(std::string("'") + skipped + "'"), std::string::npos) << skipped;
  }
  EXPECT_FALSE(Settings::Has("typo"));
  EXPECT_NE(log.Text().find("'typo'"), std::string::npos);
}

TEST_F(SettingsTest, EnvironmentNamesAndLateDefinitions) {
  EXPECT_EQ(Settings::EnvironmentName("ads.banner-id"), "ZIPRAIL_ADS_BANNER_ID");
  env.Set("ZIPRAIL_ADS_BANNER_ID", "banner-from-env");
  env.Set("ZIPRAIL_CONSENT_DOMAIN", "consent.example");
  Settings::Define("ads.banner-id", "banner-default");
  Settings::LoadEnvironment();
  Settings::Define("consent.domain", "default.example");  // defined after the environment was read
  EXPECT_EQ(Settings::Get("ads.banner-id"), "banner-from-env");
  EXPECT_EQ(Settings::Get("consent.domain"), "consent.example");
  EXPECT_EQ(Settings::Source("consent.domain"), SettingSource::Environment);
}

TEST_F(SettingsTest, TypedReads) {
  struct Case {
    const char* text;
    int asInt;  // with fallback -1
    bool asBool;
  };
  const Case cases[] = {
      {"1", 1, true},        {"42", 42, false},  {" 7 ", 7, false},   {"-3", -3, false}, {"+5", 5, false},
      {"true", -1, true},    {"YES", -1, true},  {"On", -1, true},    {"0", 0, false},   {"off", -1, false},
      {"", -1, false},       {"12abc", -1, false}, {"99999999999", -1, false}, {"1.5", -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Settings::Define("value", c.text);
    EXPECT_EQ(Settings::GetInt("value", -1), c.asInt);
    EXPECT_EQ(Settings::GetBool("value"), c.asBool);
  }
}

TEST_F(SettingsTest, UnknownKeysAreReportedNotInvented) {
  EXPECT_EQ(Settings::Get("nope"), "");
  EXPECT_EQ(Settings::Get("nope"), "");
  EXPECT_EQ(log.lines.size(), 1u) << log.Text();
  EXPECT_FALSE(Settings::Set("nope", "x"));
  EXPECT_FALSE(Settings::Has("nope"));
  EXPECT_EQ(Settings::Source("nope"), SettingSource::Default);
}

TEST_F(SettingsTest, SecretsNeverShowInDumpOrLog) {
  Settings::Define("server", "https://data.example");
  Settings::Define("analytics.key", "default-secret-key", /*secret=*/true);
  Settings::Define("attribution.key", "attr-default-secret", /*secret=*/true);
  env.Set("ZIPRAIL_ANALYTICS_KEY", "env-secret-key");
  Settings::LoadEnvironment();
  EXPECT_TRUE(Settings::LoadFile(WriteFile("s.json", R"({"attribution.key": "file-secret-key"})")));
  EXPECT_TRUE(Settings::Set("analytics.key", "flag-secret-key"));

  const std::vector<std::string> expected = {
      "analytics.key = *** (flag)",
      "attribution.key = *** (file)",
      "server = https://data.example (default)",
  };
  EXPECT_EQ(Settings::Dump(), expected);

  log.lines.clear();
  for (const char* value : {"default-secret-key", "attr-default-secret", "env-secret-key", "file-secret-key",
                            "flag-secret-key"}) {
    Log::Info(std::string("sending with key ") + value);
  }
  ASSERT_EQ(log.lines.size(), 5u);
  for (const auto& line : log.lines) EXPECT_EQ(line.second, "sending with key ***");
}

}  // namespace
}  // namespace zr
