/*
 * Parses TIME:PATH flags into requests and hands them out as game time advances. The constructor
 * sorts once, so TakeDue only has to move a cursor forward and stops at the first request not yet
 * due.
 */
#include "app/ScreenshotSchedule.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/GameTimeLimit.h"

namespace ziprail {

bool ParseScreenshotFlag(std::string_view text, ScreenshotRequest& out, std::string& error) {
  // The first colon splits the text, so the path may hold more: "2:a:b.png" gives time 2 and path
  // "a:b.png".
  const auto colon = text.find(':');
  const std::string shown = "--screenshot: '" + std::string(text) + "' ";
  if (colon == std::string_view::npos) {
    error = shown + "is not TIME:PATH, e.g. 2.5:shot.png";
    return false;
  }
  const std::string time(text.substr(0, colon));
  char* end = nullptr;
  const double t = time.empty() ? NAN : std::strtod(time.c_str(), &end);
  // strtod stops quietly at "2.5s" and accepts "inf" and "nan"; the end and isfinite checks reject
  // those.
  if (time.empty() || end != time.c_str() + time.size() || !std::isfinite(t) || t < 0 ||
      t > kMaxGameSeconds) {
    error = shown + "needs a time from 0 to " + std::to_string(static_cast<long>(kMaxGameSeconds)) +
            " seconds (a day) before the colon, e.g. 2.5:shot.png";
    return false;
  }
  if (colon + 1 >= text.size()) {
    error = shown + "needs a file path after the colon, e.g. 2.5:shot.png";
    return false;
  }
  out = {t, std::string(text.substr(colon + 1))};
  return true;
}

ScreenshotSchedule::ScreenshotSchedule(std::vector<ScreenshotRequest> requests)
    : _requests(std::move(requests)) {
  // Stable, so requests for the same time keep the order they were given in.
  std::stable_sort(_requests.begin(), _requests.end(),
                   [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.time < b.time; });
}

std::vector<ScreenshotRequest> ScreenshotSchedule::TakeDue(double gameTime) {
  std::vector<ScreenshotRequest> due;
  // A frame's time can land a hair under a round number (1/60 steps); that frame counts.
  while (_next < _requests.size() && _requests[_next].time <= gameTime + 1e-6)
    due.push_back(_requests[_next++]);
  return due;
}

}  // namespace ziprail
