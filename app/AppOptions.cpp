/*
 * Turns the argument list into an AppOptions and holds the help text. The parser walks the
 * arguments once from left to right, a flag that needs a value taking it from the next argument,
 * and the first mistake ends the walk with a message in `error`. Numbers go through one strict
 * parser before their ranges are checked. Flags that stand for settings are collected as key and
 * value pairs, in command-line order, and not applied here.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <cmath>

#include "app/GameTimeLimit.h"

namespace ziprail {
namespace {

// Succeeds only when the whole text is one number: "12" passes, "12px" fails because `ptr` stops
// at the "p", and an empty text fails too. A value too large for T comes back as an error and
// doesn't wrap.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end;
}

// Plain decimal only (no spaces, hex, "inf" or out-of-range values), at
// most a day: a limit the user did not mean could run a headless game forever.
bool ParseSeconds(const std::string& text, double& out) {
  // from_chars reads "inf" and "nan" as valid doubles, so isfinite is what refuses them. Both
  // bounds are inclusive: 0 and 86400 pass, 86400.5 doesn't.
  return ParseNumber(text, out) && std::isfinite(out) && out >= 0 && out <= kMaxGameSeconds;
}

}  // namespace

// The default size and the limits 86400 and 5184000 are typed into this text, not taken from
// AppOptions and GameTimeLimit.h, so a change there has to be repeated here.
std::string UsageText() {
  return R"(usage: ziprail [options]
  --headless            no window and no rendering (fastest simulation)
  --offscreen           render with no display
  --size WxH            window or frame size in pixels (default 540x960)
  --scene NAME          start on this scene instead of the launcher (Demo: the engine demo)
  --development         development-build behaviour (log on, debug tools)
  --data-dir DIR        keep saved data in DIR instead of the XDG folders
  --server URL          base URL of the data server
  --seed N              seed of the shared random source
  --frames N            stop after N frames
  --seconds S           stop after S seconds of game time
  --trace               print JSON trace lines on standard output
  --script FILE         play timed touches and button presses from a JSON file
  --screenshot T:PATH   with --offscreen: save the first frame at game time >= T
                        seconds as a PNG (repeatable)
  --settings FILE       read app settings from a JSON file
  --set KEY=VALUE       override one app setting
  --url-params TEXT     launch URL parameters, e.g. "optout=1"
  --version             print the version and exit
  --help                print this text and exit

The window runs in real time, the mouse acting as the finger; --offscreen,
--headless, --frames, --seconds and --script run fixed 1/60 s frames. With
--script or --screenshot and no --frames/--seconds the run ends half a second
after the last event or shot; with no window and nothing of these, after 300
frames. Every time given (--seconds, a script's "t", a screenshot's T) is at
most 86400 seconds, a day of game time, and --frames at most 5184000.

Script: a JSON list of events; "t" is game seconds; x, y are pixels of the
native screen (--size) from the TOP left, converted to the game's y-up pixels:
  [{"t": 0.5, "touch": "down", "x": 270, "y": 700, "finger": 0},
   {"t": 0.6, "touch": "move", "x": 280, "y": 650},
   {"t": 0.9, "touch": "up", "x": 280, "y": 650},
   {"t": 1.0, "drag": [[270, 700], [300, 500]], "duration": 0.6},
   {"t": 2.0, "press": "Canvas/HomeButton"}]
touch: down, move, up or cancel ("finger" defaults to 0). drag: a down at the
first point, moves every frame along the points until t + duration, an up one
frame later. press: clicks the Button of the active object at that path.
--trace shows them as "touch", "press" and "screenshot" lines.

Exit status: 0 done, 1 a run-time failure (backend, press, screenshot),
2 a bad command line or unreadable file.
)";
}

// A repeated single-value flag keeps its last value, while --set, --server and --screenshot add to
// their lists. --help and --version only set a flag, so a mistake later on the line still sets
// `error`.
AppOptions ParseCommandLine(const std::vector<std::string>& args) {
  AppOptions o;
  // Returns a copy of the options read so far, so the caller must look at `error` before using the
  // other fields.
  auto fail = [&](std::string message) {
    if (o.error.empty()) o.error = std::move(message);
    return o;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An empty value (an unset shell variable) is refused too: "--data-dir ''"
    // would otherwise quietly fall back to the player's real saved data.
    auto value = [&](std::string& out) {
      // A word starting with "--" counts as the next flag: "--scene --trace" fails instead of
      // naming a scene "--trace". A single dash passes, so "--seconds -1" gets as far as the range
      // check.
      if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.backend = Backend::Headless;
    } else if (a == "--offscreen") {
      o.backend = Backend::Offscreen;
    } else if (a == "--development") {
      o.development = true;
    } else if (a == "--trace") {
      o.trace = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--size") {
      if (!value(v)) return fail("--size needs WIDTHxHEIGHT, e.g. --size 540x960");
      auto x = v.find('x');
      int w = 0, h = 0;
      // The npos test comes first, since npos + 1 would wrap to 0 and read the whole text as the
      // height. With "540x960x2" the part after the first "x" is "960x2", which ParseNumber
      // refuses.
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
          w < 16 || h < 16 || w > 8192 || h > 8192)
        return fail("--size: '" + v + "' is not WIDTHxHEIGHT between 16 and 8192, e.g. 540x960");
      o.width = w;
      o.height = h;
    } else if (a == "--scene") {
      if (!value(o.scene)) return fail("--scene needs a scene name");
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return fail("--data-dir needs a folder");
    } else if (a == "--server") {
      if (!value(v)) return fail("--server needs a URL");
      if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0)
        return fail("--server: '" + v + "' is not an http:// or https:// URL");
      o.settings.emplace_back("data_server_url", v);
    } else if (a == "--seed") {
      unsigned seed = 0;
      // With an unsigned target from_chars accepts no minus sign, so "-1" fails and doesn't wrap
      // to a large seed.
      if (!value(v) || !ParseNumber(v, seed)) return fail("--seed needs a whole number from 0 to 4294967295");
      o.seed = seed;
    } else if (a == "--frames") {
      long long n = 0;
      if (!value(v) || !ParseNumber(v, n) || n < 0 || n > kMaxFrames)
        return fail("--frames needs a whole number of frames, at most " + std::to_string(kMaxFrames) +
                    " (a day at 60 frames a second)");
      o.frames = n;
    } else if (a == "--seconds") {
      double s = 0;
      if (!value(v) || !ParseSeconds(v, s))
        return fail("--seconds needs a number of seconds from 0 to " +
                    std::to_string(static_cast<long>(kMaxGameSeconds)) + " (a day)");
      o.seconds = s;
    } else if (a == "--settings") {
      if (!value(o.settingsFile)) return fail("--settings needs a JSON file");
    } else if (a == "--set") {
      if (!value(v)) return fail("--set needs KEY=VALUE");
      // Splits at the first "=", so the value may hold more of them or be empty: "a=b=c" gives "a"
      // and "b=c".
      auto eq = v.find('=');
      if (eq == std::string::npos || eq == 0) return fail("--set: '" + v + "' is not KEY=VALUE");
      o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--script") {
      if (!value(o.scriptFile)) return fail("--script needs a JSON file");
    } else if (a == "--screenshot") {
      if (!value(v)) return fail("--screenshot needs TIME:PATH, e.g. 2.5:shot.png");
      ScreenshotRequest request;
      std::string why;
      if (!ParseScreenshotFlag(v, request, why)) return fail(why);
      o.screenshots.push_back(std::move(request));
    } else if (a == "--url-params") {
      if (!value(o.urlParams)) return fail("--url-params needs text such as \"optout=1\"");
    } else {
      return fail("unknown option '" + a + "' (see --help)");
    }
  }
  // Checked after the loop so that --offscreen may stand before or after --screenshot; a later
  // --headless that replaces it is caught too.
  if (!o.screenshots.empty() && o.backend != Backend::Offscreen)
    return fail("--screenshot needs --offscreen: only the off-screen backend reads frames back");
  return o;
}

}  // namespace ziprail
