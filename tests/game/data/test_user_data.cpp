/*
 * Checks the saved player data and the date arithmetic it relies on. The first half writes through
 * UserDataHelper or straight into PlayerPrefs, then reads back through the helper and, in many
 * tests, through a second store opened on the same file, so a value that was held in memory but
 * not written out is caught. The second half covers DateTime and DateTimeExtensions: calendar
 * fields to ticks and back, day and month helpers, and conversions between local time, UTC and
 * Unix seconds. The zone tests change the process-wide TZ variable, so their fixture puts the old
 * value back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/DateTimeExtensions.h"
#include "game/data/PlayerPrefKeys.h"
#include "game/data/UserDataHelper.h"
#include "support/LogCapture.h"
#include "support/StoreFixture.h"

namespace {

using App::Core::Const::Define::kSkinBody;
using App::Core::Const::Define::kSkinStatus;
using App::Core::Data::PlayerPrefKeys;
using App::Core::Data::UserDataHelper;
using MardleLib::DateTime;
using MardleLib::DateTimeKind;
using MardleLib::Extensions::DateTimeExtensions;
using zr::PlayerPrefs;

// A saved value is found again only under the exact text it was saved with, so a changed text
// would orphan existing data. The keys that take an argument append it to a prefix:
// SkinStatus(Player, 12) gives "skin_player12", which is the SelectedSkin text of the same body
// with the id added.
TEST(PlayerPrefKeys, KeyTexts) {
  // Both sides are held as std::string, so the loop compares text and not pointers.
  const std::pair<std::string, std::string> cases[] = {
      {PlayerPrefKeys::LatestClearStageNo, "latest_clear_stage_no"},
      {PlayerPrefKeys::HasCoin, "has_coin"},
      {PlayerPrefKeys::FirstLaunch, "first_launch"},
      {PlayerPrefKeys::DlVersion, "dl_version"},
      {PlayerPrefKeys::Sound, "is_sound"},
      {PlayerPrefKeys::Vibe, "is_vibe"},
      {PlayerPrefKeys::InstallDate, "install_date"},
      {PlayerPrefKeys::SkinProgress, "skin_progress"},
      {PlayerPrefKeys::AlreadyShownFirstSkin, "already_shown_first_skin"},
      {PlayerPrefKeys::AlreadyPlay(7), "already_play_7"},
      {PlayerPrefKeys::AlreadyPlay(0), "already_play_0"},
      {PlayerPrefKeys::IsClear(120), "is_clear_120"},
      {PlayerPrefKeys::AlreadyClear(3), "already_clear_3"},
      {PlayerPrefKeys::SelectedSkin(kSkinBody::Player), "skin_player"},
      {PlayerPrefKeys::SelectedSkin(kSkinBody::Handle), "skin_handle"},
      {PlayerPrefKeys::SelectedSkin(kSkinBody::Line), "skin_line"},
      {PlayerPrefKeys::SelectedSkin(kSkinBody::Particle), "skin_particle"},
      {PlayerPrefKeys::SelectedSkin(kSkinBody::Flag), "skin_flag"},
      {PlayerPrefKeys::SkinStatus(kSkinBody::Player, 12), "skin_player12"},
      {PlayerPrefKeys::SkinStatus(kSkinBody::Flag, 0), "skin_flag0"},
      {PlayerPrefKeys::HasNewSkin(kSkinBody::Particle), "new_particle"},
      {PlayerPrefKeys::HasNewSkin(kSkinBody::Flag), "new_flag"},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

// Adds a view of the store file that goes round PlayerPrefs, so that a test can tell a saved value
// from one that is merely set.
class UserDataTest : public ziprail::test::StoreTest {
 protected:
  // What another process would find in the file: only saved values.
  std::optional<std::string> Saved(const std::string& key, bool asFloat = false) {
    // A separate store object has to load the file itself, so it can't see unsaved values of the
    // store under test.
    zr::PrefsStore other;
    other.Open(store.path());
    // An absent key gives nullopt, which compares unequal to every expected text.
    if (!other.HasKey(key)) return std::nullopt;
    // Floats must be asked for by the caller, since the code below tells apart only strings and
    // ints. The text has six decimals, so 0.4f reads as "0.400000".
    if (asFloat) return std::to_string(other.GetFloat(key));
    // The default "\x01" marks a key that holds no string. With has_coin stored as the int 30,
    // GetString hands back the marker and the result comes from GetInt as "30".
    const std::string text = other.GetString(key, "\x01");
    return text != "\x01" ? text : std::to_string(other.GetInt(key));
  }
};

// Pins the defaults for keys that have not been written. Sound and vibration count as on when
// absent, unlike the other flags here, whose absence means that nothing has happened yet.
TEST_F(UserDataTest, AFreshInstall) {
  EXPECT_TRUE(UserDataHelper::IsFirstLaunch());
  EXPECT_EQ(UserDataHelper::GetHasCoin(), 0);
  EXPECT_TRUE(UserDataHelper::IsSound());
  EXPECT_TRUE(UserDataHelper::IsVibe());
  EXPECT_EQ(UserDataHelper::GetLastClearStageNo(), 0);
  EXPECT_EQ(UserDataHelper::GetSkinProgress(), 0.f);
  // With no stored version, the getter falls back to the running application's version.
  EXPECT_EQ(UserDataHelper::GetDlVersion(), zr::Application::version());
  EXPECT_FALSE(UserDataHelper::HasInstallDate());
  EXPECT_FALSE(UserDataHelper::AlreadyShownFirstSkin());
  EXPECT_TRUE(UserDataHelper::IsFirstPlay(1));
  EXPECT_FALSE(UserDataHelper::IsClear(1));
  // __END__ is the exclusive bound of the enum, so a body added before it is covered without
  // touching this loop.
  for (int b = 0; b < static_cast<int>(kSkinBody::__END__); ++b) {
    const auto body = static_cast<kSkinBody>(b);
    EXPECT_EQ(UserDataHelper::SelectedSkinId(body), 0);
    EXPECT_FALSE(UserDataHelper::HasNewSkin(body));
    // Id 0 is reported as locked too, although SelectedSkinId gives 0 for the same body: selection
    // and status are separate keys, and neither implies the other.
    for (int id : {0, 1, 11, 25}) EXPECT_EQ(UserDataHelper::SkinStatus(body, id), kSkinStatus::Lock);
  }
}

// The cases run in order on one store that is not reset between them, so some rows build on
// earlier ones. The coin rows go 0 + 30 = 30, then 30 - 50 = -20, then UseHasCoin(-25) subtracts a
// negative amount and gives -20 + 25 = 5. Moving or removing one of them changes the expected text
// of those after it.
TEST_F(UserDataTest, EveryWriteIsSavedUnderItsKey) {
  // One setter call, the raw key and text it must leave in the file, and a check through the
  // matching getter.
  struct Case {
    const char* what;
    std::function<void()> write;
    std::string key;
    std::string stored;  // as text; floats as std::to_string
    std::function<bool()> readBack;
    bool isFloat = false;
  };
  // The first_launch key holds the opposite of the setter's argument: SetIsFirstLaunch(false)
  // stores 1, meaning that the first launch is over. An absent key therefore reads as a first
  // launch.
  const Case cases[] = {
      {"first launch done", [] { UserDataHelper::SetIsFirstLaunch(false); }, "first_launch", "1",
       [] { return !UserDataHelper::IsFirstLaunch(); }},
      {"first launch again", [] { UserDataHelper::SetIsFirstLaunch(true); }, "first_launch", "0",
       [] { return UserDataHelper::IsFirstLaunch(); }},
      {"sound off", [] { UserDataHelper::SetIsSound(false); }, "is_sound", "0",
       [] { return !UserDataHelper::IsSound(); }},
      {"vibe off", [] { UserDataHelper::SetIsVibe(false); }, "is_vibe", "0",
       [] { return !UserDataHelper::IsVibe(); }},
      {"vibe on", [] { UserDataHelper::SetIsVibe(true); }, "is_vibe", "1",
       [] { return UserDataHelper::IsVibe(); }},
      {"clear", [] { UserDataHelper::SetIsClear(4); }, "is_clear_4", "1",
       [] { return UserDataHelper::IsClear(4); }},
      {"played", [] { UserDataHelper::AlreadyPlay(9); }, "already_play_9", "1",
       [] { return !UserDataHelper::IsFirstPlay(9) && UserDataHelper::IsFirstPlay(10); }},
      {"stage clear", [] { UserDataHelper::StageClear(8); }, "latest_clear_stage_no", "8",
       [] { return UserDataHelper::GetLastClearStageNo() == 8; }},
      {"coins", [] { UserDataHelper::AddHasCoin(30); }, "has_coin", "30",
       [] { return UserDataHelper::GetHasCoin() == 30; }},
      {"spend", [] { UserDataHelper::AddHasCoin(-50); }, "has_coin", "-20",
       [] { return UserDataHelper::GetHasCoin() == -20; }},
      {"use", [] { UserDataHelper::UseHasCoin(-25); }, "has_coin", "5",
       [] { return UserDataHelper::GetHasCoin() == 5; }},
      {"version", [] { UserDataHelper::SetDlVersion("0.9.1"); }, "dl_version", "0.9.1",
       [] { return UserDataHelper::GetDlVersion() == "0.9.1"; }},
      {"first skin", [] { UserDataHelper::SetShowFirstSkin(); }, "already_shown_first_skin", "1",
       [] { return UserDataHelper::AlreadyShownFirstSkin(); }},
      {"select", [] { UserDataHelper::SetSelectedSkinId(kSkinBody::Handle, 7); }, "skin_handle", "7",
       [] { return UserDataHelper::SelectedSkinId(kSkinBody::Handle) == 7; }},
      {"status", [] { UserDataHelper::SetSkinStatus(kSkinBody::Player, 12, kSkinStatus::Unlock); },
       "skin_player12", "2",
       [] {
         // Unlock is stored as 2 under "skin_player12". The second condition makes sure that this
         // write did not land in "skin_player", the selection key of the same body.
         return UserDataHelper::SkinStatus(kSkinBody::Player, 12) == kSkinStatus::Unlock &&
                UserDataHelper::SelectedSkinId(kSkinBody::Player) == 0;
       }},
      {"new skin", [] { UserDataHelper::SetHasNewSkin(kSkinBody::Flag); }, "new_flag", "1",
       [] { return UserDataHelper::HasNewSkin(kSkinBody::Flag); }},
      {"seen", [] { UserDataHelper::ReadHasNewSkin(kSkinBody::Flag); }, "new_flag", "0",
       [] { return !UserDataHelper::HasNewSkin(kSkinBody::Flag); }},
      {"count", [] { UserDataHelper::IncrementAnalyticsCount("c_share_video"); }, "c_c_share_video", "1",
       [] { return UserDataHelper::GetAnalyticsCount("c_share_video") == 1; }},
      {"progress",
       [] {
         // AddSkinProgress needs somewhere to report a full gauge; 40 percent can't fill it, so
         // the flag is ignored here.
         bool full = false;
         UserDataHelper::AddSkinProgress(40, full);
       },
       "skin_progress", std::to_string(0.4f), [] { return UserDataHelper::GetSkinProgress() == 0.4f; }, true},
  };
  for (const auto& c : cases) {
    // The file is examined before the getter runs, so the save must come from the setter itself
    // and not from a later read.
    c.write();
    EXPECT_EQ(Saved(c.key, c.isFloat), c.stored) << c.what;
    EXPECT_TRUE(c.readBack()) << c.what;
  }
}

// The value 1 alone means on. IsSound shows the difference between absent and odd: with no key it
// is true, with 2 stored it is false. IsFirstPlay is the negation of its flag, hence the
// EXPECT_TRUE.
TEST_F(UserDataTest, StoredFlagsReadAsOnOnlyWhenOne) {
  for (int stored : {0, 2, -1}) {
    // Written directly to PlayerPrefs, because the helper's setters take a bool and offer no way
    // to store 2 or -1.
    PlayerPrefs::SetInt("is_sound", stored);
    PlayerPrefs::SetInt("new_line", stored);
    PlayerPrefs::SetInt("already_play_3", stored);
    EXPECT_FALSE(UserDataHelper::IsSound()) << stored;
    EXPECT_FALSE(UserDataHelper::HasNewSkin(kSkinBody::Line)) << stored;
    EXPECT_TRUE(UserDataHelper::IsFirstPlay(3)) << stored;
  }
}

// StageClear keeps the maximum, so replaying an early stage can't take progress away.
TEST_F(UserDataTest, TheLastClearedStageNeverDecreases) {
  struct Step {
    int clear, want;
  };
  // The steps share one store: after 3 and 8, clearing 5 or -1 leaves 8, and 9 raises it again.
  for (const Step s : {Step{3, 3}, Step{8, 8}, Step{5, 8}, Step{8, 8}, Step{-1, 8}, Step{9, 9}}) {
    UserDataHelper::StageClear(s.clear);
    EXPECT_EQ(UserDataHelper::GetLastClearStageNo(), s.want) << "after StageClear(" << s.clear << ")";
    // The file is checked as well as the getter, so a lower stage must not reach the disk either.
    EXPECT_EQ(Saved("latest_clear_stage_no"), std::to_string(s.want));
  }
}

// The argument is in percent and the gauge runs from 0 to 1. The call returns the level to show,
// while the stored level goes back to 0 once it is full.
TEST_F(UserDataTest, SkinProgressFillsThenStartsAgain) {
  struct Step {
    int add;
    float returned;
    bool full;
    float stored;
  };
  // Three times 40 makes 120 percent: the third call returns 1, sets the flag and stores 0, so the
  // extra 20 percent is dropped and not carried over. Adding 0 to an empty gauge does not report
  // it as full.
  for (const Step s : {Step{40, 0.4f, false, 0.4f}, Step{40, 0.8f, false, 0.8f}, Step{40, 1.f, true, 0.f},
                       Step{100, 1.f, true, 0.f}, Step{0, 0.f, false, 0.f}}) {
    // Starts as the opposite of the expected flag, so the call must write it in both outcomes;
    // leaving it alone would fail.
    bool full = !s.full;
    // EXPECT_FLOAT_EQ allows a few units of rounding, which repeated additions of 0.4 may bring.
    EXPECT_FLOAT_EQ(UserDataHelper::AddSkinProgress(s.add, full), s.returned);
    EXPECT_EQ(full, s.full);
    EXPECT_FLOAT_EQ(UserDataHelper::GetSkinProgress(), s.stored);
  }
}

// Sums stop at the ends of the 32-bit range. Wrapping round would turn a huge balance into a
// negative one.
TEST_F(UserDataTest, CountersAndBalancesSaturate) {
  EXPECT_EQ(UserDataHelper::IncrementAnalyticsCount("buy_skin_handle"), 1);
  EXPECT_EQ(UserDataHelper::IncrementAnalyticsCount("buy_skin_handle"), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("c_buy_skin_handle"), 2);
  // The counter's key is "c_" plus the given name, so this seeds the counter "x" at its upper
  // limit.
  PlayerPrefs::SetInt("c_x", INT32_MAX);
  EXPECT_EQ(UserDataHelper::IncrementAnalyticsCount("x"), INT32_MAX);
  // Only 5 below the limit, so adding 10 would overflow by 5 and has to be clamped.
  PlayerPrefs::SetInt("has_coin", INT32_MAX - 5);
  UserDataHelper::AddHasCoin(10);
  EXPECT_EQ(UserDataHelper::GetHasCoin(), INT32_MAX);
  // INT32_MIN has no positive counterpart in 32 bits, so negating it in an int would overflow. The
  // subtraction has to be done in a wider type before clamping.
  UserDataHelper::UseHasCoin(INT32_MIN);
  EXPECT_EQ(UserDataHelper::GetHasCoin(), INT32_MAX);
}

// The first date wins: a later SetInstallDate finds the key present and leaves it as it is.
TEST_F(UserDataTest, InstallDateIsStoredOnceAsTicks) {
  const DateTime april = DateTime::Make(2021, 4, 1);
  UserDataHelper::SetInstallDate(april);
  EXPECT_EQ(Saved("install_date"), "637528320000000000");
  UserDataHelper::SetInstallDate(DateTime::Make(2023, 1, 2, 3, 4, 5));
  EXPECT_EQ(Saved("install_date"), "637528320000000000");
  EXPECT_TRUE(UserDataHelper::HasInstallDate());
  const DateTime got = UserDataHelper::GetInstallDate();
  EXPECT_EQ(got, april);
  // The stored text holds ticks without a kind, so the getter has to supply Local itself.
  EXPECT_EQ(got.kind(), DateTimeKind::Local);
}

// The tick count is a 64-bit number kept as decimal text: every one of them comes back exactly,
// including those past 32 bits and past a double's 53-bit mantissa (a round trip through `long`
// on a 32-bit target, or through a double, would change them).
TEST_F(UserDataTest, InstallDateTicksRoundTripExactly) {
  // Two of the values show the losses. 2^32 cut to 32 bits becomes 0, and 2^53 + 1 =
  // 9007199254740993 becomes ...992 as a double. Zero is in the list because it is a valid stored
  // date and must not be taken for a missing one.
  const int64_t cases[] = {0,
                           1,
                           int64_t{INT32_MAX},
                           int64_t{INT32_MAX} + 1,
                           int64_t{UINT32_MAX} + 1,
                           (int64_t{1} << 53) + 1,
                           637528320000000001,
                           DateTime::MaxTicks - 1,
                           DateTime::MaxTicks};
  for (const int64_t ticks : cases) {
    // Needed because SetInstallDate does not replace an existing date; without it every round
    // after the first would still see 0.
    PlayerPrefs::DeleteKey("install_date");
    UserDataHelper::SetInstallDate(DateTime(ticks));
    EXPECT_EQ(Saved("install_date"), std::to_string(ticks));
    EXPECT_EQ(UserDataHelper::GetInstallDate().ticks(), ticks);
  }
}

TEST_F(UserDataTest, InstallDateFallsBackToNow) {
  // Absent: now, so the days since install are 0. A text that is not a tick
  // count (the store edited by hand) gives now as well, with a log line.
  for (const char* stored :
       {static_cast<const char*>(nullptr), "yesterday", "", "-5", "99999999999999999999", "12 "}) {
    // The null entry has to stay first: nothing deletes the key between rounds, so it is absent
    // only until the first string is stored.
    if (stored) PlayerPrefs::SetString("install_date", stored);
    zr::test::LogCapture log(true);
    // Now can't be predicted, so the result is bracketed by two clock reads.
    const DateTime before = DateTime::Now();
    const DateTime got = UserDataHelper::GetInstallDate();
    const DateTime after = DateTime::Now();
    EXPECT_TRUE(before <= got && got <= after) << (stored ? stored : "(absent)");
    // The log must name the key exactly when a text was stored. An absent key is normal and stays
    // silent.
    EXPECT_EQ(log.Text().find("install_date") != std::string::npos, stored != nullptr) << log.Text();
  }
}

// --- date-time helpers ---------------------------------------------------

// Runs the block in the given time zone.
class TimeZoneTest : public ::testing::Test {
 protected:
  void UseZone(const char* tz) {
    // The 1 makes setenv replace an existing value. The C library may go on using the old zone
    // until tzset has read the variable again.
    setenv("TZ", tz, 1);
    tzset();
  }
  void SetUp() override {
    const char* old = std::getenv("TZ");
    // Copied into a string, because a later setenv may invalidate the pointer that getenv
    // returned.
    saved = old ? std::optional<std::string>(old) : std::nullopt;
  }
  void TearDown() override {
    // A variable that was unset is removed again, since TZ set to some text and no TZ at all can
    // mean different zones.
    if (saved)
      setenv("TZ", saved->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  std::optional<std::string> saved;
};

// A tick is 100 ns, counted from 1 January of year 1. As a cross-check, the 2021 row minus the
// 1970 row is 16172352000000000 ticks, or 1617235200 seconds, the Unix time expected for that date
// further below.
TEST(DateTime, CivilFieldsAndTicks) {
  struct Case {
    int y, mo, d, h, mi, s, ms;
    int64_t ticks;
  };
  const Case cases[] = {
      {1, 1, 1, 0, 0, 0, 0, 0},
      {1970, 1, 1, 0, 0, 0, 0, 621355968000000000},
      {2021, 4, 1, 0, 0, 0, 0, 637528320000000000},
      {2000, 2, 29, 12, 0, 0, 0, 630874224000000000},
      {2024, 12, 31, 23, 59, 59, 999, 638712863999990000},
      {9999, 12, 31, 23, 59, 59, 999, 3155378975999990000},
  };
  for (const auto& c : cases) {
    const DateTime dt = DateTime::Make(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
    EXPECT_EQ(dt.ticks(), c.ticks) << c.y << "-" << c.mo << "-" << c.d;
    // Built from the table's ticks and not from dt, so an error in Make can't hide an equal error
    // in the field getters.
    const DateTime back(c.ticks);
    EXPECT_EQ(back.year(), c.y);
    EXPECT_EQ(back.month(), c.mo);
    EXPECT_EQ(back.day(), c.d);
    EXPECT_EQ(back.hour(), c.h);
    EXPECT_EQ(back.minute(), c.mi);
    EXPECT_EQ(back.second(), c.s);
    EXPECT_EQ(back.millisecond(), c.ms);
  }
  // Out-of-range input is clamped, never wrapped.
  EXPECT_EQ(DateTime::Make(2021, 2, 30), DateTime::Make(2021, 2, 28));
  EXPECT_EQ(DateTime::Make(2020, 13, 1), DateTime::Make(2020, 12, 1));
  EXPECT_EQ(DateTime(-5).ticks(), 0);
  EXPECT_EQ(DateTime(INT64_MAX).ticks(), DateTime::MaxTicks);
  // Arithmetic saturates like construction does: adding a day at the end stays at the end, and 5
  // plus INT64_MIN stops at 0.
  EXPECT_EQ(DateTime(DateTime::MaxTicks).AddDays(1).ticks(), DateTime::MaxTicks);
  EXPECT_EQ(DateTime(5).AddTicks(INT64_MIN).ticks(), 0);

  // To the system clock and back; the clock spans fewer years than the date
  // type, so dates beyond it give the clock's first or last instant.
  using Clock = std::chrono::system_clock;
  // The second date is 1 ms before the epoch, so its clock value is negative and must not be
  // rounded to the wrong side. Utc keeps the machine's zone out of the result.
  for (const DateTime utc : {DateTime::Make(2021, 4, 1, 0, 0, 0, 0, DateTimeKind::Utc),
                             DateTime::Make(1969, 12, 31, 23, 59, 59, 999, DateTimeKind::Utc)})
    EXPECT_EQ(DateTime::FromTimePoint(utc.ToTimePoint()), utc) << utc.ticks();
  EXPECT_EQ(DateTime(DateTime::MaxTicks, DateTimeKind::Utc).ToTimePoint(), Clock::time_point::max());
  EXPECT_EQ(DateTime(0, DateTimeKind::Utc).ToTimePoint(), Clock::time_point::min());
}

TEST(DateTimeExtensions, CalendarHelpers) {
  const DateTime dt = DateTime::Make(2024, 2, 17, 13, 45, 30, 250, DateTimeKind::Local);
  // 46800000 + 2700000 + 30000 + 250 = 49530250 ms since midnight.
  EXPECT_EQ(DateTimeExtensions::GetMillSecond(dt), 13 * 3600000LL + 45 * 60000LL + 30 * 1000LL + 250);
  EXPECT_EQ(DateTimeExtensions::GetMillSecond(DateTime::Make(2024, 2, 17)), 0);
  EXPECT_EQ(DateTimeExtensions::StripTime(dt), DateTime::Make(2024, 2, 17));
  EXPECT_EQ(DateTimeExtensions::StripTime(dt).kind(), DateTimeKind::Local);
  // The 250 ms are dropped along with the date. In the call below, the second argument supplies
  // just the date, and its own 07:08:09 is discarded.
  EXPECT_EQ(DateTimeExtensions::StripDate(dt), DateTime::Make(1, 1, 1, 13, 45, 30));
  EXPECT_EQ(DateTimeExtensions::StripDate(dt, DateTime::Make(2030, 5, 6, 7, 8, 9)),
            DateTime::Make(2030, 5, 6, 13, 45, 30));
  // The two month helpers treat the time differently: the beginning keeps it down to the
  // millisecond, the end is midnight of the last day.
  EXPECT_EQ(DateTimeExtensions::BeginOfMonth(dt), DateTime::Make(2024, 2, 1, 13, 45, 30, 250));
  EXPECT_EQ(DateTimeExtensions::EndOfMonth(dt), DateTime::Make(2024, 2, 29));

  struct Month {
    int y, m, days;
  };
  // 1900 and 2000 cover the century rule: divisible by 100 is no leap year unless also divisible
  // by 400.
  for (const Month c : {Month{2024, 2, 29}, Month{2023, 2, 28}, Month{1900, 2, 28}, Month{2000, 2, 29},
                        Month{2021, 4, 30}, Month{2021, 12, 31}}) {
    EXPECT_EQ(DateTimeExtensions::DaysInMonth(DateTime::Make(c.y, c.m, 10)), c.days) << c.y << "-" << c.m;
    EXPECT_EQ(DateTimeExtensions::EndOfMonth(DateTime::Make(c.y, c.m, 10)).day(), c.days);
  }

  struct Change {
    DateTime a, b;
    bool changed;
  };
  // What counts is the calendar date, not the time between. Nearly 24 hours within one day is no
  // change, one second across midnight is, and so is the same day number in another month or year.
  const Change changes[] = {
      {DateTime::Make(2024, 2, 17, 0, 0, 1), DateTime::Make(2024, 2, 17, 23, 59, 59), false},
      {DateTime::Make(2024, 2, 17, 23, 59, 59), DateTime::Make(2024, 2, 18), true},
      {DateTime::Make(2024, 2, 17), DateTime::Make(2024, 3, 17), true},
      {DateTime::Make(2024, 2, 17), DateTime::Make(2025, 2, 17), true},
  };
  for (const auto& c : changes) EXPECT_EQ(DateTimeExtensions::IsChangeDate(c.a, c.b), c.changed);
}

TEST_F(TimeZoneTest, UnixTimeAndZoneConversions) {
  // POSIX zone strings give the hours to add to local time to reach UTC, so JST-9 lies nine hours
  // ahead and local 09:00 on 1 January 1970 is Unix time 0.
  UseZone("JST-9");
  EXPECT_EQ(DateTimeExtensions::GetUnixTime(DateTime::Make(1970, 1, 1, 9, 0, 0, 0, DateTimeKind::Local)), 0);
  EXPECT_EQ(DateTimeExtensions::GetUnixTime(DateTime::Make(1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc)), 0);
  EXPECT_EQ(DateTimeExtensions::GetUnixTime(DateTime::Make(2021, 4, 1, 0, 0, 0, 0, DateTimeKind::Utc)),
            1617235200);
  EXPECT_EQ(DateTimeExtensions::GetUnixTime(DateTime::Make(2021, 4, 1, 9, 0, 0, 0, DateTimeKind::Local)),
            1617235200);
  // Before 1970 the seconds truncate toward zero.
  EXPECT_EQ(
      DateTimeExtensions::GetUnixTime(DateTime(DateTime::UnixEpochTicks - 15'000'000, DateTimeKind::Utc)),
      -1);

  // Standard time is UTC+1. Summer time, UTC+2, runs from the last Sunday of March to the last
  // Sunday of October. Writing the rule out avoids depending on an installed zone database.
  UseZone("CET-1CEST,M3.5.0,M10.5.0/3");
  struct Case {
    DateTime local;
    DateTime utc;
  };
  // Winter rows differ from UTC by one hour, summer rows by two. The two rows for March 2100 lie
  // either side of that year's change on Sunday the 28th, and none falls inside a changeover,
  // where a local time may be missing or occur twice.
  const Case cases[] = {
      {DateTime::Make(2021, 1, 15, 12, 0, 0, 0, DateTimeKind::Local), DateTime::Make(2021, 1, 15, 11, 0, 0)},
      {DateTime::Make(2021, 7, 15, 12, 0, 0, 0, DateTimeKind::Local), DateTime::Make(2021, 7, 15, 10, 0, 0)},
      {DateTime::Make(2021, 1, 1, 0, 30, 0, 0, DateTimeKind::Local), DateTime::Make(2020, 12, 31, 23, 30, 0)},
      // Past the end of a 32-bit time_t (January 2038) the zone's rules still hold: an instant
      // there must not wrap round to another season (2040-11-15 would read as 1904-10-09).
      {DateTime::Make(2040, 11, 15, 12, 0, 0, 0, DateTimeKind::Local),
       DateTime::Make(2040, 11, 15, 11, 0, 0)},
      {DateTime::Make(2040, 7, 15, 12, 0, 0, 0, DateTimeKind::Local), DateTime::Make(2040, 7, 15, 10, 0, 0)},
      {DateTime::Make(2038, 3, 1, 12, 0, 0, 0, DateTimeKind::Local), DateTime::Make(2038, 3, 1, 11, 0, 0)},
      {DateTime::Make(2100, 3, 29, 12, 0, 0, 0, DateTimeKind::Local), DateTime::Make(2100, 3, 29, 10, 0, 0)},
      {DateTime::Make(2100, 3, 27, 12, 0, 0, 0, DateTimeKind::Local), DateTime::Make(2100, 3, 27, 11, 0, 0)},
      {DateTime::Make(9999, 7, 1, 0, 30, 0, 0, DateTimeKind::Local), DateTime::Make(9999, 6, 30, 22, 30, 0)},
  };
  for (const auto& c : cases) {
    const DateTime utc = c.local.ToUniversalTime();
    // Equality looks at the ticks and not at the kind, which is why the kind gets a check of its
    // own.
    EXPECT_EQ(utc, c.utc) << c.local.year() << "-" << c.local.month() << "-" << c.local.day() << ": "
                          << utc.hour() << ":" << utc.minute() << " UTC";
    EXPECT_EQ(utc.kind(), DateTimeKind::Utc);
    // The table's UTC column is made without naming a kind, so its ticks are tagged as Utc before
    // converting back.
    const DateTime local = DateTime(c.utc.ticks(), DateTimeKind::Utc).ToLocalTime();
    EXPECT_EQ(local, c.local) << c.local.year() << "-" << c.local.month() << "-" << c.local.day() << ": "
                              << local.hour() << ":" << local.minute() << " local";
  }
  // Now() is local time: the zone's offset from UtcNow().
  const int64_t offset = DateTime::Now().ticks() - DateTime::UtcNow().ticks();
  EXPECT_TRUE(std::abs(offset - DateTime::TicksPerHour) < DateTime::TicksPerMinute ||
              std::abs(offset - 2 * DateTime::TicksPerHour) < DateTime::TicksPerMinute)
      << offset;
}

}  // namespace
