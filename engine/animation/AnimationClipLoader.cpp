#include "engine/animation/AnimationClipLoader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "engine/animation/CurveSampling.h"
#include "engine/animation/detail/JsonFields.h"
#include "engine/core/Resources.h"
#include "engine/log/Log.h"
#include "engine/state/StateContext.h"

namespace zr {
namespace {

using animation_detail::Child;
using animation_detail::Json;
using animation_detail::JsonErrors;

enum class FileChannel { Position, Rotation, Euler, Scale, Property };

const char* ChannelName(FileChannel c) {
  switch (c) {
    case FileChannel::Position:
      return "Position";
    case FileChannel::Rotation:
      return "Rotation";
    case FileChannel::Euler:
      return "Euler";
    case FileChannel::Scale:
      return "Scale";
    case FileChannel::Property:
      return "property";
  }
  return "?";
}

// What one key holds after its time, for messages.
std::string KeyShape(FileChannel c, bool cubic) {
  const char* v = c == FileChannel::Rotation   ? "x, y, z, w"
                  : c == FileChannel::Property ? "value"
                  : c == FileChannel::Euler    ? "x, y, z degrees"
                                               : "x, y, z";
  if (!cubic) return std::string("[time, ") + v + "]";
  return std::string("[time, in-tangent (") + v + "), value (" + v + "), out-tangent (" + v + ")]";
}

int FileWidth(FileChannel c) {
  switch (c) {
    case FileChannel::Rotation:
      return 4;
    case FileChannel::Property:
      return 1;
    default:
      return 3;
  }
}

bool ParseInterpolation(const Json& curve, const std::string& pointer, CurveInterpolation& out,
                        JsonErrors& e) {
  std::string name = "Linear";
  if (!animation_detail::ReadString(curve, "interpolation", pointer, name, e)) return false;
  if (name == "Step")
    out = CurveInterpolation::Step;
  else if (name == "Linear")
    out = CurveInterpolation::Linear;
  else if (name == "CubicSpline")
    out = CurveInterpolation::CubicSpline;
  else
    return e.Fail(Child(pointer, "interpolation"),
                  "unknown interpolation \"" + name + "\" (Step, Linear or CubicSpline)");
  return true;
}

bool ParseChannel(const Json& curve, const std::string& pointer, FileChannel& out, JsonErrors& e) {
  const bool hasChannel = curve.contains("channel");
  const bool hasProperty = curve.contains("component") || curve.contains("property");
  if (hasChannel == hasProperty)
    return e.Fail(pointer, "a curve has either \"channel\" or \"component\" and \"property\"");
  if (hasProperty) {
    if (!curve.contains("component") || !curve.contains("property"))
      return e.Fail(pointer, "a property curve names both \"component\" and \"property\"");
    out = FileChannel::Property;
    return true;
  }
  std::string name;
  if (!animation_detail::ReadString(curve, "channel", pointer, name, e)) return false;
  if (name == "Position")
    out = FileChannel::Position;
  else if (name == "Rotation")
    out = FileChannel::Rotation;
  else if (name == "Euler")
    out = FileChannel::Euler;
  else if (name == "Scale")
    out = FileChannel::Scale;
  else
    return e.Fail(Child(pointer, "channel"),
                  "unknown channel \"" + name + "\" (Position, Rotation, Euler or Scale)");
  return true;
}

// Reads "keys" into `keys` (times and values as the clip stores them).
bool ParseKeys(const Json& curve, const std::string& pointer, FileChannel channel, CurveKeys& keys,
               JsonErrors& e) {
  const std::string keysPointer = Child(pointer, "keys");
  auto it = curve.find("keys");
  if (it == curve.end()) return e.Fail(pointer, "a curve needs \"keys\"");
  if (!it->is_array() || it->empty()) return e.Fail(keysPointer, "wants a list of one key or more");
  const bool cubic = keys.interpolation == CurveInterpolation::CubicSpline;
  if (cubic && channel == FileChannel::Euler)
    return e.Fail(Child(pointer, "interpolation"),
                  "Euler keys take Step or Linear; use Rotation for CubicSpline");

  const int fileWidth = FileWidth(channel);
  const size_t numbers = 1 + static_cast<size_t>(fileWidth) * (cubic ? 3 : 1);
  keys.width = channel == FileChannel::Euler ? 4 : fileWidth;
  keys.times.reserve(it->size());
  keys.values.reserve(it->size() * static_cast<size_t>(KeyStride(keys)));

  for (size_t k = 0; k < it->size(); ++k) {
    const Json& key = (*it)[k];
    const std::string keyPointer = Child(keysPointer, k);
    if (!key.is_array() || key.size() != numbers)
      return e.Fail(keyPointer, std::string("a ") + ChannelName(channel) + " key is " +
                                    KeyShape(channel, cubic) + ", " + std::to_string(numbers) + " numbers" +
                                    (key.is_array() ? ", not " + std::to_string(key.size()) : ""));
    float v[13];
    for (size_t i = 0; i < numbers; ++i)
      if (!animation_detail::ToFloat(key[i], Child(keyPointer, i), v[i], e)) return false;
    const float time = v[0];
    if (time < 0) return e.Fail(Child(keyPointer, 0), "key times start at 0");
    if (!keys.times.empty() && !(time > keys.times.back()))
      return e.Fail(Child(keyPointer, 0), "key times must rise: " + std::to_string(time) + " is not after " +
                                              std::to_string(keys.times.back()));
    keys.times.push_back(time);

    if (channel == FileChannel::Euler) {
      Quaternion q = Quaternion::Euler(v[1], v[2], v[3]);
      keys.values.insert(keys.values.end(), {q.x, q.y, q.z, q.w});
      continue;
    }
    const int groups = cubic ? 3 : 1;
    for (int g = 0; g < groups; ++g) {
      float* group = v + 1 + g * fileWidth;
      const bool isValue = !cubic || g == 1;
      if (channel == FileChannel::Rotation && isValue) {
        const float len =
            std::sqrt(group[0] * group[0] + group[1] * group[1] + group[2] * group[2] + group[3] * group[3]);
        if (len < 1e-6f) return e.Fail(keyPointer, "a rotation key needs a non-zero quaternion");
        for (int c = 0; c < 4; ++c) group[c] /= len;
      }
      keys.values.insert(keys.values.end(), group, group + fileWidth);
    }
  }
  return true;
}

bool ParseEvents(const Json& root, AnimationClip& clip, JsonErrors& e) {
  auto it = root.find("events");
  if (it == root.end()) return true;
  if (!it->is_array()) return e.Fail("/events", "wants a list of events");
  for (size_t i = 0; i < it->size(); ++i) {
    const Json& j = (*it)[i];
    const std::string p = Child("/events", i);
    if (!animation_detail::RequireObject(j, p, e)) return false;
    if (!animation_detail::CheckKeys(j, {"time", "function", "string", "float", "int"}, p, e)) return false;
    AnimationEvent ev;
    if (!j.contains("time")) return e.Fail(p, "an event needs a \"time\"");
    if (!animation_detail::ReadFloat(j, "time", p, ev.time, e)) return false;
    if (!animation_detail::ReadString(j, "function", p, ev.function, e)) return false;
    if (ev.function.empty()) return e.Fail(p, "an event needs a \"function\" name");
    if (!animation_detail::ReadString(j, "string", p, ev.stringParameter, e)) return false;
    if (!animation_detail::ReadFloat(j, "float", p, ev.floatParameter, e)) return false;
    if (!animation_detail::ReadInt(j, "int", p, ev.intParameter, e)) return false;
    if (ev.time < 0) return e.Fail(Child(p, "time"), "event times start at 0");
    clip.events.push_back(std::move(ev));
  }
  return true;
}

ClipPtr Parse(std::string_view text, const std::string& defaultName, JsonErrors& e) {
  Json root;
  std::string why;
  if (!ParseJsonText(text, root, why)) {
    e.Fail("", "invalid JSON: " + why);
    return nullptr;
  }
  if (!animation_detail::RequireObject(root, "", e)) return nullptr;
  if (!animation_detail::CheckKeys(root, {"name", "length", "loop", "curves", "events"}, "", e))
    return nullptr;

  auto clip = std::make_shared<AnimationClip>();
  clip->name = defaultName;
  float length = -1;
  if (!animation_detail::ReadString(root, "name", "", clip->name, e) ||
      !animation_detail::ReadFloat(root, "length", "", length, e) ||
      !animation_detail::ReadBool(root, "loop", "", clip->loop, e))
    return nullptr;
  if (root.contains("length") && length < 0) {
    e.Fail("/length", "the length is negative");
    return nullptr;
  }

  float lastTime = 0;
  if (auto it = root.find("curves"); it != root.end()) {
    if (!it->is_array()) {
      e.Fail("/curves", "wants a list of curves");
      return nullptr;
    }
    std::set<std::tuple<std::string, std::string, std::string>> seen;
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& j = (*it)[i];
      const std::string p = Child("/curves", i);
      if (!animation_detail::RequireObject(j, p, e) ||
          !animation_detail::CheckKeys(
              j, {"path", "channel", "component", "property", "interpolation", "keys"}, p, e))
        return nullptr;
      FileChannel channel = FileChannel::Position;
      CurveKeys keys;
      std::string path, component, property;
      if (!ParseChannel(j, p, channel, e) || !ParseInterpolation(j, p, keys.interpolation, e) ||
          !animation_detail::ReadString(j, "path", p, path, e) ||
          !animation_detail::ReadString(j, "component", p, component, e) ||
          !animation_detail::ReadString(j, "property", p, property, e))
        return nullptr;
      if (channel == FileChannel::Property && (component.empty() || property.empty())) {
        e.Fail(p, "a property curve names a component and a property");
        return nullptr;
      }
      if (!ParseKeys(j, p, channel, keys, e)) return nullptr;
      lastTime = std::max(lastTime, keys.times.back());

      const std::string target = channel == FileChannel::Property   ? component
                                 : channel == FileChannel::Position ? "Position"
                                 : channel == FileChannel::Scale    ? "Scale"
                                                                    : "Rotation";
      if (!seen.insert({path, target, property}).second) {
        e.Fail(p, "a second curve for the same target (\"" + path + "\" " + target +
                      (property.empty() ? "" : " " + property) + ")");
        return nullptr;
      }
      if (channel == FileChannel::Property) {
        clip->properties.push_back(
            {std::move(path), std::move(component), std::move(property), std::move(keys)});
      } else {
        TransformChannel tc = channel == FileChannel::Position ? TransformChannel::Position
                              : channel == FileChannel::Scale  ? TransformChannel::Scale
                                                               : TransformChannel::Rotation;
        clip->transforms.push_back({std::move(path), tc, std::move(keys)});
      }
    }
  }
  if (!ParseEvents(root, *clip, e)) return nullptr;
  for (auto& ev : clip->events) lastTime = std::max(lastTime, ev.time);

  if (length < 0) {
    length = lastTime;
  } else if (length < lastTime) {
    e.Fail("/length", "the length " + std::to_string(length) + " is shorter than the last key or event (" +
                          std::to_string(lastTime) + ")");
    return nullptr;
  }
  clip->length = length;
  std::stable_sort(clip->events.begin(), clip->events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  return clip;
}

std::string BaseName(std::string_view path) {
  auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

struct CachedClip {
  ClipPtr clip;
  TemplateError error;
};

// Clip files read in this run, by resources folder and path.
struct ClipFileCache {
  std::map<std::string, CachedClip, std::less<>> clips;
};
std::map<std::string, CachedClip, std::less<>>& Cache() {
  return StateContext::Current().Get<ClipFileCache>().clips;
}

std::string CheckKeys(const CurveKeys& keys, int wantWidth) {
  if (keys.width != wantWidth)
    return "width " + std::to_string(keys.width) + " where " + std::to_string(wantWidth) + " belongs";
  if (keys.times.empty()) return "no keys";
  if (!CurveShapeIsValid(keys))
    return std::to_string(keys.values.size()) + " values for " + std::to_string(keys.times.size()) +
           " keys of " + std::to_string(KeyStride(keys)) + " floats";
  for (size_t i = 0; i < keys.times.size(); ++i) {
    if (!std::isfinite(keys.times[i]) || keys.times[i] < 0)
      return "key " + std::to_string(i) + ": a bad time";
    if (i > 0 && !(keys.times[i] > keys.times[i - 1]))
      return "key " + std::to_string(i) + ": times must rise";
  }
  for (float v : keys.values)
    if (!std::isfinite(v)) return "a value that is not a finite number";
  return {};
}

}  // namespace

ClipPtr ParseAnimationClip(std::string_view jsonText, const std::string& file, const std::string& defaultName,
                           TemplateError* error) {
  JsonErrors e(file);
  ClipPtr clip = Parse(jsonText, defaultName, e);
  if (!clip && error) *error = e.error();
  return clip;
}

std::string ValidateAnimationClip(const AnimationClip& clip) {
  if (!std::isfinite(clip.length) || clip.length < 0) return "a bad length";
  static const char* kChannels[] = {"Position", "Rotation", "Scale"};
  for (size_t i = 0; i < clip.transforms.size(); ++i) {
    const TransformCurve& c = clip.transforms[i];
    const int want = c.channel == TransformChannel::Rotation ? 4 : 3;
    if (std::string why = CheckKeys(c.keys, want); !why.empty())
      return "curve \"" + c.path + "\" " + kChannels[static_cast<int>(c.channel)] + ": " + why;
    if (c.keys.times.back() > clip.length + 1e-4f)
      return "curve \"" + c.path + "\" runs past the clip's length";
  }
  for (const PropertyCurve& c : clip.properties) {
    if (std::string why = CheckKeys(c.keys, 1); !why.empty())
      return "curve \"" + c.path + "\" " + c.component + "." + c.property + ": " + why;
    if (c.keys.times.back() > clip.length + 1e-4f)
      return "curve \"" + c.path + "\" " + c.component + "." + c.property + " runs past the clip's length";
  }
  for (size_t i = 0; i < clip.events.size(); ++i) {
    const AnimationEvent& ev = clip.events[i];
    if (!std::isfinite(ev.time) || ev.time < 0 || ev.time > clip.length + 1e-4f)
      return "event \"" + ev.function + "\" lies outside the clip";
    if (ev.function.empty()) return "an event without a function name";
    if (i > 0 && ev.time < clip.events[i - 1].time) return "events out of time order";
  }
  return {};
}

ClipPtr LoadAnimationClip(std::string_view path, TemplateError* error) {
  const std::string key = Resources::Root() + "\n" + std::string(path);
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) {
    if (error && !it->second.clip) *error = it->second.error;
    return it->second.clip;
  }
  CachedClip entry;
  const std::string display = Resources::DisplayName(path);
  if (!Resources::IsSafePath(path)) {
    entry.error = TemplateError{std::string(path), "", "not a safe resource path", ""};
  } else if (auto text = Resources::LoadText(path)) {
    JsonErrors e(display);
    entry.clip = Parse(*text, BaseName(path), e);
    if (!entry.clip) entry.error = e.error();
  } else {
    entry.error = TemplateError{display, "", "no such animation clip", ""};
  }
  if (!entry.clip) Log::Error("Animation clip refused: " + entry.error.ToString());
  if (error && !entry.clip) *error = entry.error;
  ClipPtr out = entry.clip;
  cache.emplace(key, std::move(entry));
  return out;
}

void ClearAnimationClipCache() { Cache().clear(); }

}  // namespace zr
