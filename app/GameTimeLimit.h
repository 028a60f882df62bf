#pragma once
// The furthest game time a run may be told about: --seconds, --frames, a
// script event's time and a screenshot's time. A day of game time is far
// beyond any scripted session, and a run bounded by it always ends; a time
// such as 1e300 is a typo, refused like a bad flag, not a run that never stops.
namespace ziprail {

inline constexpr double kMaxGameSeconds = 24.0 * 60 * 60;
// The same day in the fixed 1/60 s frames.
inline constexpr long long kMaxFrames = 24LL * 60 * 60 * 60;

}  // namespace ziprail
