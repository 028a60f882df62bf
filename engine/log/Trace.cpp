/*
 * Builds one-line JSON records of named events and writes them to a sink or to standard output.
 * Event checks the switch, reads the clock and passes its fields to Format, which appends each key
 * and value to a single string. Switch, clock and sink sit in one TraceState fetched from the
 * current StateContext, so they must be set again for a new run.
 */
#include "engine/log/Trace.h"

#include <cmath>
#include <cstdio>

#include "engine/log/Log.h"
#include "engine/state/StateContext.h"

namespace zr {
namespace {

struct TraceState {
  bool enabled = false;
  std::function<double()> clock;
  Trace::Sink sink;
};

TraceState& State() { return StateContext::Current().Get<TraceState>(); }

// Secrets are masked in the text itself, before escaping: once escaped, a
// secret with a quote or a backslash no longer matches itself.
void AppendEscaped(std::string& out, std::string_view raw) {
  const std::string text = Log::Mask(raw);
  out += '"';
  // Unsigned, so that UTF-8 bytes from 0x80 up don't turn negative where char is signed and get
  // escaped as control characters.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

void AppendNumber(std::string& out, double v) {
  // JSON has no literal for NaN or infinity.
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char buf[32];
  // Six significant digits hide float widening noise: 0.1f prints as 0.1.
  std::snprintf(buf, sizeof buf, "%.6g", v);
  out += buf;
}

void AppendValue(std::string& out, const Trace::Value& value) {
  // A null C string becomes "", since a string_view can't be built from a null pointer.
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>)
          out += v ? "true" : "false";
        else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, long long>)
          out += std::to_string(v);
        else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>)
          AppendNumber(out, static_cast<double>(v));
        else if constexpr (std::is_same_v<T, const char*>)
          AppendEscaped(out, v ? std::string_view(v) : std::string_view());
        else
          AppendEscaped(out, std::string_view(v));
      },
      value);
}

}  // namespace

void Trace::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Trace::enabled() { return State().enabled; }
void Trace::SetClock(std::function<double()> clock) { State().clock = std::move(clock); }
void Trace::SetSink(Sink sink) { State().sink = std::move(sink); }

std::string Trace::Format(double time, std::string_view event, std::initializer_list<Field> fields) {
  std::string line = "{\"t\":";
  // Rounds to milliseconds: 1.23456 gives 1.235.
  AppendNumber(line, std::round(time * 1000.0) / 1000.0);
  line += ",\"event\":";
  AppendEscaped(line, event);
  for (auto& [key, value] : fields) {
    line += ',';
    AppendEscaped(line, key);
    line += ':';
    AppendValue(line, value);
  }
  line += '}';
  return line;
}

void Trace::Event(std::string_view event, std::initializer_list<Field> fields) {
  auto& s = State();
  // Leaves before the clock is called or any text is built.
  if (!s.enabled) return;
  std::string line = Format(s.clock ? s.clock() : 0.0, event, fields);
  if (s.sink) {
    // The sink gets the line without a newline.
    s.sink(line);
  } else {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Flushed per event, so a reader on a pipe sees each line at once.
    std::fflush(stdout);
  }
}

}  // namespace zr
