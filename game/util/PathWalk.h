#pragma once
// The walk along an ordered list of points at a constant speed, shared by the
// path movers in 2D (zr::Vector2) and 3D (zr::Vector3). It holds where the
// walk is and advances it; the mover writes the positions (transform or body)
// and raises its own callbacks:
//
//   if (!_walk.Reset(CurrentPosition(), Speed)) DelegateOnReached();
//   ...
//   const auto step = _walk.Advance(deltaTime, Speed, _LoopMode, setPosition, onReverse);
//   if (!step) return;
//   // face step->position, then:
//   if (_walk.Land(*step, setPosition)) DelegateOnReached();
//
// Distance left over at a point is carried into the next segments in the same
// step. `LoopMode` is the mover's enum with members Loop and Reverse (anything
// else ends at the last point). Speed and loop mode are read through
// references, so a reverse handler that changes them is honoured at once.
#include <cmath>
#include <optional>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace MardleLib {

inline bool HasNaNPoint(const zr::Vector2& v) { return std::isnan(v.x) || std::isnan(v.y); }
inline bool HasNaNPoint(const zr::Vector3& v) {
  return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z);
}
inline bool IsFinitePoint(const zr::Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool IsFinitePoint(const zr::Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

template <class V>
struct PathWalk {
  // Where one step left the mover: the position to go to, and whether the path ended there.
  struct Step {
    V position;
    bool ended = false;
  };

  // Back to the start of the stored path, measured from `here`: skips the
  // points already there. False when nothing is left to travel to; then the
  // path is dropped and the walk stopped (the path is done before it began).
  bool Reset(const V& here, float speed) {
    ++pathVersion;
    index = 0;
    from = here;
    if (points) {
      const int count = static_cast<int>(points->size());
      while (index < count) {
        const float distance = V::Distance(from, (*points)[index]);
        // Not "<= 0": a point at an unmeasurable (NaN) distance is skipped too.
        if (distance > 0) {
          elapsed = 0;
          total = distance / speed;
          return true;
        }
        ++index;
      }
    }
    points.reset();
    playing = false;
    return false;
  }

  // Loop and Reverse: how far one full round of the path goes (0 when it goes nowhere).
  template <class LoopMode>
  float CycleLength(LoopMode mode) const {
    const auto& p = *points;
    float length = 0;
    for (size_t i = 1; i < p.size(); ++i) length += V::Distance(p[i - 1], p[i]);
    if (mode == LoopMode::Loop) return length + V::Distance(p.back(), p.front());
    return 2 * length;
  }

  // Moves the walk on by `deltaTime` seconds. `setPosition(V)` is called for
  // each point passed on the way; `onReverse(bool)` when Reverse mode turns
  // (false at the last point, true at point 0). Nothing (no move) when not
  // playing, on a bad time or index, or when a reverse handler gave a new path
  // or restarted (it has set everything up for that).
  template <class LoopMode, class SetPosition, class OnReverse>
  std::optional<Step> Advance(float deltaTime, const float& speed, const LoopMode& mode,
                              SetPosition&& setPosition, OnReverse&& onReverse) {
    if (!playing || !points) return std::nullopt;
    if (!std::isfinite(deltaTime) || deltaTime < 0) return std::nullopt;
    const auto& p = *points;
    const int count = static_cast<int>(p.size());
    if (index < 0 || index >= count) return std::nullopt;

    elapsed += deltaTime;
    const float rate = elapsed / total;
    const V target = p[index];
    Step step;
    if (!IsFinitePoint(target)) {
      // A point that cannot be interpolated towards; Land refuses it.
      step.position = target;
      return step;
    }
    if (rate < 1) {
      step.position = V::Lerp(from, target, rate);
      return step;
    }

    float carry = (rate - 1) * V::Distance(from, target);
    if (!std::isfinite(carry)) carry = 0;
    int segmentsPassed = 0;
    const int version = pathVersion;
    for (;;) {
      const int prev = index;
      int next = prev;
      if (directionPlus) {
        if (prev + 1 < count) {
          next = prev + 1;
        } else if (mode == LoopMode::Loop && count > 1) {
          next = 0;
        } else if (mode == LoopMode::Reverse && count > 1) {
          directionPlus = false;
          onReverse(false);
          if (version != pathVersion) return std::nullopt;
          next = prev - 1;
        } else {
          // The end of the path (a one-point path cannot loop or turn).
          playing = false;
          step.ended = true;
          step.position = p[count - 1];
          return step;
        }
      } else if (prev > 0) {
        next = prev - 1;
      } else if (count > 1) {
        directionPlus = true;
        onReverse(true);
        if (version != pathVersion) return std::nullopt;
        next = 1;
      } else {
        playing = false;
        step.ended = true;
        step.position = p[0];
        return step;
      }

      index = next;
      const V segmentFrom = p[prev];
      const V to = p[next];
      if (!IsFinitePoint(to)) {
        // Arrived at `segmentFrom`; what lies beyond cannot be travelled towards.
        setPosition(segmentFrom);
        from = segmentFrom;
        step.position = to;
        return step;
      }
      const float segment = V::Distance(segmentFrom, to);
      if (segment > carry) {
        from = V::Lerp(segmentFrom, to, carry / segment);
        elapsed = 0;
        total = V::Distance(from, to) / speed;
        step.position = from;
        return step;
      }
      setPosition(to);
      from = to;
      carry -= segment;

      // A looping path longer rounds than the carry covers: skip whole rounds
      // (they end where they began); a round of no length ends the move.
      if (++segmentsPassed > 2 * count + 2) {
        segmentsPassed = 0;
        const float cycle = CycleLength(mode);
        if (!(cycle > 0) || !std::isfinite(cycle)) {
          playing = false;
          step.ended = true;
          step.position = to;
          return step;
        }
        carry = std::fmod(carry, cycle);
      }
    }
  }

  // Puts the mover where `step` left it. True when the path is finished: it
  // ended there, or the position is infinitely far (refused, not written). A
  // NaN position is not written either.
  template <class SetPosition>
  bool Land(const Step& step, SetPosition&& setPosition) {
    if (!IsFinitePoint(step.position) && !HasNaNPoint(step.position)) {
      playing = false;
      return true;
    }
    if (HasNaNPoint(step.position)) return false;
    setPosition(step.position);
    return step.ended;
  }

  float elapsed = 0;
  float total = 0;
  std::optional<std::vector<V>> points;
  V from;
  bool playing = false;
  int index = 0;  // the point being travelled towards
  bool directionPlus = true;
  int pathVersion = 0;  // counts resets, so a step notices one made by a callback
};

}  // namespace MardleLib
