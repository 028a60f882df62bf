/*
 * Converts HTTP date text to system clock times and back, without the C library's time zone or
 * locale functions. Parsing tries three layouts in turn, each reading the text through a Scanner
 * into Parts; the fields are then range-checked and turned into a day count and seconds since
 * 1970. Formatting runs the same calendar arithmetic backwards and writes the first of those
 * layouts. Text that fits no layout, or a date the clock cannot hold, gives nullopt.
 */
#include "engine/platform/HttpDate.h"

#include <array>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>

namespace zr {
namespace {

using Clock = std::chrono::system_clock;

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 7> kLongDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last: January and February belong to the
  // year before.
  y -= m <= 2;
  // Eras are 400 years or 146097 days long. Division truncates towards zero, so negative years are
  // shifted by 399 first to round down.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year: (153 * month + 2) / 5 gives 0, 31, 61, 92 and so on as the days
  // before each month. For 2000-03-01, era is 5 and doe is 0, so the result is 730485 - 719468 =
  // 11017.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1 to 12, which holds because ParseHttpDate takes it from the month table.
  return m == 2 && IsLeap(y) ? 29 : kLengths[m - 1];
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// A left-to-right reader over the header text; every step fails softly.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : _s(text) {}

  bool done() const { return _i == _s.size(); }

  bool Literal(char c) {
    if (_i < _s.size() && _s[_i] == c) {
      ++_i;
      return true;
    }
    return false;
  }

  // Exactly `digits` decimal digits.
  bool Number(int digits, int& out) {
    // Nothing is consumed and out stays unchanged unless all the digits are there. Signs and
    // spaces are refused.
    if (_i + digits > _s.size()) return false;
    int value = 0;
    for (int k = 0; k < digits; ++k) {
      const char c = _s[_i + k];
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    _i += digits;
    out = value;
    return true;
  }

  // A run of letters, matched against a table of names.
  template <size_t N>
  bool Name(const std::array<std::string_view, N>& names, int& index) {
    size_t end = _i;
    while (end < _s.size() && std::isalpha(static_cast<unsigned char>(_s[end]))) ++end;
    // The whole run of letters must match, so "Sunday" does not pass for "Sun". This is what turns
    // the long-day layout away from the first parser.
    const std::string_view word = _s.substr(_i, end - _i);
    for (size_t k = 0; k < N; ++k) {
      if (EqualsIgnoreCase(word, names[k])) {
        index = static_cast<int>(k);
        _i = end;
        return true;
      }
    }
    return false;
  }

  // "HH:MM:SS"
  bool TimeOfDay(int& h, int& m, int& s) {
    return Number(2, h) && Literal(':') && Number(2, m) && Literal(':') && Number(2, s);
  }

  bool Word(std::string_view word) {
    // Unlike Name, this compares case, so "gmt" is refused.
    if (_s.substr(_i, word.size()) != word) return false;
    _i += word.size();
    return true;
  }

 private:
  std::string_view _s;
  size_t _i = 0;
};

struct Parts {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Reads "Sun, 06 Nov 1994 08:49:37 GMT". The weekday must be a known name, but its value is not
// used; done() refuses trailing text.
bool ParseImfFixdate(std::string_view text, Parts& p) {
  Scanner s(text);
  int weekday = 0;
  return s.Name(kDays, weekday) && s.Literal(',') && s.Literal(' ') && s.Number(2, p.day) && s.Literal(' ') &&
         s.Name(kMonths, p.month) && s.Literal(' ') && s.Number(4, p.year) && s.Literal(' ') &&
         s.TimeOfDay(p.hour, p.minute, p.second) && s.Literal(' ') && s.Word("GMT") && s.done();
}

bool ParseRfc850(std::string_view text, Parts& p) {
  Scanner s(text);
  int weekday = 0, yy = 0;
  if (!(s.Name(kLongDays, weekday) && s.Literal(',') && s.Literal(' ') && s.Number(2, p.day) && s.Literal('-') &&
        s.Name(kMonths, p.month) && s.Literal('-') && s.Number(2, yy) && s.Literal(' ') &&
        s.TimeOfDay(p.hour, p.minute, p.second) && s.Literal(' ') && s.Word("GMT") && s.done()))
    return false;
  // A two-digit year that would lie more than 50 years ahead is the most
  // recent past year with those digits. This year comes from the clock's own
  // calendar: a 32-bit time_t (32-bit ARM) ends in 2038.
  const int thisYear = static_cast<int>(
      std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(Clock::now())).year());
  // If this year is 2025, "94" first gives 2094, which is past 2075 and becomes 1994, while "30"
  // stays 2030.
  int year = thisYear - thisYear % 100 + yy;
  if (year > thisYear + 50) year -= 100;
  p.year = year;
  return true;
}

// Reads "Sun Nov  6 08:49:37 1994", which names no zone and is taken as UTC like the others.
bool ParseAsctime(std::string_view text, Parts& p) {
  Scanner s(text);
  int weekday = 0;
  if (!(s.Name(kDays, weekday) && s.Literal(' ') && s.Name(kMonths, p.month) && s.Literal(' '))) return false;
  // The day is two digits or a space and one digit.
  if (s.Literal(' ')) {
    if (!s.Number(1, p.day)) return false;
  } else if (!s.Number(2, p.day)) {
    return false;
  }
  return s.Literal(' ') && s.TimeOfDay(p.hour, p.minute, p.second) && s.Literal(' ') && s.Number(4, p.year) &&
         s.done();
}

std::string_view TrimSpace(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<Clock::time_point> ParseHttpDate(std::string_view text) {
  text = TrimSpace(text);
  Parts p;
  // A parser that fails midway has already written some fields, so Parts is reset before the next
  // one. The first success ends the chain and keeps its values.
  if (!ParseImfFixdate(text, p) && !ParseRfc850(text, (p = Parts{})) && !ParseAsctime(text, (p = Parts{})))
    return std::nullopt;
  p.month += 1;  // the table index is zero-based
  if (p.day < 1 || p.day > DaysInMonth(p.year, p.month)) return std::nullopt;
  // 60 is a leap second, which HTTP allows.
  if (p.hour > 23 || p.minute > 59 || p.second > 60) return std::nullopt;
  const int64_t days = DaysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day));
  // A leap second runs into the next minute: 23:59:60 equals 00:00:00 of the following day.
  // 1994-11-06 08:49:37 is 9075 days and 31777 seconds, or 784111777.
  const int64_t seconds = days * 86400 + p.hour * 3600 + p.minute * 60 + p.second;
  // The clock counts in fine units (nanoseconds here) and so spans only a few
  // centuries around 1970; a date outside that would overflow the conversion.
  using Seconds = std::chrono::seconds;
  constexpr int64_t kLatest = std::chrono::duration_cast<Seconds>(Clock::duration::max()).count();
  constexpr int64_t kEarliest = std::chrono::duration_cast<Seconds>(Clock::duration::min()).count();
  if (seconds >= kLatest || seconds <= kEarliest) return std::nullopt;
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(seconds)));
}

std::string FormatHttpDate(Clock::time_point time) {
  // Floors, here and in the day count, so times before 1970 work: -1 second gives day -1 and
  // second 86399, which is 23:59:59 on 31 December 1969.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count();
  const int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  const int64_t secondOfDay = seconds - days * 86400;
  // Civil date from days since 1970-01-01.
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The inverse of DaysFromCivil; the corrections take out leap days so that dividing by 365 gives
  // the year of the era. Day 9075 gives era 4, doe 144155, yoe 394 and doy 250, then mp 8 and d 6:
  // 6 November 1994.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // January and February were counted with the previous March-based year, so they get one year
  // added.
  const int64_t y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
  // The remainder can be negative before 1970; adding 7 lifts it above zero. Day 9075 leaves 3,
  // and 3 + 7 + 4 = 14 gives 0, a Sunday.
  const int64_t weekday = ((days % 7) + 7 + 4) % 7;  // 1970-01-01 was a Thursday

  const int secs = static_cast<int>(secondOfDay);
  char out[64];
  // The names come from the tables, so the text stays English whatever the locale. A four-digit
  // year gives 29 characters, well within the buffer.
  std::snprintf(out, sizeof out, "%.3s, %02u %.3s %04lld %02d:%02d:%02d GMT", kDays[weekday].data(), d,
                kMonths[m - 1].data(), static_cast<long long>(y), secs / 3600, secs / 60 % 60, secs % 60);
  return out;
}

}  // namespace zr
