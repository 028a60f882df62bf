#pragma once
// --script FILE: timed touches and button presses, so a session can be
// replayed. The file is a JSON list; times are game seconds, positions are
// pixels of the native screen with the origin at the TOP left, as people
// write them (the player converts them to the engine's y-up rendering pixels):
//
//   [{"t": 0.5, "touch": "down", "x": 270, "y": 700, "finger": 0},
//    {"t": 0.6, "touch": "move", "x": 280, "y": 650},
//    {"t": 0.9, "touch": "up",   "x": 280, "y": 650},
//    {"t": 1.0, "drag": [[270, 700], [300, 500], [400, 450]], "duration": 0.6},
//    {"t": 2.0, "press": "Canvas/HomeButton"}]
//
// "touch" is down, move, up or cancel; "finger" defaults to 0. A drag is a
// down at its first point, moves every 1/60 s at even speed along the points
// until t + duration, and an up at the last point one frame after that (so
// the last point is seen as a move first). "press" names an active object by
// its path of names from a root object and clicks its Button.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace ziprail {

struct ScriptEvent {
  enum class Kind { Touch, Press };
  double time = 0;
  Kind kind = Kind::Touch;
  zr::PointerEventKind touch = zr::PointerEventKind::Down;
  float x = 0, y = 0;  // native pixels, origin top left
  int finger = 0;
  std::string press;  // object path
  int entry = 0;      // index of the entry in the file, for messages
};

struct InputScript {
  std::string file;
  std::vector<ScriptEvent> events;  // by time; events of one time keep the file's order
  double endTime() const { return events.empty() ? 0.0 : events.back().time; }
};

// Scripts past this size are refused unread: hours of drags fit well inside it.
inline constexpr size_t kMaxScriptBytes = 4u << 20;
// ...and past this many events once drags are expanded (an hour of moves at 60 a second is 216000).
inline constexpr size_t kMaxScriptEvents = 250000;

// Nullopt with a message naming the file and the bad entry.
std::optional<InputScript> ParseInputScript(std::string_view json, const std::string& file,
                                            std::string* error);
std::optional<InputScript> LoadInputScript(const std::string& path, std::string* error);

// Hands a script's events to the engine as their time comes.
class ScriptPlayer {
 public:
  // Clicks the button of the object at `path`; false with a message when it can't.
  using PressHandler = std::function<bool(const std::string& path, std::string* error)>;

  ScriptPlayer(InputScript script, PressHandler press);

  // Delivers, in order, every event due by `gameTime`: touches are queued
  // on zr::Input in rendering pixels (y up) and traced as "touch"; presses
  // are traced as "press". False with a message when a press fails.
  bool Deliver(double gameTime, std::string* error);
  bool finished() const { return _next >= _script.events.size(); }
  double endTime() const { return _script.endTime(); }

 private:
  InputScript _script;
  PressHandler _press;
  size_t _next = 0;
};

// Native top-left pixels -> rendering pixels with y up, at the screen's current size and render scale.
zr::Vector2 ScreenToRenderingPixels(float x, float y);

}  // namespace ziprail
