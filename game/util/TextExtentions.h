#pragma once
// Counting numbers on text elements: a text counts from one value to another
// in steps over a short time, then shows exactly the end value. The plain
// text overloads take a suffix; the rich text overloads take a prefix and a
// suffix, a numeric format for fractional values, or write the number
// shortened with a unit letter (12.3K, 1.2M).
//
//   TextExtentions::NumberAnimation(coinText, 0.5f, 120, "", "");   // from what it shows now
//   TextExtentions::SetNumberWithUnit(scoreText, 1234567);           // "1.2M"
//
// The overloads that start from the text's current value take a duration but
// always count for kCurrentTextDuration. The counting is a routine of the text
// itself: it stops when the text's object is deactivated or destroyed. A text
// whose object is inactive gets its end value at once.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zr {
class Text;
class RichText;
}  // namespace zr

namespace MardleLib::Extensions {

class TextExtentions {
 public:
  TextExtentions() = delete;

  // How long the overloads that start from the current text count.
  static constexpr float kCurrentTextDuration = 0.2f;

  // ---- plain text
  static void NumberAnimation(zr::Text& self, float duration, int to, const std::string& suffix);
  static void NumberAnimation(zr::Text& self, float duration, int from, int to, const std::string& suffix);

  // ---- rich text
  // Fractional values shown with `format` ("F1", "F2", ...), trailing zeros dropped.
  static void NumberAnimation(zr::RichText& self, float duration, float to, const std::string& format,
                              const std::string& prefix, const std::string& suffix);
  static void NumberAnimation(zr::RichText& self, float duration, float from, float to,
                              const std::string& format, const std::string& prefix,
                              const std::string& suffix);
  static void NumberAnimation(zr::RichText& self, float duration, int to, const std::string& prefix,
                              const std::string& suffix);
  static void NumberAnimation(zr::RichText& self, float duration, int from, int to, const std::string& prefix,
                              const std::string& suffix);
  static void NumberAnimationWithUnit(zr::RichText& self, float duration, uint64_t to);
  static void NumberAnimationWithUnit(zr::RichText& self, float duration, uint64_t from, uint64_t to);
  static void SetNumberWithUnit(zr::RichText& self, uint64_t number);

  // ---- the parts, for tests and tools
  // The number with one decimal and a unit letter above 1000: 1001 -> "1K",
  // 1234 -> "1.2K", 999999 -> "999.9K", 1234567 -> "1.2M"; 1000 stays "1000".
  static std::string AppendUnit(uint64_t number);
  // `value` written with a numeric format ("F1": one decimal), then as the
  // shortest text of that number: 2.0 with "F1" is "2", 2.25 with "F1" is "2.3".
  static std::string FormatNumber(float value, std::string_view format);

  // How a count goes: `step` added every `wait` seconds. No plan: nothing is
  // written. `immediate`: only the end value is written.
  template <class T>
  struct Plan {
    T step{};
    float wait = 0.f;
    bool immediate = false;
  };
  static std::optional<Plan<int>> IntegerPlan(int from, int to, float duration);
  static std::optional<Plan<float>> FloatPlan(float from, float to, float duration);
  static std::optional<Plan<uint64_t>> UnsignedPlan(uint64_t from, uint64_t to, float duration);

  // The parsers the overloads use on the current text (whitespace around the
  // number allowed; anything else fails).
  static std::optional<int> ParseInt(std::string_view text);
  static std::optional<float> ParseFloat(std::string_view text);
  static std::optional<uint64_t> ParseUnsigned(std::string_view text);
};

}  // namespace MardleLib::Extensions
