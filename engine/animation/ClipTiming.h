#pragma once
// Playback time of a clip and the events it passes. Players keep an
// unwrapped time (seconds since the start, times the speed); the wrap turns
// it into the clip's local time, and an event is passed each time the local
// time crosses the event's time.
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace zr {

enum class ClipWrap {
  Once,      // plays to the end and holds it
  Loop,      // starts over at the end
  PingPong,  // forwards, then backwards, and so on
};

// The clip-local time (0..length) of an unwrapped playback time. A clip of
// length 0 always samples at 0.
float WrapClipTime(double time, float length, ClipWrap wrap);

// At most this many events are passed in one step (a huge step over a tiny
// looping clip would otherwise fire without end).
inline constexpr int kMaxEventsPerStep = 1024;

// Appends the events passed while playback moves from `from` to `to`, in the
// order they are passed (backwards playback passes them in reverse). The
// interval is (from, to]; with includeFrom also the event exactly at `from`
// (the first step after a start). A looping clip passes each event once per
// loop, however many loops one step covers.
void CollectPassedEvents(const AnimationClip& clip, double from, double to, ClipWrap wrap, bool includeFrom,
                         std::vector<const AnimationEvent*>& out);

}  // namespace zr
