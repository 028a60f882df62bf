#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace zr {

// The --trace stream: one JSON object per line on standard output, each with
// the game time "t" and an "event" name, so a scripted run can be checked
// line by line. Off unless enabled; registered secrets are masked. The
// switch, clock and sink belong to the current run (StateContext.h).
class Trace {
 public:
  using Value = std::variant<std::string, std::string_view, const char*, double, float, int, long long, bool>;
  using Field = std::pair<std::string_view, Value>;
  using Sink = std::function<void(std::string_view line)>;

  static void SetEnabled(bool enabled);
  static bool enabled();
  // Game time source (seconds); 0 when none is set.
  static void SetClock(std::function<double()> clock);
  // Replaces standard output (tests); an empty function restores it.
  static void SetSink(Sink sink);

  static void Event(std::string_view event, std::initializer_list<Field> fields = {});
  // The line Event would write, without writing it.
  static std::string Format(double time, std::string_view event, std::initializer_list<Field> fields);
};

}  // namespace zr
