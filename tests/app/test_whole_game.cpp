// The whole game as a player meets it, offline with a fresh data folder: the
// launcher, boot and the title; two stages cleared by scripted drags, each
// paying its coins and leading to the next; the interstitial the default
// pacing puts after stage 2; and a second launch that goes on at stage 3
// with the coins kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/AppRun.h"

namespace ziprail {
namespace {

using test::AppRun;
using test::Outcome;

std::vector<nlohmann::json> Stage(const Outcome& r, const std::string& what) {
  std::vector<nlohmann::json> out;
  for (const auto& e : r.trace)
    if (e.value("event", "") == "stage" && e.value("what", "") == what) out.push_back(e);
  return out;
}

TEST_F(AppRun, TwoStagesAreClearedOneAfterTheOtherAndTheNextLaunchGoesOnFromTheThird) {
  // Lines that ride onto the goal of the first and of the second built-in stage on the
  // default 540 x 960 screen; the interstitial's close button, once its second is up. The skin
  // shop's button on the title first: the skin screens are not there, and it says so.
  auto script = Write("two_stages.json", R"([
    {"t": 1.0, "press": "TitleScreen/Safe/Container/Skins"},
    {"t": 1.5, "drag": [[140, 330], [220, 400], [300, 440], [380, 560], [392, 600]], "duration": 1.2},
    {"t": 9.0, "drag": [[140, 330], [200, 330], [250, 335], [320, 420], [380, 540], [400, 590]], "duration": 1.2},
    {"t": 17.0, "press": "AdOverlay/Interstitial/Close"}])");
  Outcome r = Start("--headless --trace --seconds 19 --set ads_interstitial_countdown=1 --script '" +
                    script.string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> scenes;
  for (const auto& e : Events(r, "scene_loaded")) scenes.push_back(e["scene"]);
  ASSERT_GE(scenes.size(), 4u) << r.out;
  EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + 4),
            (std::vector<std::string>{"Launcher", "Root", "Main", "InGame"}));
  for (const auto& b : Events(r, "boot"))
    if (b["step"] == "stage_list") {
      EXPECT_NE(b["outcome"].get<std::string>().find("not downloaded"), std::string::npos);
    }

  bool skinShop = false;
  for (const auto& s : Events(r, "screen"))
    if (s["name"] == "skin_shop") skinShop = s["what"] == "unavailable";
  EXPECT_TRUE(skinShop) << r.out;

  const auto played = Stage(r, "play");
  ASSERT_EQ(played.size(), 3u) << r.out;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(played[i]["stage"], i + 1);
    EXPECT_EQ(played[i]["coins"], 10 * i) << "ten coins a clear";
    EXPECT_EQ(played[i]["retry"], false);
  }
  const auto cleared = Stage(r, "clear");
  ASSERT_EQ(cleared.size(), 2u) << r.out;
  EXPECT_EQ(cleared[0]["stage"], 1);
  EXPECT_EQ(cleared[1]["stage"], 2);
  const auto coins = Events(r, "coins");
  ASSERT_EQ(coins.size(), 2u);
  EXPECT_EQ(coins[0]["balance"], 10);
  EXPECT_EQ(coins[1]["balance"], 20);

  // Each clear's result came up before its next stage, and the title with each stage.
  int results = 0;
  for (const auto& s : Events(r, "screen"))
    if (s["name"] == "result" && s["what"] == "shown") {
      EXPECT_EQ(s["clear"], true);
      EXPECT_EQ(s["claim_coin"], 10);
      ++results;
    }
  EXPECT_EQ(results, 2);
  std::vector<int> titles;
  for (const auto& t : Events(r, "title")) titles.push_back(t["stage"]);
  EXPECT_EQ(titles, (std::vector<int>{1, 2, 3}));

  // The default pacing shows an interstitial after stage 2 and none after stage 1; stage 3
  // waited for it to close.
  const auto interstitials = Stage(r, "interstitial");
  ASSERT_EQ(interstitials.size(), 1u) << r.out;
  EXPECT_EQ(interstitials[0]["after_stage"], 2);
  double hiddenAt = -1;
  for (const auto& a : Events(r, "ad"))
    if (a["format"] == "interstitial" && a["what"] == "hidden") hiddenAt = a["t"];
  ASSERT_GE(hiddenAt, 0) << r.out;
  EXPECT_GE(played[2]["t"].get<double>(), hiddenAt);

  Outcome again = Start("--headless --trace --seconds 2");
  ASSERT_EQ(again.status, 0) << again.err;
  const auto resumed = Stage(again, "play");
  ASSERT_FALSE(resumed.empty()) << again.out;
  EXPECT_EQ(resumed[0]["stage"], 3);
  EXPECT_EQ(resumed[0]["coins"], 20);
  EXPECT_EQ(Events(again, "title").at(0)["stage"], 3);
}

}  // namespace
}  // namespace ziprail
