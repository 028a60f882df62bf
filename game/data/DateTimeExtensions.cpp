#include "game/data/DateTimeExtensions.h"

#include <algorithm>
#include <ctime>
#include <limits>

namespace MardleLib {

namespace {

// Days from 1970-01-01 to the civil date (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Counts years from March, so the leap day comes last and month lengths follow one formula.
  // 1970-01-01 becomes year 1969 with era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080
  // - 719468 = 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  int64_t year;
  int month, day;
};

Civil CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Removes the leap days before dividing by 365. On the last day of an era, doe 146096, this is
  // (146096 - 100 + 4 - 1) / 365 = 399; without the final term it would give 400, a year outside
  // the era.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the March-based year before, so they get the year back here.
  return {yoe + era * 400 + (m <= 2), m, d};
}

constexpr int64_t kEpochDays = DateTime::UnixEpochTicks / DateTime::TicksPerDay;  // 0001-01-01 .. 1970-01-01

Civil CivilOf(int64_t ticks) { return CivilFromDays(ticks / DateTime::TicksPerDay - kEpochDays); }

// Rounds toward negative infinity where plain division rounds toward zero: FloorDiv(-1, 100) is
// -1, not 0. Instants before 1970 need this to land in the right unit.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// 0 = Sunday.
int64_t WeekdayOfDays(int64_t days) { return ((days % 7) + 7 + 4) % 7; }  // 1970-01-01 was a Thursday

// A std::time_t of 32 bits (32-bit ARM, where the game ships) ends in January 2038 and
// begins in December 1901. Past those ends the instant t is moved to the same day and time of a
// year of the same calendar (leap or not, 1 January on the same weekday) inside the range:
// a zone's rules name their changes by month, week and weekday, so they fall on the same days
// there. With a 64-bit time_t every instant fits and is taken as it is.
int64_t InTimeTRange(int64_t t) {
  constexpr int64_t kFirst = std::numeric_limits<std::time_t>::min();
  constexpr int64_t kLast = std::numeric_limits<std::time_t>::max();
  if (t >= kFirst && t <= kLast) return t;
  const int64_t days = FloorDiv(t, 86400);
  const int64_t secondOfDay = t - days * 86400;
  const int64_t year = CivilFromDays(days).year;
  const int64_t dayOfYear = days - DaysFromCivil(year, 1, 1);
  const bool leap = IsLeap(year);
  const int64_t weekday = WeekdayOfDays(DaysFromCivil(year, 1, 1));
  // 28 years without a skipped leap year hold every calendar; these lie inside either range.
  const int64_t firstYear = t > kLast ? 2010 : 1902;
  for (int64_t y = firstYear; y < firstYear + 28; ++y) {
    const int64_t jan1 = DaysFromCivil(y, 1, 1);
    if (IsLeap(y) == leap && WeekdayOfDays(jan1) == weekday) return (jan1 + dayOfYear) * 86400 + secondOfDay;
  }
  return t > kLast ? kLast : kFirst;
}

// Local wall-clock offset from universal time, in seconds, at the universal instant t.
std::optional<int64_t> OffsetAtUtc(int64_t instant) {
  const std::time_t t = static_cast<std::time_t>(InTimeTRange(instant));
  std::tm local{};
  if (!localtime_r(&t, &local)) return std::nullopt;
  const int64_t localSeconds =
      DaysFromCivil(int64_t{local.tm_year} + 1900, local.tm_mon + 1, local.tm_mday) * 86400 +
      local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  return localSeconds - static_cast<int64_t>(t);
}

}  // namespace

DateTime DateTime::Make(int year, int month, int day, int hour, int minute, int second, int millisecond,
                        DateTimeKind kind) {
  year = std::clamp(year, 1, 9999);
  month = std::clamp(month, 1, 12);
  // Must follow the year and month clamps: DaysInMonth returns 0 for a bad month, which would make
  // the upper bound lower than 1. Day 31 of February 2023 becomes 28.
  day = std::clamp(day, 1, DaysInMonth(year, month));
  hour = std::clamp(hour, 0, 23);
  minute = std::clamp(minute, 0, 59);
  second = std::clamp(second, 0, 59);
  millisecond = std::clamp(millisecond, 0, 999);
  const int64_t days = DaysFromCivil(year, month, day) + kEpochDays;
  return DateTime(days * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute +
                      second * TicksPerSecond + millisecond * TicksPerMillisecond,
                  kind);
}

DateTime DateTime::FromTimePoint(std::chrono::system_clock::time_point utc) {
  const auto sinceEpoch =
      std::chrono::duration_cast<std::chrono::nanoseconds>(utc.time_since_epoch()).count();
  // One tick is 100 ns. Flooring puts 1 ns before the epoch in the tick before it.
  return DateTime(UnixEpochTicks + FloorDiv(sinceEpoch, 100), DateTimeKind::Utc);
}

DateTime DateTime::UtcNow() { return FromTimePoint(std::chrono::system_clock::now()); }
DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

int DateTime::year() const { return static_cast<int>(CivilOf(_ticks).year); }
int DateTime::month() const { return CivilOf(_ticks).month; }
int DateTime::day() const { return CivilOf(_ticks).day; }

DateTime DateTime::AddTicks(int64_t ticks) const {
  // Saturate instead of overflowing; the constructor clamps to the range.
  if (ticks > 0 && ticks > MaxTicks - _ticks) return DateTime(MaxTicks, _kind);
  if (ticks < 0 && _ticks + ticks < 0) return DateTime(0, _kind);  // _ticks >= 0: cannot overflow
  return DateTime(_ticks + ticks, _kind);
}

DateTime DateTime::ToUniversalTime() const {
  if (_kind == DateTimeKind::Utc) return *this;
  // The offset at the local instant: guess with the offset at the same
  // numbers read as universal time, then correct once (enough across a
  // daylight-saving change, which moves the offset by at most an hour).
  const int64_t localSeconds = FloorDiv(_ticks - UnixEpochTicks, TicksPerSecond);
  int64_t offset = OffsetAtUtc(localSeconds).value_or(0);
  offset = OffsetAtUtc(localSeconds - offset).value_or(offset);
  return DateTime(_ticks, DateTimeKind::Utc).AddSeconds(-offset);
}

DateTime DateTime::ToLocalTime() const {
  if (_kind == DateTimeKind::Local) return *this;
  if (_kind == DateTimeKind::Unspecified) return DateTime(_ticks, DateTimeKind::Local);
  const int64_t utcSeconds = FloorDiv(_ticks - UnixEpochTicks, TicksPerSecond);
  const int64_t offset = OffsetAtUtc(utcSeconds).value_or(0);
  return DateTime(_ticks, DateTimeKind::Local).AddSeconds(offset);
}

std::chrono::system_clock::time_point DateTime::ToTimePoint() const {
  using Clock = std::chrono::system_clock;
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, TicksPerSecond>>;
  // The clock's finer units span only a few centuries around 1970: dates
  // outside them saturate instead of overflowing.
  constexpr int64_t kLatest = std::chrono::duration_cast<Ticks>(Clock::duration::max()).count();
  constexpr int64_t kEarliest = std::chrono::duration_cast<Ticks>(Clock::duration::min()).count();
  const int64_t sinceEpoch = ToUniversalTime()._ticks - UnixEpochTicks;
  if (sinceEpoch >= kLatest) return Clock::time_point::max();
  if (sinceEpoch <= kEarliest) return Clock::time_point::min();
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(Ticks(sinceEpoch)));
}

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace MardleLib

namespace MardleLib::Extensions {

int64_t DateTimeExtensions::GetMillSecond(const DateTime& dt) {
  // 01:02:03.004 gives 3723004; ticks below a millisecond are dropped.
  return dt.hour() * 3'600'000LL + dt.minute() * 60'000LL + dt.second() * 1'000LL + dt.millisecond();
}

int64_t DateTimeExtensions::GetUnixTime(const DateTime& dt) {
  // Integer division truncates toward zero, also before 1970.
  return (dt.ToUniversalTime().ticks() - UNIX_EPOCH.ticks()) / DateTime::TicksPerSecond;
}

bool DateTimeExtensions::IsChangeDate(const DateTime& dt, const DateTime& targetDate) {
  // Compares the fields as stored, without converting kinds, so one instant held as Utc and as
  // Local can count as different dates.
  return dt.year() != targetDate.year() || dt.month() != targetDate.month() || dt.day() != targetDate.day();
}

DateTime DateTimeExtensions::StripTime(const DateTime& dt) { return dt.date(); }

DateTime DateTimeExtensions::StripDate(const DateTime& dt, std::optional<DateTime> baseDate) {
  const DateTime base = baseDate ? baseDate->date() : DateTime();
  // Milliseconds and finer ticks are dropped, and the base's kind is ignored in favour of dt's.
  return DateTime(base.ticks() + dt.hour() * DateTime::TicksPerHour + dt.minute() * DateTime::TicksPerMinute +
                      dt.second() * DateTime::TicksPerSecond,
                  dt.kind());
}

int DateTimeExtensions::DaysInMonth(const DateTime& dt) {
  return DateTime::DaysInMonth(dt.year(), dt.month());
}

// Day 17 moves back 16 days; day 1 moves none.
DateTime DateTimeExtensions::BeginOfMonth(const DateTime& dt) { return dt.AddDays(-(dt.day() - 1)); }

DateTime DateTimeExtensions::EndOfMonth(const DateTime& dt) {
  // Midnight starts the last day, so later times on that day compare greater than this result.
  return DateTime::Make(dt.year(), dt.month(), DaysInMonth(dt), 0, 0, 0, 0, dt.kind());
}

}  // namespace MardleLib::Extensions
