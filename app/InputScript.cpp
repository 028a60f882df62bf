/*
 * Turns a JSON script into a flat list of touches and presses ordered by time, and plays it into
 * the game. LoadInputScript reads the file under a size cap and hands the text to
 * ParseInputScript, which checks the entries through ReadEntry, expands drags into single touches
 * and sorts the result; one bad entry refuses the whole script. ScriptPlayer then walks the list
 * with a cursor as game time advances, queueing touches as engine input and passing presses to a
 * handler. Positions stay in native top-left pixels until they are delivered.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/GameTimeLimit.h"
#include "engine/platform/Screen.h"
#include "engine/log/Trace.h"

namespace ziprail {
namespace {

using nlohmann::json;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMaxFinger = 9;
constexpr int kMaxDragSteps = 60 * 60;  // a minute of moves is plenty for one drag
constexpr double kMaxPixel = 1e6;
// The format is a list of objects holding lists of points; anything much
// deeper is not a script, and walking it would overflow the stack.
constexpr int kMaxDepth = 8;
constexpr size_t kShownChars = 200;

const char* KindName(zr::PointerEventKind k) {
  switch (k) {
    case zr::PointerEventKind::Down:
      return "down";
    case zr::PointerEventKind::Move:
      return "move";
    case zr::PointerEventKind::Up:
      return "up";
    case zr::PointerEventKind::Cancel:
      return "cancel";
  }
  return "?";
}

bool Number(const json& j, double& out) {
  if (!j.is_number()) return false;
  out = j.get<double>();
  return std::isfinite(out);
}

// A pixel position: far off-screen is allowed, but not so far that it stops
// being a finite float (or that a drag's length overflows).
bool Pixel(const json& j, double& out) { return Number(j, out) && std::abs(out) <= kMaxPixel; }

// An entry as the messages show it; a long one is cut.
std::string Shown(const json& e) {
  std::string text = e.dump();
  if (text.size() > kShownChars) text = text.substr(0, kShownChars) + "...";
  return text;
}

// Stream output drops trailing zeros, so 0.5 shows as "0.5" where std::to_string would give
// "0.500000".
std::string Seconds(double t) {
  std::ostringstream out;
  out << t;
  return out.str();
}

std::string TooMany() {
  return "takes the script past " + std::to_string(kMaxScriptEvents) + " touches and presses";
}

struct Point {
  double x, y;
};

// Reads one entry into `out`; a message (without the file and entry) on failure.
bool ReadEntry(const json& e, int index, std::vector<ScriptEvent>& out, std::string& why) {
  // `why = ..., false` uses the comma operator: it stores the message and returns false in one
  // statement. Nothing is appended to `out` until the entry has passed its checks.
  if (!e.is_object())
    return why = "is not an object like {\"t\": 0.5, \"touch\": \"down\", \"x\": 1, \"y\": 2}", false;
  static const char* kKnown[] = {"t", "touch", "x", "y", "finger", "drag", "duration", "press"};
  // Unknown keys are refused so that a misspelled "duration" is reported and doesn't quietly leave
  // the default in force.
  for (auto& [key, value] : e.items())
    if (std::find(std::begin(kKnown), std::end(kKnown), key) == std::end(kKnown))
      return why = "has an unknown key \"" + key + "\"", false;
  double t = 0;
  if (!e.contains("t") || !Number(e["t"], t) || t < 0 || t > kMaxGameSeconds)
    return why = "needs \"t\": a time from 0 to " + std::to_string(static_cast<long>(kMaxGameSeconds)) +
                 " seconds (a day)",
           false;
  // With exactly one kind present, an entry that is neither a press nor a touch must be a drag, so
  // e["drag"] can be read further down without another test.
  const int kinds = int(e.contains("touch")) + int(e.contains("drag")) + int(e.contains("press"));
  if (kinds != 1) return why = "needs exactly one of \"touch\", \"drag\" or \"press\"", false;

  int finger = 0;
  if (e.contains("finger")) {
    // 1.0 is refused because JSON fractions are stored as floats. An unsigned value beyond the
    // range of int64_t turns negative in the conversion and fails the lower bound.
    if (!e["finger"].is_number_integer() || e["finger"].get<int64_t>() < 0 ||
        e["finger"].get<int64_t>() > kMaxFinger)
      return why = "has a \"finger\" that is not a whole number from 0 to " + std::to_string(kMaxFinger),
             false;
    finger = e["finger"].get<int>();
  }
  ScriptEvent base;
  base.time = t;
  base.finger = finger;
  base.entry = index;

  if (e.contains("press")) {
    if (!e["press"].is_string() || e["press"].get<std::string>().empty())
      return why = "needs \"press\": the path of an object, e.g. \"Canvas/HomeButton\"", false;
    for (const char* k : {"x", "y", "finger", "duration"})
      if (e.contains(k)) return why = std::string("has \"") + k + "\", which a press does not take", false;
    base.kind = ScriptEvent::Kind::Press;
    base.press = e["press"].get<std::string>();
    out.push_back(base);
    return true;
  }

  if (e.contains("touch")) {
    static const std::pair<const char*, zr::PointerEventKind> kKinds[] = {
        {"down", zr::PointerEventKind::Down},
        {"move", zr::PointerEventKind::Move},
        {"up", zr::PointerEventKind::Up},
        {"cancel", zr::PointerEventKind::Cancel}};
    const json& k = e["touch"];
    auto found = std::find_if(std::begin(kKinds), std::end(kKinds),
                              [&](auto& p) { return k.is_string() && k.get<std::string>() == p.first; });
    if (found == std::end(kKinds)) return why = "has a \"touch\" that is not down, move, up or cancel", false;
    double x = 0, y = 0;
    if (!e.contains("x") || !e.contains("y") || !Pixel(e["x"], x) || !Pixel(e["y"], y))
      return why = "needs numbers \"x\" and \"y\" (pixels from the top left, within a million)", false;
    if (e.contains("duration")) return why = "has \"duration\", which only a drag takes", false;
    base.touch = found->second;
    base.x = static_cast<float>(x);
    base.y = static_cast<float>(y);
    out.push_back(base);
    return true;
  }

  // A drag.
  const json& d = e["drag"];
  std::vector<Point> points;
  if (d.is_array())
    for (const json& p : d) {
      double x = 0, y = 0;
      if (!p.is_array() || p.size() != 2 || !Pixel(p[0], x) || !Pixel(p[1], y)) {
        // One bad point empties the list, so the size test below covers a value that is no list, a
        // bad point and too few points.
        points.clear();
        break;
      }
      points.push_back({x, y});
    }
  if (points.size() < 2)
    return why = "needs \"drag\": a list of two or more [x, y] points (pixels within a million)", false;
  if (e.contains("x") || e.contains("y"))
    return why = "has \"x\"/\"y\", which a drag takes from its points", false;
  double duration = 0.5;
  if (e.contains("duration") && (!Number(e["duration"], duration) || duration <= 0 || duration > 60))
    return why = "has a \"duration\" that is not a number of seconds above 0 (at most 60)", false;

  std::vector<double> along(points.size(), 0.0);  // arc length up to each point
  for (size_t i = 1; i < points.size(); ++i)
    along[i] = along[i - 1] + std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
  // Finds the point at arc length `s`, so the finger keeps a constant speed however the points are
  // spaced. With points (0,0), (30,40), (30,140), `along` is 0, 50, 150; s = 100 lies half way
  // through the second segment and gives (30, 90).
  auto at = [&](double s) {
    if (along.back() <= 0) return points.back();
    size_t i = 1;
    while (i + 1 < points.size() && along[i] < s) ++i;
    const double span = along[i] - along[i - 1];
    // Two equal neighbouring points make a segment of no length; 1.0 avoids dividing by zero.
    const double u = span > 0 ? std::clamp((s - along[i - 1]) / span, 0.0, 1.0) : 1.0;
    return Point{points[i - 1].x + (points[i].x - points[i - 1].x) * u,
                 points[i - 1].y + (points[i].y - points[i - 1].y) * u};
  };
  auto push = [&](double time, zr::PointerEventKind kind, Point p) {
    ScriptEvent ev = base;
    ev.time = time;
    ev.touch = kind;
    ev.x = static_cast<float>(p.x);
    ev.y = static_cast<float>(p.y);
    out.push_back(ev);
  };
  // One move per 1/60 s frame: 0.6 s gives 36 moves, while 0.005 s rounds to 0 and is lifted to 1,
  // which keeps the division by `steps` valid.
  const int steps = std::clamp(static_cast<int>(std::lround(duration / kFrame)), 1, kMaxDragSteps);
  // Tested before the first push, with 2 for the down and the up; `out` already holds the events
  // of earlier entries.
  if (out.size() + static_cast<size_t>(steps) + 2 > kMaxScriptEvents) return why = TooMany(), false;
  push(t, zr::PointerEventKind::Down, points.front());
  for (int k = 1; k <= steps; ++k) {
    const double u = static_cast<double>(k) / steps;
    // The last move takes the end point itself, so rounding in the arc length can't leave the drag
    // short of it.
    push(t + duration * u, zr::PointerEventKind::Move, k == steps ? points.back() : at(along.back() * u));
  }
  push(t + duration + kFrame, zr::PointerEventKind::Up, points.back());
  return true;
}

}  // namespace

std::optional<InputScript> ParseInputScript(std::string_view text, const std::string& file,
                                            std::string* error) {
  auto fail = [&](const std::string& message) -> std::optional<InputScript> {
    if (error) *error = "script '" + file + "': " + message;
    return std::nullopt;
  };
  json doc;
  bool tooDeep = false;
  try {
    // Values past the depth limit are dropped as they are read, so the
    // document never holds the deep part.
    doc = json::parse(text.begin(), text.end(), [&](int depth, json::parse_event_t, json&) {
      if (depth > kMaxDepth) tooDeep = true;
      return !tooDeep;
    });
  } catch (const json::parse_error& e) {
    return fail(std::string("not valid JSON (") + e.what() + ")");
  }
  // Tested before the list check, because dropped values leave `doc` incomplete and the depth is
  // the real reason to report.
  if (tooDeep) return fail("nested too deeply (events hold at most lists of [x, y] points)");
  if (!doc.is_array())
    return fail("must be a JSON list of events, e.g. [{\"t\": 0.5, \"press\": \"Canvas/Button\"}]");
  InputScript script;
  script.file = file;
  for (size_t i = 0; i < doc.size(); ++i) {
    std::string why;
    if (!ReadEntry(doc[i], static_cast<int>(i), script.events, why))
      return fail("entry " + std::to_string(i) + " " + why + ": " + Shown(doc[i]));
    // ReadEntry tests the cap itself only for drags; this covers touches and presses, which add
    // one event each.
    if (script.events.size() > kMaxScriptEvents) return fail("entry " + std::to_string(i) + " " + TooMany());
  }
  // A drag's events can run past the start of later entries, and Deliver relies on time order. The
  // stable sort keeps file order for equal times, so a down and an up written at the same "t"
  // aren't swapped.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
  return script;
}

std::optional<InputScript> LoadInputScript(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& message) -> std::optional<InputScript> {
    if (error) *error = message;
    return std::nullopt;
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("can't read the script '" + path + "'");
  // Read in pieces up to the cap: a device or pipe may never end, and a
  // folder opens but fails on the first read.
  std::string text;
  char buffer[64 * 1024];
  // A short last read sets failbit, yet gcount still counts its bytes, so the tail is appended;
  // the next read yields 0 and ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes)
      return fail("script '" + path + "' is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB");
  }
  // Reaching the end of the file also fails the stream, so only badbit tells a read error apart.
  if (in.bad()) return fail("can't read the script '" + path + "'");
  return ParseInputScript(text, path, error);
}

// Flips y in native pixels, then scales. With a 540x960 native screen rendered at 1080x1920, (270,
// 700) becomes (540, 520), y being (960 - 700) * 2.
zr::Vector2 ScreenToRenderingPixels(float x, float y) {
  const float sx = static_cast<float>(zr::Screen::width()) / static_cast<float>(zr::Screen::nativeWidth());
  const float sy = static_cast<float>(zr::Screen::height()) / static_cast<float>(zr::Screen::nativeHeight());
  return {x * sx, (static_cast<float>(zr::Screen::nativeHeight()) - y) * sy};
}

ScriptPlayer::ScriptPlayer(InputScript script, PressHandler press)
    : _script(std::move(script)), _press(std::move(press)) {}

// Delivers the events that have come due since the last call, several at once if need be. It stops
// at the first failed press; the cursor has already moved past it, so a further call would go on
// with the next event.
bool ScriptPlayer::Deliver(double gameTime, std::string* error) {
  // The 1e-6 s of slack absorbs rounding in the game time: at 0.4999995 an event at 0.5 is still
  // delivered.
  while (_next < _script.events.size() && _script.events[_next].time <= gameTime + 1e-6) {
    const ScriptEvent& e = _script.events[_next++];
    if (e.kind == ScriptEvent::Kind::Touch) {
      const zr::Vector2 p = ScreenToRenderingPixels(e.x, e.y);
      zr::Input::QueueTouch(e.finger, e.touch, p);
      zr::Trace::Event("touch", {{"phase", KindName(e.touch)}, {"finger", e.finger}, {"x", p.x}, {"y", p.y}});
      continue;
    }
    std::string why;
    // With no handler set `why` stays empty, which the message below turns into "no press
    // handler". The trace line is written for failed presses too.
    const bool ok = _press && _press(e.press, &why);
    zr::Trace::Event("press", {{"path", e.press}, {"ok", ok}});
    if (!ok) {
      if (error)
        *error = "script '" + _script.file + "': entry " + std::to_string(e.entry) +
                 " at t=" + Seconds(e.time) + ": can't press '" + e.press +
                 "': " + (why.empty() ? "no press handler" : why);
      return false;
    }
  }
  return true;
}

}  // namespace ziprail
