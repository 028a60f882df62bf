// The clear screen: the roulette's ranges and rounding, the stop button with
// and without a rewarded ad, the coin flight and its hand-over, the simple
// mode, and the coin counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Trace.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/data/PlayingDataManager.h"
#include "game/data/UserDataHelper.h"
#include "game/outgame/UICoinText.h"
#include "game/outgame/clear/UIClearController.h"
#include "game/outgame/clear/UIRectangleAdSpace.h"
#include "game/outgame/clear/UIRoulette.h"
#include "support/AdManagerFixture.h"
#include "support/SoundManagerFixture.h"
#include "support/TempStore.h"
#include "support/UiFixture.h"

namespace {

using App::Core::Const::ResultData;
using App::Core::Controller::UIClearController;
using App::Core::View::RouletteRange;
using App::Core::View::UICoinText;
using App::Core::View::UIRectangleAdSpace;
using App::Core::View::UIRoulette;
using zr::services::AdCallbacks;
using zr::services::AdFormat;

// The bar of the shipped screen: 2x, 3x, 5x in the middle, 3x, 2x.
const std::vector<RouletteRange> kRanges = {
    {-210, -120, 2}, {-120, -35, 3}, {-35, 35, 5}, {35, 120, 3}, {120, 210, 2}};

TEST(RouletteRanges, NeedlePositionsMapToTheFirstMatchingRangeWithInclusiveEdges) {
  struct Case {
    float x;
    float rate;
  };
  const Case cases[] = {
      {-210.f, 2},  {-165.f, 2}, {-120.f, 2},  // a shared edge belongs to the earlier range
      {-119.9f, 3}, {-35.f, 3},  {-34.9f, 5}, {0.f, 5},     {35.f, 5},   {35.1f, 3},
      {120.f, 3},   {120.1f, 2}, {210.f, 2},  {-210.1f, 1}, {210.1f, 1},  // outside every range
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(UIRoulette::RateAt(kRanges, c.x), c.rate) << "x = " << c.x;
  EXPECT_FLOAT_EQ(UIRoulette::RateAt({}, 0.f), 1.f);
  // Overlapping ranges: array order decides, not the narrower one.
  EXPECT_FLOAT_EQ(UIRoulette::RateAt({{-100, 100, 2}, {-10, 10, 5}}, 0.f), 2.f);
}

TEST(RouletteRanges, RatesAndRewardsRoundToTheNearestWithTiesToEven) {
  struct Case {
    float value;
    int rounded;
  };
  for (const Case& c : {Case{1.5f, 2}, Case{2.5f, 2}, Case{3.5f, 4}, Case{0.5f, 0}, Case{1.49f, 1},
                        Case{2.51f, 3}, Case{-0.5f, 0}, Case{-1.5f, -2}})
    EXPECT_EQ(UIRoulette::RoundHalfEven(c.value), c.rounded) << c.value;
  EXPECT_EQ(UIRoulette::RewardFor(2.5f, 5), 12);
  EXPECT_EQ(UIRoulette::RewardFor(1.5f, 5), 8);
  EXPECT_EQ(UIRoulette::RewardFor(5.f, 10), 50);
  EXPECT_EQ(UIRoulette::RewardFor(1.f, 0), 0);
}

TEST(RectangleAdSpace, KeepsTheAdsHeightFreeAndShrinksTheContentOnlyWhenItMustFit) {
  // 264 dp on a 540 px wide phone (1.5 px a dp) and on a 1080 px one (3 px a
  // dp, 2 px a canvas unit) are the same canvas units; a 4:3 tablet gives more.
  EXPECT_FLOAT_EQ(UIRectangleAdSpace::ReservedUnits(264, 1.5f, 1.f), 396.f);
  EXPECT_FLOAT_EQ(UIRectangleAdSpace::ReservedUnits(264, 3.f, 2.f), 396.f);
  EXPECT_FLOAT_EQ(UIRectangleAdSpace::ReservedUnits(264, 768.f / 360, 1024.f / 960), 528.f);
  EXPECT_FLOAT_EQ(UIRectangleAdSpace::ReservedUnits(264, 0.f, 1.f), 0.f);
  EXPECT_FLOAT_EQ(UIRectangleAdSpace::FitScale(540, 520, 540, 800), 1.f);  // never grows
  EXPECT_FLOAT_EQ(UIRectangleAdSpace::FitScale(540, 520, 540, 390), 0.75f);
  EXPECT_FLOAT_EQ(UIRectangleAdSpace::FitScale(540, 520, 270, 800), 0.5f);
  EXPECT_FLOAT_EQ(UIRectangleAdSpace::FitScale(540, 520, 540, -10), 0.f);
}

// The clear screen built in code, with the pieces its template has, over an
// ad manager on the recording ad service.
class ClearScreenTest : public zr::test::AdManagerTest {
 protected:
  static constexpr int kFlyCoins = 4;

  void SetUp() override {
    AdManagerTest::SetUp();
    zr::InstallUi(*engine);
    store.Open();
    zr::Trace::SetEnabled(true);
    zr::Trace::SetSink([this](std::string_view line) { trace.emplace_back(line); });
  }
  void TearDown() override {
    zr::Trace::SetSink({});
    zr::Trace::SetEnabled(false);
    AdManagerTest::TearDown();
  }

  static zr::RectTransform* Rect(zr::SceneObject* parent, const char* name, zr::Vector2 position,
                                 zr::Vector2 size = {40, 40}) {
    auto* o = zr::SceneObject::Create(name, parent ? &parent->transform() : nullptr);
    auto& rt = zr::EnsureRectTransform(*o);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return &rt;
  }
  static zr::Button* MakeButton(zr::SceneObject* parent, const char* name, zr::Vector2 position) {
    auto* rt = Rect(parent, name, position, {200, 60});
    rt->sceneObject().AddComponent<zr::Image>();
    return rt->sceneObject().AddComponent<zr::Button>();
  }

  UIClearController& Build(int flyCoins = kFlyCoins, bool development = false) {
    zr::test::Ids ids;
    if (!manager) Make(ids, development).Setup();
    sdk->rewardedReady = true;

    auto* root = zr::SceneObject::Create("ClearScreen");
    root->SetActive(false);
    zr::EnsureRectTransform(*root);
    root->AddComponent<zr::Canvas>();
    screen = root->AddComponent<UIClearController>();
    screen->_mTitleRect = zr::Ref<zr::RectTransform>(Rect(root, "Title", {0, 300}, {400, 80}));
    screen->_claimCoinText =
        zr::Ref<zr::Text>(Rect(root, "Claim", {0, 200})->sceneObject().AddComponent<zr::Text>());
    screen->_mCoinIconRect = zr::Ref<zr::RectTransform>(Rect(root, "CoinIcon", {-60, 200}));

    auto* rouletteRect = Rect(root, "Roulette", {0, 0}, {500, 140});
    roulette = rouletteRect->sceneObject().AddComponent<UIRoulette>();
    roulette->_Ranges = kRanges;
    roulette->_arrowRect = zr::Ref<zr::RectTransform>(Rect(&rouletteRect->sceneObject(), "Needle", {0, 40}));
    roulette->_coinText = zr::Ref<zr::Text>(
        Rect(&rouletteRect->sceneObject(), "Reward", {0, -40})->sceneObject().AddComponent<zr::Text>());
    screen->_mRoulette = zr::Ref<UIRoulette>(roulette);
    screen->_mRouletteCoinIconRect =
        zr::Ref<zr::RectTransform>(Rect(&rouletteRect->sceneObject(), "Icon", {-40, -40}));

    stop = MakeButton(root, "Stop", {0, -150});
    next = MakeButton(root, "Next", {0, -250});
    screen->_mBtnStop = zr::Ref<zr::Button>(stop);
    screen->_mBtnNext = zr::Ref<zr::Button>(next);
    screen->_mBtnNextRect = zr::Ref<zr::RectTransform>(next->GetComponent<zr::RectTransform>());
    for (int i = 0; i < flyCoins; ++i)
      screen->_mFlyCoinIconRects.emplace_back(Rect(root, ("Fly" + std::to_string(i)).c_str(), {0, 0}));
    balanceIcon = Rect(root, "Balance", {200, 420});
    screen->_mHasCoinIconRect = zr::Ref<zr::RectTransform>(balanceIcon);

    screen->DelegateOnShown += [this] { log.push_back("shown"); };
    screen->DelegateOnNext += [this] { log.push_back("next"); };
    screen->DelegateOnCoinMulti += [this](int extra) { log.push_back("multi " + std::to_string(extra)); };
    return *screen;
  }

  // Shows the roulette screen and runs its entrance to the start of the sweep.
  void ShowRoulette(int claim = 10) {
    screen->Show(ResultData{true, claim}, true);
    Frames(50);  // 0.5 s wait + 0.25 s scale-in
    ASSERT_TRUE(roulette->sweeping());
  }
  void PutNeedleAt(float x) {
    auto* needle = roulette->_arrowRect.get();
    needle->SetAnchoredPosition({x, needle->anchoredPosition().y});
  }
  float NeedleX() const { return roulette->_arrowRect->anchoredPosition().x; }
  bool ButtonsEnabled() const { return stop->enabled() && next->enabled(); }
  int Traced(const std::string& piece) const {
    int n = 0;
    for (const auto& line : trace)
      if (line.find(piece) != std::string::npos) ++n;
    return n;
  }
  bool Logged(const std::string& entry) const {
    for (const auto& e : log)
      if (e == entry) return true;
    return false;
  }
  // Frames until DelegateOnNext (at most `limit`); the frame count.
  int FramesUntilNext(int limit = 300) {
    for (int n = 1; n <= limit; ++n) {
      Frames(1);
      if (Logged("next")) return n;
    }
    return -1;
  }
  static float Seconds(int frames) { return static_cast<float>(frames) / 60.f; }

  zr::test::TempStore store;
  UIClearController* screen = nullptr;
  UIRoulette* roulette = nullptr;
  zr::Button* stop = nullptr;
  zr::Button* next = nullptr;
  zr::RectTransform* balanceIcon = nullptr;
  std::vector<std::string> log;
  std::vector<std::string> trace;
};

TEST_F(ClearScreenTest, TheNeedleSweepsTheWholeBarAndShowsTheRewardUnderIt) {
  Build();
  screen->Show(ResultData{true, 10}, true);
  EXPECT_FLOAT_EQ(NeedleX(), 210.f);  // jumps to the right end
  EXPECT_EQ(screen->_claimCoinText->text(), "10");
  Frames(47);
  EXPECT_TRUE(Logged("shown"));
  ASSERT_TRUE(roulette->sweeping());
  // 0.6 s to the left end and 0.6 s back, over the whole bar.
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 80; ++i) {
    Frames(1);
    lowest = std::min(lowest, NeedleX());
    highest = std::max(highest, NeedleX());
  }
  EXPECT_NEAR(lowest, -210.f, 0.5f);
  EXPECT_NEAR(highest, 210.f, 0.5f);

  PutNeedleAt(0.f);
  EXPECT_FLOAT_EQ(roulette->StopRoulette(), 5.f);
  Frames(2);
  EXPECT_FLOAT_EQ(NeedleX(), 0.f);  // stopped: it stays
  EXPECT_EQ(roulette->_coinText->text(), "50");

  // A restart sweeps between where it stopped and the left end.
  PutNeedleAt(-100.f);
  roulette->StartRoulette();
  lowest = 1e9f;
  highest = -1e9f;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    lowest = std::min(lowest, NeedleX());
    highest = std::max(highest, NeedleX());
  }
  EXPECT_NEAR(lowest, -210.f, 15.f);
  EXPECT_LE(highest, -100.f + 1e-3f);
}

TEST_F(ClearScreenTest, StopDoesNothingWithoutARewardedAd) {
  Build();
  ShowRoulette();
  sdk->rewardedReady = false;
  PutNeedleAt(0.f);
  screen->OnClickStopRoulette();
  EXPECT_TRUE(roulette->sweeping());
  EXPECT_TRUE(ButtonsEnabled());
  Frames(60);
  EXPECT_EQ(sdk->Count("ShowRewardedAd"), 0);
  EXPECT_FALSE(screen->coinsFlying());
  EXPECT_NE(NeedleX(), 0.f);  // still sweeping
  EXPECT_TRUE(log == std::vector<std::string>{"shown"});
}

struct StopCase {
  float needle;
  bool watched;
  int extra;  // -1: no extra coins at all
  int adsShown;
};

class ClearScreenStopTest : public ClearScreenTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ClearScreenStopTest, AMultiplierIsPaidOnlyForAWatchedAd) {
  const StopCase& c = GetParam();
  Build();
  ShowRoulette(10);
  PutNeedleAt(c.needle);
  screen->OnClickStopRoulette();
  EXPECT_FALSE(ButtonsEnabled());
  EXPECT_FALSE(roulette->sweeping());
  Frames(31);  // the ad is asked for 0.5 s after the stop
  EXPECT_EQ(sdk->Count("ShowRewardedAd"), c.adsShown);
  if (c.adsShown) {
    EXPECT_FALSE(screen->coinsFlying());
    if (c.watched) sdk->Raise(AdFormat::Rewarded, &AdCallbacks::rewardReceived, zr::test::kRewarded);
    sdk->Raise(AdFormat::Rewarded, &AdCallbacks::hidden, zr::test::kRewarded);
  }
  if (c.extra >= 0) {
    EXPECT_TRUE(Logged("multi " + std::to_string(c.extra)));
    EXPECT_FALSE(next->sceneObject().activeSelf());
  } else {
    for (const auto& e : log) EXPECT_EQ(e.rfind("multi", 0), std::string::npos) << e;
  }
  if (c.adsShown && !c.watched) {
    // Back to the roulette: buttons on, the needle sweeping again, nothing flies.
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_TRUE(roulette->sweeping());
    EXPECT_FALSE(screen->coinsFlying());
    EXPECT_EQ(FramesUntilNext(120), -1);
  } else {
    EXPECT_TRUE(screen->coinsFlying());
    EXPECT_GT(FramesUntilNext(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Stops, ClearScreenStopTest,
                         ::testing::Values(StopCase{-165.f, true, 10, 1},   // 2x: the claim once more
                                           StopCase{0.f, true, 40, 1},      // 5x: four times more
                                           StopCase{-165.f, false, -1, 1},  // closed early
                                           StopCase{300.f, true, -1, 0}));  // off the bar: 1x, no ad

TEST_F(ClearScreenTest, AnAdThatGoesAwayBeforeItShowsGivesTheButtonsBack) {
  Build();
  ShowRoulette();
  PutNeedleAt(0.f);
  screen->OnClickStopRoulette();
  sdk->rewardedReady = false;
  Frames(31);
  EXPECT_EQ(sdk->Count("ShowRewardedAd"), 0);
  EXPECT_TRUE(ButtonsEnabled());
  EXPECT_TRUE(roulette->sweeping());
}

TEST_F(ClearScreenTest, TheCoinsFlyToTheBalanceOneAfterAnotherThenTheScreenHandsOver) {
  Build();
  auto* sound = zr::test::MakeSoundManager();
  sound->Setup(true);
  std::vector<int> redraws;  // frame of each animated redraw
  int frame = 0;
  auto sub = App::Core::Manager::PlayingDataManager::I().OnChangeCoinDrawStatus().Subscribe(
      [&](App::Core::Const::kCoinDrawStatus s) {
        if (s == App::Core::Const::kCoinDrawStatus::UpdateWithAnimation) redraws.push_back(frame);
      });
  ShowRoulette();
  screen->OnClickNext();
  EXPECT_FALSE(ButtonsEnabled());
  EXPECT_TRUE(roulette->sweeping());  // next leaves the needle alone
  const zr::Vector3 start = screen->_mCoinIconRect->transform().position();
  auto* firstIcon = screen->_mFlyCoinIconRects[0].get();
  EXPECT_TRUE(firstIcon->sceneObject().activeSelf());

  // The burst: every coin settles 50 units from the start, each at its own angle.
  Frames(12);
  std::vector<float> angles;
  for (auto& icon : screen->_mFlyCoinIconRects) {
    const zr::Vector3 p = icon->transform().position() - start;
    EXPECT_NEAR(std::hypot(p.x, p.y), UIClearController::kPlainFlightRadius, 1.f);
    angles.push_back(std::atan2(p.y, p.x));
  }
  std::sort(angles.begin(), angles.end());
  for (size_t i = 1; i < angles.size(); ++i)
    EXPECT_NEAR(angles[i] - angles[i - 1], 2 * 3.14159265f / kFlyCoins, 0.05f);

  const int landed = Traced("\"name\":\"Coin\"");
  int frames = 12;
  for (; frames < 300 && !Logged("next"); ++frames) {
    frame = frames;
    Frames(1);
  }
  // The first coin lands 0.1 + 0.05 + 0.15 + 0.4 s after the start and
  // starts the count; the last 0.05 s apart from each other; the hand-over
  // 0.4 s after the last.
  ASSERT_EQ(redraws.size(), 1u);
  EXPECT_NEAR(Seconds(redraws[0] + 1), 0.7f, 0.04f);
  EXPECT_NEAR(Seconds(frames), 0.65f + kFlyCoins * 0.05f + 0.4f, 0.04f);
  EXPECT_EQ(Traced("\"name\":\"Coin\"") - landed, kFlyCoins);  // one coin sound asked for per coin
  EXPECT_FALSE(screen->sceneObject().activeSelf());
  for (auto& icon : screen->_mFlyCoinIconRects) EXPECT_FALSE(icon->sceneObject().activeSelf());
  const zr::Vector3 end = balanceIcon->transform().position();
  for (auto& icon : screen->_mFlyCoinIconRects) {
    EXPECT_NEAR(icon->transform().position().x, end.x, 0.5f);
    EXPECT_NEAR(icon->transform().position().y, end.y, 0.5f);
  }
  sub.Dispose();
}

TEST_F(ClearScreenTest, TheSimpleModeFliesTheCoinsAsSoonAsItHasAppeared) {
  Build();
  screen->Show(ResultData{true, 10}, false);
  EXPECT_TRUE(next->sceneObject().activeSelf());
  EXPECT_FALSE(ButtonsEnabled());  // visible, but not pressable
  EXPECT_FALSE(screen->coinsFlying());
  Frames(46);  // 0.5 s wait + 0.25 s scale-in of the next button
  EXPECT_TRUE(Logged("shown"));
  EXPECT_TRUE(screen->coinsFlying());
  EXPECT_FALSE(roulette->sweeping());
  EXPECT_GT(FramesUntilNext(), 0);
  EXPECT_EQ(sdk->Count("ShowRewardedAd"), 0);
}

TEST_F(ClearScreenTest, AScreenWithOneCoinOrNoneStillHandsOver) {
  for (int coins : {1, 0}) {
    SCOPED_TRACE(coins);
    Build(coins);
    log.clear();
    ShowRoulette();
    screen->OnClickNext();
    EXPECT_GT(FramesUntilNext(), 0);
    EXPECT_FALSE(screen->sceneObject().activeSelf());
  }
}

TEST_F(ClearScreenTest, TheRectangleShowsWithTheRouletteAndGivesWayToTheBannerWhenTheScreenCloses) {
  Build();
  sdk->calls.clear();
  ShowRoulette();
  EXPECT_TRUE(sdk->rectangleVisible);
  EXPECT_FALSE(sdk->bannerVisible);
  screen->OnClickNext();
  ASSERT_GT(FramesUntilNext(), 0);
  EXPECT_FALSE(sdk->rectangleVisible);
  EXPECT_TRUE(sdk->bannerVisible);
}

// The coin counter beside the clear screen's flight: the count starts from
// what it shows; a redraw without animation jumps, on screen too.
class CoinTextTest : public zr::test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    store.Open();
  }
  zr::test::TempStore store;
};

TEST_F(CoinTextTest, CountsFromWhatItShowsAndJumpsWithoutAnimation) {
  App::Core::Data::UserDataHelper::AddHasCoin(20);
  auto* canvas = MakeCanvas("Canvas");
  auto* rt = MakeRect(canvas, "Coins", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 60});
  auto* shown = rt->sceneObject().AddComponent<zr::RichText>();
  rt->sceneObject().AddComponent<UICoinText>();
  EXPECT_EQ(shown->text(), "20");
  auto& playing = App::Core::Manager::PlayingDataManager::I();

  App::Core::Data::UserDataHelper::AddHasCoin(100);
  playing.RedrawCoinText(true);
  EXPECT_EQ(shown->text(), "20");  // the pulse's closing None leaves the count alone
  Frames(3);
  const int midway = std::stoi(shown->text());
  EXPECT_GT(midway, 20);
  EXPECT_LT(midway, 120);
  Frames(15);
  EXPECT_EQ(shown->text(), "120");

  App::Core::Data::UserDataHelper::AddHasCoin(5);
  playing.RedrawCoinText(false);
  EXPECT_EQ(shown->text(), "125");
}

}  // namespace
