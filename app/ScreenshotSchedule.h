#pragma once
// --screenshot T:PATH: which frames to save as PNG, by game time.
#include <string>
#include <string_view>
#include <vector>

namespace ziprail {

struct ScreenshotRequest {
  double time = 0;   // game seconds
  std::string path;  // PNG file to write
  friend bool operator==(const ScreenshotRequest&, const ScreenshotRequest&) = default;
};

// "2.5:out/title.png" -> {2.5, "out/title.png"}. False with a message for
// anything else (no colon, a negative, non-numeric or beyond-a-day time, no path).
bool ParseScreenshotFlag(std::string_view text, ScreenshotRequest& out, std::string& error);

// The requests in time order; each is handed out once, in the first frame
// whose game time has reached it.
class ScreenshotSchedule {
 public:
  explicit ScreenshotSchedule(std::vector<ScreenshotRequest> requests = {});

  std::vector<ScreenshotRequest> TakeDue(double gameTime);
  bool empty() const { return _requests.empty(); }
  bool done() const { return _next >= _requests.size(); }
  // Time of the last request (0 when there is none).
  double lastTime() const { return _requests.empty() ? 0.0 : _requests.back().time; }

 private:
  std::vector<ScreenshotRequest> _requests;
  size_t _next = 0;
};

}  // namespace ziprail
