#pragma once
#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>

namespace MardleLib {

enum class DateTimeKind { Unspecified, Utc, Local };

// A calendar date and time of day as a count of 100-nanosecond ticks since
// 0001-01-01 00:00:00, the form the store keeps install dates in
// ("637528320000000000" is 2021-04-01 00:00:00). The kind says whether the
// fields are local or universal time; Unspecified converts like Local.
// Ticks are kept within 0001-01-01 .. 9999-12-31 23:59:59.9999999.
class DateTime {
 public:
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
  static constexpr int64_t TicksPerDay = 24 * TicksPerHour;
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
  // 1970-01-01 00:00:00.
  static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

  constexpr DateTime() = default;
  // Ticks outside the representable range are clamped to it.
  explicit constexpr DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
      : _ticks(ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks)), _kind(kind) {}

  // Fields out of their range (month 13, day 31 of April, hour 24) are
  // clamped into it: the result is always a valid date-time.
  static DateTime Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                       int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);
  // The current time of the device, local and universal.
  static DateTime Now();
  static DateTime UtcNow();
  static DateTime FromTimePoint(std::chrono::system_clock::time_point utc);

  int64_t ticks() const { return _ticks; }
  DateTimeKind kind() const { return _kind; }
  int year() const;
  int month() const;
  int day() const;
  int hour() const { return static_cast<int>(_ticks / TicksPerHour % 24); }
  int minute() const { return static_cast<int>(_ticks / TicksPerMinute % 60); }
  int second() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
  int millisecond() const { return static_cast<int>(_ticks / TicksPerMillisecond % 1000); }
  // The same day at 00:00:00.
  DateTime date() const { return DateTime(_ticks - _ticks % TicksPerDay, _kind); }
  // The time of day as ticks since midnight.
  int64_t timeOfDayTicks() const { return _ticks % TicksPerDay; }

  DateTime AddTicks(int64_t ticks) const;
  DateTime AddDays(int days) const { return AddTicks(int64_t{days} * TicksPerDay); }
  DateTime AddSeconds(int64_t seconds) const { return AddTicks(seconds * TicksPerSecond); }

  // Conversions through the device's time zone (its rules for that date).
  // Utc stays as it is in ToUniversalTime, Local in ToLocalTime.
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;
  std::chrono::system_clock::time_point ToTimePoint() const;  // of ToUniversalTime()

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);  // 0 for a month outside 1..12

  // Ordered by ticks alone, whatever the kind.
  friend bool operator==(const DateTime& a, const DateTime& b) { return a._ticks == b._ticks; }
  friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
    return a._ticks <=> b._ticks;
  }

 private:
  int64_t _ticks = 0;
  DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace MardleLib

namespace MardleLib::Extensions {

// Small helpers on date-times. Results keep the kind of `dt`.
class DateTimeExtensions {
 public:
  DateTimeExtensions() = delete;

  // 1970-01-01 00:00:00 universal time.
  static constexpr DateTime UNIX_EPOCH{DateTime::UnixEpochTicks, DateTimeKind::Utc};

  // Milliseconds since the start of dt's day.
  static int64_t GetMillSecond(const DateTime& dt);
  // Whole seconds from UNIX_EPOCH to dt in universal time, truncated toward zero.
  static int64_t GetUnixTime(const DateTime& dt);
  // True when year, month or day differ.
  static bool IsChangeDate(const DateTime& dt, const DateTime& targetDate);
  // The same date at 00:00:00.
  static DateTime StripTime(const DateTime& dt);
  // The date of baseDate (none: 0001-01-01) at dt's hour, minute and second.
  static DateTime StripDate(const DateTime& dt, std::optional<DateTime> baseDate = std::nullopt);
  static int DaysInMonth(const DateTime& dt);
  // Day 1 of dt's month, time of day kept.
  static DateTime BeginOfMonth(const DateTime& dt);
  // The last day of dt's month at 00:00:00.
  static DateTime EndOfMonth(const DateTime& dt);
};

}  // namespace MardleLib::Extensions
