/*
 * Animates numbers in text components by counting from one value to another. Each NumberAnimation
 * overload finds its start value, has a plan worked out (step size and wait between steps) and
 * passes both to Run with a function that turns a value into text. Run writes the end value at
 * once or starts the Count coroutine, which rewrites the text until the value or the time limit is
 * reached. The parsers recover a start value from the text on show, and the formatters produce
 * what is written.
 */
#include "game/util/TextExtentions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <system_error>
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace MardleLib::Extensions {

namespace {

// The result is a view into the caller's characters, so it must not outlive them.
std::string_view Trim(std::string_view text) {
  const auto isSpace = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Every occurrence of `what` taken out of `text` (nothing when `what` is empty).
std::string RemoveAll(std::string text, const std::string& what) {
  // An empty string is found at every position and erasing it removes nothing, so the loop below
  // would not end.
  if (what.empty()) return text;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
    text.erase(at, what.size());
  return text;
}

// to_chars without a precision gives the shortest text that reads back as the same double. It adds
// no terminating zero, so the string's end comes from result.ptr.
std::string Shortest(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// current + step, never past `to` (and so never past the ends of the type):
// the count stops there either way.
template <class T>
T Advance(T current, T to, T step) {
  // The sum is made in long long so it cannot overflow an int, and the sign of the step picks the
  // bound: 98 + 5 towards 100 gives 100.
  if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    const long long next = static_cast<long long>(current) + step;
    return static_cast<T>(step > 0 ? std::min<long long>(next, to) : std::max<long long>(next, to));
  } else if constexpr (std::is_integral_v<T>) {
    // Compares the distance left instead of the sum, which could wrap. This needs current <= to,
    // which holds because UnsignedPlan makes falling counts immediate.
    return to - current < step ? to : current + step;
  } else {
    // A float may step beyond `to`; the loop in Count then ends and writes `to` itself, so the
    // overshoot is not shown.
    return current + step;
  }
}

// Counts `current` towards `to` by `step` every `wait` seconds, for at most
// `duration` seconds, then writes the end value. Parameters are copies: the
// routine owns them while it runs.
template <class T>
zr::Routine Count(zr::Ref<zr::Text> text, T current, T to, T step, float wait, float duration,
                  std::function<std::string(T)> write) {
  const double start = zr::Time::timeAsDouble();
  const bool rising = step > T{};
  // The time limit ends the count even if the waits took longer than planned, and the end value is
  // still written below.
  while ((rising ? current < to : current > to) && zr::Time::timeAsDouble() - start < duration) {
    // Checked again after each wait, since the text may have been destroyed in the meantime.
    if (!text) co_return;
    text->SetText(write(current));
    co_await zr::WaitForSeconds(wait);
    current = Advance(current, to, step);
  }
  if (text) text->SetText(write(to));
}

template <class T>
void Run(zr::Text& self, T from, T to, float duration, const std::optional<TextExtentions::Plan<T>>& plan,
         std::function<std::string(T)> write) {
  // No plan means the text is left exactly as it is, with no prefix or suffix written either.
  if (!plan) return;
  // An object that is inactive in the hierarchy gets its end value at once, without a coroutine.
  if (plan->immediate || !self.sceneObject().activeInHierarchy()) {
    self.SetText(write(to));
    return;
  }
  self.StartCoroutine(
      Count<T>(zr::Ref<zr::Text>(&self), from, to, plan->step, plan->wait, duration, std::move(write)));
}

}  // namespace

// ---------------------------------------------------------------- plans

std::optional<TextExtentions::Plan<int>> TextExtentions::IntegerPlan(int from, int to, float duration) {
  if (from == to) return std::nullopt;
  // Widened first, because the distance between two ints can exceed an int.
  const long long diff = static_cast<long long>(to) - from;
  // From 0 to 120 the step is 120 / 50 = 2, giving 60 steps and a wait of duration / 60. Under a
  // distance of 50 the step is 1 or -1, so it is not zero and the division below is valid.
  const long long step = (diff >= 50 || diff <= -50) ? diff / 50 : (diff > 0 ? 1 : -1);
  const long long count = diff / step;
  Plan<int> plan;
  plan.step = static_cast<int>(step);
  plan.wait = std::fabs(duration / static_cast<float>(count));
  return plan;
}

std::optional<TextExtentions::Plan<float>> TextExtentions::FloatPlan(float from, float to, float duration) {
  Plan<float> plan;
  // Unlike IntegerPlan, equal ends still give a plan, so the value is written with its format,
  // prefix and suffix.
  if (from == to) {
    plan.immediate = true;
    return plan;
  }
  // A rising count takes 50 steps: 0 to 10 gives a step of 0.2 and a wait of duration / 50.
  float step = (to - from) / 50.f;
  if (step < 0.f) step = -1.f;
  plan.step = step;
  plan.wait = std::fabs(duration / ((to - from) / step));
  return plan;
}

std::optional<TextExtentions::Plan<uint64_t>> TextExtentions::UnsignedPlan(uint64_t from, uint64_t to,
                                                                           float duration) {
  if (from == to) return std::nullopt;
  Plan<uint64_t> plan;
  // Tested before the subtraction, which would wrap for a falling count; an unsigned step cannot
  // go down, so the end value is written at once.
  if (to < from) {
    plan.immediate = true;
    return plan;
  }
  const uint64_t diff = to - from;
  // A distance of 130 gives a step of 2 and 65 waits; below 50 the division would give 0, so the
  // step is 1.
  plan.step = diff < 50 ? 1 : diff / 50;
  plan.wait = std::fabs(duration / static_cast<float>(diff / plan.step));
  return plan;
}

// ---------------------------------------------------------------- parsing and formats

std::optional<int> TextExtentions::ParseInt(std::string_view text) {
  text = Trim(text);
  // from_chars does not accept a leading plus sign.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole trimmed text must be the number: "12 pt", an empty text and a value too large for an
  // int all give nullopt.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> TextExtentions::ParseFloat(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0.f;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also accepts "inf" and "nan", which could not serve as the start of a count.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<uint64_t> TextExtentions::ParseUnsigned(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string TextExtentions::FormatNumber(float value, std::string_view format) {
  // Fixed-point formats: "F" or "f" with an optional count of decimals (two
  // when none is given). Any other format writes the number as it is.
  std::string formatted;
  if (!format.empty() && (format.front() == 'F' || format.front() == 'f')) {
    int decimals = 2;
    if (format.size() > 1) {
      int parsed = 0;
      const auto [end, ec] = std::from_chars(format.data() + 1, format.data() + format.size(), parsed);
      // A count that is malformed or outside 0 to 15 leaves two decimals. With at most 15, even
      // the largest float fits the buffer.
      if (ec == std::errc() && end == format.data() + format.size() && parsed >= 0 && parsed <= 15)
        decimals = parsed;
    }
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
    formatted = buffer;
  } else {
    formatted = Shortest(static_cast<double>(value));
  }
  // Reading the text back drops trailing zeros: 1.5 with "F2" goes from "1.50" to "1.5", and
  // -0.001 goes from "-0.00" to "0".
  double parsed = 0;
  const auto [end, ec] = std::from_chars(formatted.data(), formatted.data() + formatted.size(), parsed);
  // snprintf follows the C locale but from_chars does not, so a text with a decimal comma is
  // returned as formatted.
  if (ec != std::errc() || end != formatted.data() + formatted.size()) return formatted;
  if (parsed == 0) parsed = 0;  // no "-0"
  return Shortest(parsed);
}

std::string TextExtentions::AppendUnit(uint64_t number) {
  // 1000 itself is written in full; above it there are at least four digits, so k below does not
  // go under zero.
  if (number <= 1000) return std::to_string(number);
  static constexpr const char* kUnits[] = {"K", "M", "G", "T", "P", "E", "Z", "Y"};
  const std::string digits = std::to_string(number);
  const size_t length = digits.size();
  // For 1234567 the length is 7 and k is 1, leading is 1234, and the value is cut to 1.2, giving
  // "1.2M". The 20 digits of the largest uint64_t give k = 5, within the table.
  const size_t k = (length - 1) / 3 - 1;
  const uint64_t leading = std::stoull(digits.substr(0, length - 3 * k));
  // One decimal kept and the rest cut off, in single precision.
  const float value = std::floor(static_cast<float>(leading) * 10.f / 1000.f) / 10.f;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
  std::string text = buffer;
  // One decimal is printed, so a final 0 means the text ends in ".0" and both characters go: "2.0"
  // becomes "2".
  if (text.back() == '0') text.resize(text.size() - 2);
  return text + kUnits[k];
}

// ---------------------------------------------------------------- animations

void TextExtentions::NumberAnimation(zr::Text& self, float /*duration*/, int to, const std::string& suffix) {
  // Text that is not a whole number counts from 0.
  const int from = ParseInt(self.text()).value_or(0);
  NumberAnimation(self, kCurrentTextDuration, from, to, suffix);
}

void TextExtentions::NumberAnimation(zr::Text& self, float duration, int from, int to,
                                     const std::string& suffix) {
  // The suffix is captured by value because the coroutine goes on after this call returns.
  Run<int>(self, from, to, duration, IntegerPlan(from, to, duration),
           [suffix](int v) { return std::to_string(v) + suffix; });
}

void TextExtentions::NumberAnimation(zr::RichText& self, float /*duration*/, float to,
                                     const std::string& format, const std::string& prefix,
                                     const std::string& suffix) {
  // Prefix and suffix come off first so that text written by an earlier animation can be read:
  // with "x" and "%", "x1.5%" starts at 1.5.
  const float from = ParseFloat(RemoveAll(RemoveAll(self.text(), prefix), suffix)).value_or(0.f);
  NumberAnimation(self, kCurrentTextDuration, from, to, format, prefix, suffix);
}

void TextExtentions::NumberAnimation(zr::RichText& self, float duration, float from, float to,
                                     const std::string& format, const std::string& prefix,
                                     const std::string& suffix) {
  Run<float>(self, from, to, duration, FloatPlan(from, to, duration),
             [format, prefix, suffix](float v) { return prefix + FormatNumber(v, format) + suffix; });
}

void TextExtentions::NumberAnimation(zr::RichText& self, float /*duration*/, int to,
                                     const std::string& prefix, const std::string& suffix) {
  const int from = ParseInt(self.text()).value_or(0);
  NumberAnimation(self, kCurrentTextDuration, from, to, prefix, suffix);
}

void TextExtentions::NumberAnimation(zr::RichText& self, float duration, int from, int to,
                                     const std::string& prefix, const std::string& suffix) {
  Run<int>(self, from, to, duration, IntegerPlan(from, to, duration),
           [prefix, suffix](int v) { return prefix + std::to_string(v) + suffix; });
}

void TextExtentions::NumberAnimationWithUnit(zr::RichText& self, float /*duration*/, uint64_t to) {
  const uint64_t from = ParseUnsigned(self.text()).value_or(0);
  NumberAnimationWithUnit(self, kCurrentTextDuration, from, to);
}

void TextExtentions::NumberAnimationWithUnit(zr::RichText& self, float duration, uint64_t from, uint64_t to) {
  // Counts in full units and shortens when writing, so successive steps can show the same text:
  // 1000000 and 1000001 are both "1M".
  Run<uint64_t>(self, from, to, duration, UnsignedPlan(from, to, duration),
                [](uint64_t v) { return AppendUnit(v); });
}

void TextExtentions::SetNumberWithUnit(zr::RichText& self, uint64_t number) {
  self.SetText(AppendUnit(number));
}

}  // namespace MardleLib::Extensions
