#include "engine/animation/ClipTiming.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace zr {
namespace {

// Clips shorter than this play as a single pose: no loops to count.
constexpr double kMinLoopLength = 1e-6;

struct Pass {
  double at;
  double loop;  // which repetition: at a wrap the end of one loop comes before the start of the next
  const AnimationEvent* event;
};

// The occurrences base + k * period inside the interval, for every k >= 0
// (period 0: just base). Playback before the clip's start passes nothing.
void AddPasses(const AnimationEvent& event, double base, double period, double lo, double hi, bool loClosed,
               bool hiClosed, std::vector<Pass>& passes) {
  auto inside = [&](double t) { return (loClosed ? t >= lo : t > lo) && (hiClosed ? t <= hi : t < hi); };
  if (period <= 0) {
    if (inside(base)) passes.push_back({base, 0, &event});
    return;
  }
  double k = std::max(0.0, std::floor((lo - base) / period));
  for (int guard = 0; guard <= kMaxEventsPerStep + 2; ++guard, k += 1) {
    const double t = base + k * period;
    if (t > hi) break;
    if (inside(t)) {
      passes.push_back({t, k, &event});
      if (passes.size() > static_cast<size_t>(kMaxEventsPerStep) * 4) return;
    }
  }
}

}  // namespace

float WrapClipTime(double time, float length, ClipWrap wrap) {
  if (!(length > kMinLoopLength)) return 0.f;
  const double L = length;
  switch (wrap) {
    case ClipWrap::Once:
      return static_cast<float>(std::clamp(time, 0.0, L));
    case ClipWrap::Loop: {
      double t = std::fmod(time, L);
      if (t < 0) t += L;
      return static_cast<float>(t);
    }
    case ClipWrap::PingPong: {
      double t = std::fmod(time, 2 * L);
      if (t < 0) t += 2 * L;
      return static_cast<float>(t <= L ? t : 2 * L - t);
    }
  }
  return 0.f;
}

void CollectPassedEvents(const AnimationClip& clip, double from, double to, ClipWrap wrap, bool includeFrom,
                         std::vector<const AnimationEvent*>& out) {
  if (clip.events.empty() || (from == to && !includeFrom)) return;
  const bool forward = to >= from;
  const double lo = forward ? from : to;
  const double hi = forward ? to : from;
  const bool loClosed = forward ? includeFrom : true;
  const bool hiClosed = forward ? true : includeFrom;
  const double L = clip.length;
  const bool loops = L > kMinLoopLength && wrap != ClipWrap::Once;

  std::vector<Pass> passes;
  for (const AnimationEvent& e : clip.events) {
    const double at = std::clamp(static_cast<double>(e.time), 0.0, std::max(0.0, L));
    if (!loops) {
      AddPasses(e, at, 0, lo, hi, loClosed, hiClosed, passes);
    } else if (wrap == ClipWrap::Loop) {
      AddPasses(e, at, L, lo, hi, loClosed, hiClosed, passes);
    } else {
      // Ping-pong crosses an event on the way out and on the way back; at
      // either end the two crossings are one.
      AddPasses(e, at, 2 * L, lo, hi, loClosed, hiClosed, passes);
      if (at > 0 && at < L) AddPasses(e, 2 * L - at, 2 * L, lo, hi, loClosed, hiClosed, passes);
    }
  }
  // Events sharing one time keep the clip's order.
  std::stable_sort(passes.begin(), passes.end(), [forward](const Pass& a, const Pass& b) {
    if (a.at != b.at) return forward ? a.at < b.at : a.at > b.at;
    return forward ? a.loop < b.loop : a.loop > b.loop;
  });
  const size_t count = std::min(passes.size(), static_cast<size_t>(kMaxEventsPerStep));
  for (size_t i = 0; i < count; ++i) out.push_back(passes[i].event);
}

}  // namespace zr
