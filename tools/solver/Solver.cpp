#include "tools/solver/Solver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/Find.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/data/StageData.h"
#include "game/ingame/controller/GameController.h"
#include "game/ingame/controller/InGameLifetimeScope.h"
#include "game/ingame/view/HumanBodyViews.h"

namespace ziprail::solver {
namespace {

// How long a ride may take after the finger is lifted, to the landing,
// before the try is given up; and how long the landing may then take to clear
// (the 2 s countdown, restarts and the half second to Clear).
constexpr double kRideSeconds = 12.0;
constexpr double kLandedSeconds = 6.0;
// After the drag, this long without a ride means the line was refused.
constexpr double kRefusedAfter = 0.3;
constexpr int kSamplesPerSegment = 6;
// The closest misses kept to bend further.
constexpr size_t kElite = 4;
// After this many tries without a clear, some tries hold a close miss at its
// last point for up to kLongestHold before the lift, which times the ride
// against traps that move all the time, and some are fresh low lines, which
// pass under what hangs over the way; the earlier tries are the plain search.
constexpr int kRetimeAfter = 60;
constexpr double kRetimeShare = 0.3;
// Of the other late tries, the share that are fresh low lines.
constexpr double kLowShare = 0.3;
constexpr double kLongestHold = 4.5;
constexpr double kFrame = 1.0 / 60.0;

double Round(double v, double step) { return std::round(v / step) * step; }

// Uniform doubles and normal deviates from the raw 32-bit draws of the
// engine, so every standard library gives the same tries for a seed.
class Draw {
 public:
  explicit Draw(unsigned seed) : _engine(seed) {}
  double Uniform(double low, double high) {
    return low + (high - low) * (static_cast<double>(_engine()) / 4294967296.0);
  }
  int Index(int count) { return std::min(count - 1, static_cast<int>(Uniform(0, count))); }
  bool Chance(double p) { return Uniform(0, 1) < p; }
  double Normal(double sigma) {
    const double u1 = std::max(Uniform(0, 1), 1e-12), u2 = Uniform(0, 1);
    return sigma * std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
  }

 private:
  std::mt19937 _engine;
};

// A try in stage units: x right, y up, from the handle; turned into pixels at the end.
struct Shape {
  double wait = 0.3, duration = 0.8, hold = 0;
  std::vector<Point> controls;
};

Line ToLine(const Shape& shape, const StageGeometry& g) {
  Line line;
  line.wait = Round(shape.wait, 1.0 / 60.0);
  line.duration = Round(shape.duration, 0.01);
  line.hold = Round(shape.hold, kFrame);
  for (const Point& p : shape.controls)
    line.controls.push_back({Round(g.start.x + p.x * g.unit, 0.1), Round(g.start.y - p.y * g.unit, 0.1)});
  return line;
}

// The goal in stage units.
Point GoalUnits(const StageGeometry& g) {
  return {(g.goal.x - g.start.x) / g.unit, (g.start.y - g.goal.y) / g.unit};
}

// A fresh line aimed at the goal: off the handle towards it, over a few
// points that may rise above what lies between, released above the goal.
// A low one keeps its points near or under the straight way, to pass under
// what hangs over it, and ends just above the goal.
Shape FreshShape(Draw& draw, const StageGeometry& g, bool low = false) {
  const Point goal = GoalUnits(g);
  const double towards = goal.x >= 0 ? 1.0 : -1.0;
  const double halfWidth = g.goalHalfWidth / g.unit;
  Shape s;
  s.wait = draw.Chance(0.6) ? 0.3 : draw.Uniform(0.3, 4.0);
  s.duration = draw.Uniform(0.5, 1.5);
  const Point first{towards * draw.Uniform(0.05, 0.5), draw.Uniform(-0.5, 0.3)};
  const Point last{goal.x + draw.Uniform(-0.8, 0.8) * halfWidth,
                   goal.y + (low ? draw.Uniform(0.3, 1.5) : draw.Uniform(0.4, 3.0))};
  const double span = std::hypot(last.x - first.x, last.y - first.y);
  s.controls.push_back(first);
  const int middles = draw.Index(4);
  for (int i = 0; i < middles; ++i) {
    const double along = std::clamp((i + 1.0) / (middles + 1.0) + draw.Uniform(-0.1, 0.1), 0.05, 0.95);
    s.controls.push_back(
        {first.x + (last.x - first.x) * along + draw.Uniform(-0.25, 0.25) * span,
         first.y + (last.y - first.y) * along + (low ? draw.Uniform(-2.5, 0.5) : draw.Uniform(-1.0, 3.5))});
  }
  s.controls.push_back(last);
  return s;
}

// A near miss bent a little: every point moved, the timing nudged.
Shape Bent(Draw& draw, const Shape& from, double spread) {
  Shape s = from;
  s.wait = std::clamp(s.wait + draw.Normal(0.25 * spread), 0.25, 6.0);
  s.duration = std::clamp(s.duration + draw.Normal(0.15 * spread), 0.4, 2.0);
  if (s.hold > 0) s.hold = std::clamp(s.hold + draw.Normal(0.25 * spread), 0.0, kLongestHold);
  for (size_t i = 0; i < s.controls.size(); ++i) {
    const double sigma = (i == 0 ? 0.1 : 0.4) * spread;
    s.controls[i].x += draw.Normal(sigma);
    s.controls[i].y += draw.Normal(sigma);
  }
  return s;
}

// A near miss drawn the same way and lifted after a fresh hold.
Shape Retimed(Draw& draw, const Shape& from) {
  Shape s = from;
  s.hold = draw.Uniform(kFrame, kLongestHold);
  return s;
}

Point ToScript(const zr::Vector3& world) {
  const zr::Vector3 p = zr::Camera::main()->WorldToScreenPoint(world);
  const double w = zr::Screen::width(), h = zr::Screen::height();
  const double nw = zr::Screen::nativeWidth(), nh = zr::Screen::nativeHeight();
  return {p.x * nw / w, nh - p.y * nh / h};
}

App::Game::Controller::GameController* Controller() {
  auto* object = zr::FindSceneObject("InGameLifetimeScope");
  auto* scope = object ? object->GetComponent<App::Game::TimeScope::InGameLifetimeScope>() : nullptr;
  return scope ? scope->gameController() : nullptr;
}

}  // namespace

std::vector<Point> Line::Smoothed() const {
  if (controls.size() < 2) return controls;
  std::vector<Point> out;
  auto at = [&](long i) {
    return controls[static_cast<size_t>(std::clamp<long>(i, 0, static_cast<long>(controls.size()) - 1))];
  };
  for (long i = 0; i + 1 < static_cast<long>(controls.size()); ++i) {
    const Point p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    for (int k = 0; k < kSamplesPerSegment; ++k) {
      const double t = static_cast<double>(k) / kSamplesPerSegment, t2 = t * t, t3 = t2 * t;
      auto blend = [&](double a, double b, double c, double d) {
        return 0.5 *
               (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
      };
      out.push_back({Round(blend(p0.x, p1.x, p2.x, p3.x), 0.1), Round(blend(p0.y, p1.y, p2.y, p3.y), 0.1)});
    }
  }
  out.push_back(controls.back());
  return out;
}

std::string ScriptOf(const Line& line) {
  // Written by hand: tenths of a pixel and milliseconds read better than the
  // shortest round-trip form of a double.
  auto number = [](double v, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return std::string(text);
  };
  const std::vector<Point> smoothed = line.Smoothed();
  if (line.hold <= 0 || smoothed.empty()) {
    std::string points;
    for (const Point& p : smoothed)
      points += (points.empty() ? "[" : ",[") + number(p.x, 1) + "," + number(p.y, 1) + "]";
    return "[{\"t\":" + number(line.wait, 3) + ",\"drag\":[" + points +
           "],\"duration\":" + number(line.duration, 3) + "}]\n";
  }
  // The touches a drag gives (the down, a move every frame along the
  // points by their length, the last at the end), then the up after the hold.
  std::vector<double> along(smoothed.size(), 0.0);
  for (size_t i = 1; i < smoothed.size(); ++i)
    along[i] =
        along[i - 1] + std::hypot(smoothed[i].x - smoothed[i - 1].x, smoothed[i].y - smoothed[i - 1].y);
  auto at = [&](double s) {
    size_t i = 1;
    while (i + 1 < smoothed.size() && along[i] < s) ++i;
    if (i >= smoothed.size()) return smoothed.back();
    const double span = along[i] - along[i - 1];
    const double u = span > 0 ? std::clamp((s - along[i - 1]) / span, 0.0, 1.0) : 1.0;
    return Point{smoothed[i - 1].x + (smoothed[i].x - smoothed[i - 1].x) * u,
                 smoothed[i - 1].y + (smoothed[i].y - smoothed[i - 1].y) * u};
  };
  auto touch = [&](double t, const char* kind, const Point& p) {
    return "{\"t\":" + number(t, 4) + ",\"touch\":\"" + kind + "\",\"x\":" + number(p.x, 1) +
           ",\"y\":" + number(p.y, 1) + "}";
  };
  std::string out = "[" + touch(line.wait, "down", smoothed.front());
  const int steps = std::max(1, static_cast<int>(std::lround(line.duration / kFrame)));
  for (int k = 1; k <= steps; ++k) {
    const double u = static_cast<double>(k) / steps;
    out += ",\n " +
           touch(line.wait + line.duration * u, "move", k == steps ? smoothed.back() : at(along.back() * u));
  }
  out += ",\n " + touch(line.wait + line.duration + kFrame + line.hold, "up", smoothed.back()) + "]\n";
  return out;
}

StageGeometry ProbeStage(const RunSetup& setup) {
  StageGeometry g;
  g.why = "the stage did not start";
  const RunReport report = RunHeadless(setup, "[]", 1.0, [&](const RunView& view) {
    if (view.time < 0.25) return true;
    auto* controller = Controller();
    auto* camera = zr::Camera::main();
    if (!controller || !camera) {
      g.why = "the in-game scene has no controller or no camera";
      return false;
    }
    const zr::Vector3 start = controller->startHandlePoint();
    const zr::Collider* landing = nullptr;
    for (const zr::Collider* c : zr::FindObjectsOfType<zr::Collider>())
      if (c->sceneObject().CompareTag("Goal")) {
        landing = c;
        break;
      }
    if (!landing) {
      g.why = "the stage has no landing area tagged Goal";
      return false;
    }
    const zr::Bounds b = landing->bounds();
    const zr::Vector3 top(b.center.x, b.max().y, start.z);
    g.start = ToScript(start);
    g.goal = ToScript(top);
    const Point right = ToScript(top + zr::Vector3(b.extents.x, 0, 0));
    g.goalHalfWidth = std::abs(right.x - g.goal.x);
    const Point one = ToScript(start + zr::Vector3(1, 0, 0));
    g.unit = std::abs(one.x - g.start.x);
    g.goalWorldX = b.center.x;
    g.goalWorldTop = b.max().y;
    g.goalWorldHalfWidth = b.extents.x;
    g.found = g.unit > 1;
    if (!g.found) g.why = "the camera does not show the stage";
    return false;
  });
  if (!report.started) g.why = report.error;
  return g;
}

AttemptOutcome TryLine(const RunSetup& setup, const StageGeometry& g, const Line& line) {
  AttemptOutcome out;
  const double lifted = line.wait + line.duration + kFrame + line.hold;
  size_t seen = 0;
  bool riding = false, landed = false, dead = false;
  double nearest = 1e9, last = 1e9;
  double landedAt = -1;
  zr::Ref<zr::Component> rider;
  const double limit = lifted + kRideSeconds + kLandedSeconds;
  const RunReport report = RunHeadless(setup, ScriptOf(line), limit, [&](const RunView& view) {
    for (; seen < view.trace.size(); ++seen) {
      const TraceLine& l = view.trace[seen];
      if (l.event == "ingame_status") {
        if (l.detail == "CantTouchPlaying") riding = true;
        if (l.detail == "Clear") {
          out.cleared = true;
          out.clearTime = l.t;
        }
        if (l.detail == "Rewind") out.end = "rewind";
      } else if (l.event == "player") {
        if (l.detail == "landing" && !landed) {
          landed = true;
          out.landingTime = landedAt = l.t;
        }
        if (l.detail == "dead") dead = true;
      }
    }
    if (riding) {
      if (!rider)
        if (auto* body = zr::FindObjectOfType<App::Game::View::HumanBodyViewBase>()) rider = body->ref();
      if (auto* body = dynamic_cast<App::Game::View::HumanBodyViewBase*>(rider.get())) {
        const zr::Vector3 at = body->GetTransform().position();
        const double off = std::max(0.0, std::abs(at.x - g.goalWorldX) - g.goalWorldHalfWidth);
        last = off + 0.3 * std::abs(at.y - g.goalWorldTop);
        nearest = std::min(nearest, last);
      }
    }
    if (out.cleared) return false;
    if (dead) {
      out.end = "dead";
      return false;
    }
    if (!out.end.empty()) return false;
    if (!riding && view.time > lifted + kRefusedAfter) {
      out.end = "refused";
      return false;
    }
    return view.time <= (landed ? landedAt + kLandedSeconds : lifted + kRideSeconds);
  });
  out.frames = report.frames;
  out.gameSeconds = report.gameSeconds;
  if (!report.started || !report.error.empty()) {
    out.end = report.error.empty() ? "the run did not start" : report.error;
    return out;
  }
  if (out.cleared) {
    out.end = "clear";
    out.score = 0;
    return out;
  }
  if (out.end.empty()) out.end = "timeout";
  if (out.end == "refused")
    out.score = 1000;
  else
    out.score = (0.7 * last + 0.3 * nearest) * (landed ? 0.3 : 1.0) + 1.0;
  return out;
}

SolveResult Solve(const SolveOptions& options) {
  using Clock = std::chrono::steady_clock;
  const auto begun = Clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - begun).count(); };
  SolveResult result;
  RunSetup setup = options.setup;
  const bool configured = std::any_of(setup.settings.begin(), setup.settings.end(),
                                      [](const auto& s) { return s.first == "standalone_config"; });
  if (options.countdown && !configured)
    setup.settings.emplace_back("standalone_config", R"({"immediate_clear": 0})");
  const StageGeometry g = ProbeStage(setup);
  if (!g.found) {
    result.why = "stage " + std::to_string(options.setup.stageNo) + ": " + g.why;
    result.wallSeconds = elapsed();
    return result;
  }
  Draw draw(options.seed);
  // The retimed tries draw from a stream of their own, so the plain search
  // makes the same tries as it would without them until the first of them.
  Draw timing(options.seed ^ 0x9E3779B9u);
  struct Scored {
    Shape shape;
    double score;
  };
  std::vector<Scored> elite;
  std::string lastEnd;
  while (elapsed() < options.budgetSeconds &&
         (options.maxAttempts <= 0 || result.attempts < options.maxAttempts)) {
    // The first tries are fresh; later ones bend the near misses more often
    // and more finely.
    const double bendShare = std::min(0.75, 0.1 * result.attempts);
    Shape shape;
    const bool late = result.attempts >= kRetimeAfter;
    if (late && !elite.empty() && timing.Chance(kRetimeShare)) {
      shape = Retimed(timing, elite[static_cast<size_t>(timing.Index(static_cast<int>(elite.size())))].shape);
    } else if (late && timing.Chance(kLowShare)) {
      shape = FreshShape(timing, g, true);
      if (timing.Chance(0.5)) shape = Retimed(timing, shape);
    } else if (!elite.empty() && draw.Chance(bendShare)) {
      const Scored& base = elite[static_cast<size_t>(draw.Index(static_cast<int>(elite.size())))];
      shape = Bent(draw, base.shape, std::clamp(base.score / 3.0, 0.15, 1.0));
    } else {
      shape = FreshShape(draw, g);
    }
    const Line line = ToLine(shape, g);
    const AttemptOutcome outcome = TryLine(setup, g, line);
    ++result.attempts;
    result.simulatedSeconds += outcome.gameSeconds;
    lastEnd = outcome.end;
    if (options.log) {
      std::ostringstream note;
      note << "try " << result.attempts << ": " << outcome.end << " (score " << outcome.score << ", wait "
           << line.wait << " s, ";
      if (line.hold > 0) note << "hold " << line.hold << " s, ";
      note << line.controls.size() << " points)";
      options.log(note.str());
    }
    if (outcome.cleared) {
      result.solved = true;
      result.line = line;
      result.script = ScriptOf(line);
      result.outcome = outcome;
      break;
    }
    elite.push_back({shape, outcome.score});
    std::stable_sort(elite.begin(), elite.end(),
                     [](const Scored& a, const Scored& b) { return a.score < b.score; });
    if (elite.size() > kElite) elite.resize(kElite);
  }
  result.wallSeconds = elapsed();
  if (!result.solved) {
    std::ostringstream why;
    why << "stage " << options.setup.stageNo << ": no clear in " << result.attempts << " tries ("
        << Round(result.wallSeconds, 0.1) << " s, seed " << options.seed << "); the nearest miss scored "
        << (elite.empty() ? 1e9 : elite.front().score) << ", the last try ended in " << lastEnd;
    result.why = why.str();
  }
  return result;
}

int BuiltInStageCount(std::string* why) {
  const std::string path = zr::Resources::Root() + "/stage.json";
  std::ifstream in(path);
  if (!in) {
    if (why) *why = "can't read the stage list '" + path + "'";
    return 0;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const auto parse = App::Game::Const::ParseStageList(text.str());
  if (!parse.parsed || parse.list.StageList.empty()) {
    if (why)
      *why = "the stage list '" + path + "' has no stages" +
             (parse.problems.empty() ? std::string() : ": " + parse.problems.front());
    return 0;
  }
  return parse.list.GetStageCount();
}

}  // namespace ziprail::solver
