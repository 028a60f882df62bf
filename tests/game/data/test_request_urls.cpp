/*
 * Pins down the parts that data requests are built from: the application key, the configuration
 * and stage addresses, the no-cache stamp and the server's base address. An address is the base,
 * the key as a folder, a file name with the encoded sheet name, and the stamp as its query. Most
 * of this is tested as plain functions of their arguments, with no server or engine; only the last
 * test touches shared state, the data_server_url setting.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/platform/Settings.h"
#include "game/data/RequestDataManager.h"

namespace App::Core::Manager {
namespace {

// The order matters: once the dots were gone, no ".dev" could be found. "x.de.devv" loses the
// ".dev" in the middle and becomes "x.dev", which is not searched again, and dropping the dot
// gives "xdev".
TEST(RequestUrls, AppKeyDropsEveryDevThenEveryDot) {
  struct Case {
    const char* identifier;
    const char* key;
  };
  const Case cases[] = {
      {"com.mardle.ziprail", "commardleziprail"},
      {"com.mardle.ziprail.dev", "commardleziprail"},      // a development variant: the same folder
      {"com.dev.mardle.ziprail", "commardleziprail"},      // inside, too
      {"com.mardle.dev.ziprail.dev", "commardleziprail"},
      {"com.devices.app", "comicesapp"},                   // ".dev" goes even inside a word
      {"x.de.devv", "xdev"},                               // one pass: what a removal joins stays
      {"com.mardle.Dev", "commardleDev"},                  // case matters
      {"ziprail", "ziprail"},
      {".dev.dev", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(AppKey(c.identifier), c.key) << c.identifier;
}

TEST(RequestUrls, ConfigAndStageAddresses) {
  EXPECT_EQ(ConfigDataUrl("https://data.example/", "com.mardle.ziprail.dev", "def", 7),
            "https://data.example/commardleziprail/config_def.json?nocache=7");
  // The version follows the sheet name without a separator, so "a" and "1.2.0" give data_a1.2.0.
  EXPECT_EQ(StageDataUrl("https://data.example/", "com.mardle.ziprail", "a", "1.2.0", 999),
            "https://data.example/commardleziprail/data_a1.2.0.json?nocache=999");
  EXPECT_EQ(StageDataUrl("http://127.0.0.1:8080/", "com.dev.x", "dev", "1.0.0", 0),
            "http://127.0.0.1:8080/comx/data_dev1.0.0.json?nocache=0");
}

TEST(RequestUrls, NamesFromTheSheetOrTheServiceStayInsideTheirFileName) {
  // The configuration and sheet names come from downloads: a "/", "?" or "#"
  // in one must not reach another path or drop the stamp.
  struct Case {
    const char* name;
    const char* encoded;
  };
  const Case cases[] = {
      {"group-b_2.x~", "group-b_2.x~"},
      {"../../secret", "..%2F..%2Fsecret"},
      {"a?b#c", "a%3Fb%23c"},
      {"a b%", "a%20b%25"},
      {"\xc3\xa9", "%C3%A9"},
  };
  // Dots stay as they are, but with each slash turned into %2F, "../../secret" is one file name
  // and can't climb out of the folder. Characters beyond ASCII are encoded byte by byte.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ConfigDataUrl("https://d.example/", "com.x", c.name, 5),
              "https://d.example/comx/config_" + std::string(c.encoded) + ".json?nocache=5");
    EXPECT_EQ(StageDataUrl("https://d.example/", "com.x", c.name, "1.0", 5),
              "https://d.example/comx/data_" + std::string(c.encoded) + "1.0.json?nocache=5");
  }
}

TEST(RequestUrls, StampIsTheMillisecondPart) {
  using std::chrono::milliseconds;
  struct Case {
    long long ms;
    int stamp;
  };
  const Case cases[] = {{0, 0}, {999, 999}, {1000, 0}, {1234, 234}, {-1, 999}, {-1000, 0}, {1766492123456, 456}};
  // Times before 1970 round down, so the stamp stays within 0..999: -1 ms is 999 ms into the
  // second before, where a plain remainder would give -1.
  for (const Case& c : cases) EXPECT_EQ(NoCacheStamp(RequestTime(milliseconds(c.ms))), c.stamp) << c.ms;
}

TEST(RequestUrls, BaseUrlComesFromTheAppSettingWithATrailingSlash) {
  EXPECT_EQ(DataServerBaseUrl(), "");  // not even defined
  // The setting has to be defined before Set can give it the values below.
  zr::Settings::Define("data_server_url", "");
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/"},
      {"https://data.example/ziprail/", "https://data.example/ziprail/"},
  };
  // The slash is added only where it is missing, and an empty value stays empty, since a lone "/"
  // would look like a configured server.
  for (const auto& [value, base] : cases) {
    zr::Settings::Set("data_server_url", value);
    EXPECT_EQ(DataServerBaseUrl(), base) << value;
  }
}

}  // namespace
}  // namespace App::Core::Manager
