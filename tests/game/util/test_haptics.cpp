// Vibration: the switch, what each kind asks of the device, and the duration
// and interval helpers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/state/StateContext.h"
#include "game/data/PlayerPrefKeys.h"
#include "game/util/feedback/BtnToggleView.h"
#include "game/util/feedback/HapTicWithDuration.h"
#include "game/util/feedback/HapTicWithInterval.h"
#include "game/util/feedback/HapticManager.h"
#include "game/util/feedback/VibeHelper.h"
#include "support/EngineFixture.h"
#include "support/RecordingHaptics.h"
#include "support/TempDir.h"

namespace {

using HapticPlugin::HapticManager;
using MardleLib::HapTicWithDuration;
using MardleLib::HapTicWithInterval;
using MardleLib::Helper::VibeHelper;
using zr::services::HapticFeedback;
using ::testing::ElementsAre;

// Gives each test a preferences file in its own temporary directory, vibration switched on, and a
// recorder in place of the device. The recorder is a member, so it is installed before SetUp runs
// and stays until after TearDown.
class HapticsTest : public zr::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    zr::PlayerPrefs::UseStoreForTests((dir.path() / "prefs.sqlite3").string());
    VibeHelper::I().Setup(true);
  }
  // The store is closed here while dir still exists, since members are destroyed only after
  // TearDown.
  void TearDown() override {
    EngineTest::TearDown();
    zr::PlayerPrefs::Close();
  }

  // Returns the recorder's live list, which keeps growing during a test; later counts therefore
  // include the earlier pulses.
  std::vector<HapticFeedback>& played() { return haptics.played(); }

  zr::test::TempDir dir;
  zr::test::ScopedRecordingHaptics haptics;
};

// Goes through VibeHelper, so both the player's setting and the plug-in's switch apply. The order
// of the calls matters: the device test compares the recorded list element by element.
void AllKinds() {
  auto& vibe = VibeHelper::I();
  vibe.Success();
  vibe.Warning();
  vibe.Error();
  vibe.Light();
  vibe.Midium();
  vibe.Heavy();
  vibe.Selection();
}

TEST_F(HapticsTest, EachKindReachesTheDeviceAsItsFeedback) {
  AllKinds();
  HapticManager::TapButton();
  EXPECT_THAT(played(), ElementsAre(HapticFeedback::Success, HapticFeedback::Warning, HapticFeedback::Error,
                                    HapticFeedback::Light, HapticFeedback::Medium, HapticFeedback::Heavy,
                                    HapticFeedback::Selection, HapticFeedback::TapButton));
  EXPECT_TRUE(HapticManager::IsSupport());
}

TEST_F(HapticsTest, VibrationOffSendsNothingToTheService) {
  VibeHelper::SetEnable(false);
  AllKinds();
  // With the setting off no helper object is made at all, so callers of Create have to expect
  // null.
  EXPECT_EQ(HapTicWithDuration::Create(HapTicWithDuration::kType::Heavy, 1.0f, nullptr), nullptr);
  EXPECT_TRUE(played().empty());

  // The plug-in's own switch holds back even the calls that bypass the player's.
  VibeHelper::SetEnable(true);
  // The player's setting is on again at this point, so silence from here on can come only from the
  // plug-in's switch.
  HapticManager::isVibrateOn = false;
  AllKinds();
  HapticManager::TapButton();
  EXPECT_TRUE(played().empty());
}

TEST_F(HapticsTest, ToggleWritesTheStoredSettingAndTheButtonFollows) {
  auto* buttonObject = zr::SceneObject::Create("BtnVibe");
  auto* on = zr::SceneObject::Create("On", &buttonObject->transform());
  auto* off = zr::SceneObject::Create("Off", &buttonObject->transform());
  buttonObject->AddComponent<MardleLib::BtnVibeView>()->SetLooks(on, off);
  Frames(1);
  EXPECT_TRUE(on->activeSelf());

  buttonObject->GetComponent<MardleLib::BtnVibeView>()->Click();
  EXPECT_FALSE(VibeHelper::GetEnable());
  EXPECT_FALSE(on->activeSelf());
  EXPECT_TRUE(off->activeSelf());
  // A second store on the same file shows that the click reached the disk and not just the open
  // store. The default of -1 tells a missing key from a stored 0.
  zr::PrefsStore second;
  second.Open((dir.path() / "prefs.sqlite3").string());
  EXPECT_EQ(second.GetInt(App::Core::Data::PlayerPrefKeys::Vibe, -1), 0);
}

// The extra half frame keeps the end of the duration away from a frame boundary, where rounding
// could add or drop a pulse. Frames 0 to 10 give 11 pulses, and the remaining frames let the
// helper remove its own object, after which the helper pointer must not be used.
TEST_F(HapticsTest, DurationHelperFiresEveryFrameOfItsDurationThenGoes) {
  auto* parent = zr::SceneObject::Create("Parent");
  // Ten and a half frames: the frames starting at 0 .. 10/60 s fire.
  auto* helper = HapTicWithDuration::Create(HapTicWithDuration::kType::Medium, 10.5f / 60.0f, &parent->transform());
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(helper->sceneObject().name(), "HapTicWithDuration");
  EXPECT_EQ(helper->transform().parent(), &parent->transform());
  Frames(20);
  EXPECT_EQ(played().size(), 11u);
  EXPECT_EQ(played().front(), HapticFeedback::Medium);
  EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST_F(HapticsTest, IntervalHelperFiresEachIntervalWhilePlayingAndVibrationIsOn) {
  auto* parent = zr::SceneObject::Create("Parent");
  // 5.55 frames an interval: ten pulses in sixty frames, none on a frame boundary.
  const float interval = 5.55f / 60.0f;
  auto* helper = HapTicWithInterval::Create(HapTicWithDuration::kType::Selection, interval, &parent->transform(), true);
  EXPECT_EQ(helper->sceneObject().name(), "HapTicWithInterval");
  Frames(60);
  // 60 / 5.55 is about 10.8, so ten intervals are complete and about 4.5 frames of the eleventh
  // have passed.
  EXPECT_EQ(played().size(), 10u);

  helper->Pause();
  Frames(30);
  VibeHelper::SetEnable(false);
  helper->Resume();
  Frames(30);
  EXPECT_EQ(played().size(), 10u);  // neither paused nor switched-off time fires or counts

  VibeHelper::SetEnable(true);
  // Restart drops those 4.5 frames. Had they been kept, the next pulse would come within two
  // frames instead of on the sixth.
  helper->Restart();
  Frames(5);
  EXPECT_EQ(played().size(), 10u);
  Frames(1);
  EXPECT_EQ(played().size(), 11u);

  auto* idle = HapTicWithInterval::Create(HapTicWithDuration::kType::Light, interval, nullptr, false);
  Frames(30);
  // 36 frames have passed since the restart, and 36 / 5.55 is about 6.5: six pulses, one of them
  // already counted above.
  EXPECT_EQ(played().size(), 16u);  // only the playing one: five more
  EXPECT_FALSE(idle->isPlaying());

  helper->Dispose();
  Frames(1);
  EXPECT_EQ(parent->transform().childCount(), 0);
}

// The plug-in's switch and the installed service belong to their run.
TEST_F(HapticsTest, ANewRunStartsWithTheSwitchOnAndTheDesktopService) {
  HapticManager::isVibrateOn = false;
  {
    // The inner context has its own switch, which starts on; leaving the block brings back the
    // outer one, still off.
    zr::ScopedStateContext next;
    EXPECT_TRUE(HapticManager::isVibrateOn);
    HapticManager::TapButton();  // to the next run's own service, not this test's recorder
  }
  EXPECT_FALSE(HapticManager::isVibrateOn);
  HapticManager::isVibrateOn = true;
  HapticManager::Selection();
  // The single entry also shows that the inner TapButton did not reach this recorder.
  EXPECT_THAT(played(), ElementsAre(HapticFeedback::Selection));
}

}  // namespace
