// The sound manager and its effect player: the switch, the guards of PlaySe,
// the ten-frame suppression of repeats, the stored setting and the music.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/log/Trace.h"
#include "engine/ui/Selectables.h"
#include "game/data/PlayerPrefKeys.h"
#include "game/data/UserDataHelper.h"
#include "game/util/feedback/BtnToggleView.h"
#include "game/util/feedback/SEPlayer.h"
#include "game/util/feedback/SoundManager.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/SoundManagerFixture.h"
#include "support/TempDir.h"

namespace {

using App::Core::Const::Define::kSe;
using MardleLib::SoundManager;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Gives every test its own preference file in a temporary directory, so a stored setting cannot
// leak from one test into another.
class SoundManagerTest : public zr::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    zr::PlayerPrefs::UseStoreForTests(StorePath());
  }
  // The store is closed here because dir, a member, is destroyed only after TearDown, and the file
  // should no longer be open by then.
  void TearDown() override {
    EngineTest::TearDown();
    zr::PlayerPrefs::Close();
  }

  std::string StorePath() const { return (dir.path() / "prefs.sqlite3").string(); }

  // Effects heard so far (one-shots), by clip name.
  static std::vector<std::string> Effects() {
    std::vector<std::string> names;
    // The music is also recorded as a play, but not as a one-shot, so it is left out.
    for (const auto& play : zr::Audio::plays())
      if (play.oneShot) names.push_back(play.clip);
    return names;
  }

  zr::test::TempDir dir;
};

TEST_F(SoundManagerTest, TheSameEffectInsideTenFramesPlaysOnceAndAgainAfterTheEleventh) {
  zr::test::LogCapture log(true);
  auto* sound = zr::test::MakeSoundManager();
  sound->Setup(true);

  sound->PlaySe(kSe::Coin);
  Frames(10);
  sound->PlaySe(kSe::Coin);  // still inside its window
  EXPECT_THAT(Effects(), ElementsAre("Coin"));
  Frames(1);  // the eleventh frame takes it off
  sound->PlaySe(kSe::Coin);
  EXPECT_THAT(Effects(), ElementsAre("Coin", "Coin"));
  // The suppressed request leaves no line and does not restart the window: it came at frame 10,
  // yet the name was still released at frame 11.
  EXPECT_THAT(log.Messages(), ElementsAre("Add: Coin", "Remove: Coin", "Add: Coin"));
}

// Names are not released one by one. The table is emptied only when its newest entry has run out,
// so a later effect prolongs the block on an earlier one.
TEST_F(SoundManagerTest, AnEffectStaysBlockedWhileAnotherIsStillInsideItsWindow) {
  auto* sound = zr::test::MakeSoundManager();
  sound->Setup(true);
  auto* player = sound->SePlayer();

  sound->PlaySe(kSe::Coin);
  Frames(5);
  sound->PlaySe(kSe::Shoot);
  // This reaches frame 12. Coin began at 0 and would be free from frame 11, but Shoot began at 5
  // and holds the table until 16.
  Frames(7);  // Coin's own window is over, Shoot's is not
  sound->PlaySe(kSe::Coin);
  EXPECT_THAT(Effects(), ElementsAre("Coin", "Shoot"));
  EXPECT_TRUE(player->enabled());

  // 5 + 7 + 4 = 16, Shoot's eleventh frame. Coin's refused request at frame 12 did not push this
  // back.
  Frames(4);  // Shoot's eleventh frame: the table empties as a whole
  EXPECT_FALSE(player->enabled());  // nothing left to count
  sound->PlaySe(kSe::Coin);
  EXPECT_THAT(Effects(), ElementsAre("Coin", "Shoot", "Coin"));
}

TEST_F(SoundManagerTest, PlaySeWithoutSoundOrClipPlaysNothingAndBlocksNothing) {
  struct Case {
    const char* name;
    int clips;     // size of the effect table
    bool setUp;    // Setup called
    bool enabled;  // the switch
    kSe index;
  };
  // Each row breaks a single condition and leaves the others fulfilled. The row whose index equals
  // the table's length tests the first position past the end, where an off-by-one check would slip
  // through.
  const Case cases[] = {
      {"sound off", 10, true, false, kSe::Coin},
      {"before set-up", 10, false, true, kSe::Coin},
      {"no table", 0, true, true, kSe::Clear},
      {"index past the table", 5, true, true, kSe::SkinGet},
      {"the table's length", 5, true, true, kSe::Coin},
      {"negative index", 10, true, true, static_cast<kSe>(-1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zr::Audio::ClearPlays();
    auto* sound = zr::test::MakeSoundManager(c.clips);
    if (c.setUp) sound->Setup(c.enabled);
    sound->PlaySe(c.index);
    EXPECT_TRUE(Effects().empty());
    // A refused request must not enter its name in the table, or the effect would stay blocked
    // although it was never heard. The player staying disabled shows that there is nothing to
    // count down.
    EXPECT_FALSE(sound->SePlayer()->IsBlocked(zr::Enum::Name(c.index)));
    EXPECT_FALSE(sound->SePlayer()->enabled());
    // Destruction is deferred, so a frame has to pass before the next row makes its manager;
    // otherwise two would exist at once.
    zr::Destroy(&sound->sceneObject());
    Frames(1);
  }
}

TEST_F(SoundManagerTest, ToggleWritesTheStoreAndASecondStoreReadsItBack) {
  auto* sound = zr::test::MakeSoundManager();
  SoundManager::Toggle();  // before set-up: nothing to toggle, nothing stored
  EXPECT_FALSE(zr::PlayerPrefs::HasKey(App::Core::Data::PlayerPrefKeys::Sound));

  sound->Setup(App::Core::Data::UserDataHelper::IsSound());  // a fresh install: on
  EXPECT_TRUE(SoundManager::GetEnable());
  SoundManager::Toggle();
  EXPECT_FALSE(SoundManager::GetEnable());

  // Opens the same file on its own, so the value comes from what was written and not from the
  // running store's memory.
  zr::PrefsStore second;
  second.Open(StorePath());
  // The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(second.GetInt(App::Core::Data::PlayerPrefKeys::Sound, -1), 0);
  second.Close();

  SoundManager::Toggle();
  // Opened again after the second toggle, so that the read sees the new value.
  second.Open(StorePath());
  EXPECT_EQ(second.GetInt(App::Core::Data::PlayerPrefKeys::Sound, -1), 1);
}

TEST_F(SoundManagerTest, TheMusicStartsAndStopsWithTheSwitch) {
  auto* sound = zr::test::MakeSoundManager();
  // Starts with sound off, so the first click on the button is the one that turns it on.
  sound->Setup(false);
  auto* bgm = sound->BgmSource();

  auto* buttonObject = zr::SceneObject::Create("BtnSound");
  auto* on = zr::SceneObject::Create("On", &buttonObject->transform());
  auto* off = zr::SceneObject::Create("Off", &buttonObject->transform());
  buttonObject->AddComponent<MardleLib::BtnSoundView>()->SetLooks(on, off);
  Frames(1);  // the view starts: it shows the switch and adds the missing button
  auto* button = buttonObject->GetComponent<zr::Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(on->activeSelf());
  EXPECT_TRUE(off->activeSelf());
  EXPECT_FALSE(sound->IsPlayingBgm());

  button->SimulateClick();  // on
  EXPECT_TRUE(SoundManager::GetEnable());
  EXPECT_TRUE(bgm->isPlaying());
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
  sound->PlayBgm();  // already playing: not restarted
  Frames(3);
  sound->PlayBgm();
  // The click's start is the only play on record; both calls to PlayBgm found the music already
  // running.
  EXPECT_EQ(zr::Audio::plays().size(), 1u);

  sound->SetBgmSpeed(1.2f);
  // The second argument is an upper limit: 1.2 + 0.5 would be 1.7, so the pitch stops at 1.5.
  sound->AddBgmSpeed(0.5f, 1.5f);
  EXPECT_FLOAT_EQ(bgm->pitch(), 1.5f);

  button->SimulateClick();  // off
  EXPECT_FALSE(bgm->isPlaying());
  EXPECT_TRUE(off->activeSelf());
  sound->PlaySe(kSe::Coin);
  EXPECT_TRUE(Effects().empty());

  SoundManager::SetEnable(true);  // through the switch alone, as a second button would
  EXPECT_TRUE(bgm->isPlaying());
  SoundManager::SetEnable(false);
  sound->PlayBgm();  // with sound off it stops rather than starts
  EXPECT_FALSE(bgm->isPlaying());
}

TEST_F(SoundManagerTest, SetUpGivesTheEffectPlayerItsDefaultSourceOnce) {
  auto* player = zr::SceneObject::Create("SE")->AddComponent<MardleLib::SEPlayer>();
  EXPECT_EQ(player->DefaultSource(), nullptr);
  player->Setup();
  // A repeated set-up must not add another source, so there is still one child afterwards.
  player->Setup();
  ASSERT_NE(player->DefaultSource(), nullptr);
  EXPECT_EQ(player->DefaultSource()->sceneObject().name(), "SE (default)");
  EXPECT_EQ(player->transform().childCount(), 1);

  // Effects of different names overlap on it.
  player->PlaySE("a", zr::test::Tone("a", 1.0f));
  player->PlaySE("b", zr::test::Tone("b", 1.0f));
  // Two voices at once show that the shared source does not cut off the first effect when the
  // second begins.
  EXPECT_EQ(zr::Audio::mixer().activeVoices(), 2);
}

TEST_F(SoundManagerTest, EveryRequestAndWhatCameOfItIsTraced) {
  std::vector<std::string> lines;
  zr::Trace::SetEnabled(true);
  zr::Trace::SetSink([&](std::string_view line) { lines.emplace_back(line); });
  // With three clips in the table Clear has one and Coin has none, so one manager can produce
  // every outcome.
  auto* sound = zr::test::MakeSoundManager(3);
  sound->Setup(true);
  sound->PlaySe(kSe::Clear);
  sound->PlaySe(kSe::Clear);
  sound->PlaySe(kSe::Coin);
  SoundManager::SetEnable(false);
  // No frame has passed since Clear was played, yet the result is "off" and not "suppressed": the
  // switch takes precedence over the block.
  sound->PlaySe(kSe::Clear);
  // The sink refers to the local list of lines, so it has to be removed before the test returns.
  zr::Trace::SetSink({});
  zr::Trace::SetEnabled(false);

  // Four requests give five lines, because an effect that is played writes a sound line and then
  // its result, while the others write only their result.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_THAT(lines[0], HasSubstr(R"x("event":"sound","clip":"Clear","source":"SoundManager/SE/SE (default)")x"));
  EXPECT_THAT(lines[1], HasSubstr(R"("event":"se","name":"Clear","result":"played")"));
  EXPECT_THAT(lines[2], HasSubstr(R"("name":"Clear","result":"suppressed")"));
  EXPECT_THAT(lines[3], HasSubstr(R"("name":"Coin","result":"no clip")"));
  EXPECT_THAT(lines[4], HasSubstr(R"("name":"Clear","result":"off")"));
}

}  // namespace
