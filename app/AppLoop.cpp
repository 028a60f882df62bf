/*
 * Drives one whole run of the game, from loading the start scene to the exit status. Each pass
 * polls the backend, advances the engine, checks for a broken start or a failed scripted press,
 * renders, and only then saves the shots that are due, so a picture shows the frame just
 * simulated. The run limit is tested after that, and real-time pacing comes last.
 */
#include "app/AppLoop.h"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

#include "app/ReportError.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/log/Trace.h"
#include "engine/render/RenderBackend.h"
#include "engine/rx/Disposable.h"

namespace ziprail {

namespace {

int Failure(const std::string& message) {
  ReportError(message);
  return 1;
}

// Reads back the last rendered frame, so it has to run after RenderFrame. Failures go to `error`
// for the caller to report, and the trace line appears only once the PNG is written.
bool SaveShot(zr::RenderBackend& backend, const ScreenshotRequest& shot, std::string& error) {
  zr::FrameImage image;
  if (!backend.ReadFrame(image)) {
    error = "can't read the frame back for the screenshot '" + shot.path + "'";
    return false;
  }
  std::string why;
  if (!zr::WritePng(shot.path, image, &why)) {
    error = "can't write the screenshot '" + shot.path + "': " + why;
    return false;
  }
  zr::Trace::Event("screenshot", {{"path", shot.path}, {"width", image.width}, {"height", image.height}});
  return true;
}

}  // namespace

int RunLoop(LoopContext& c) {
  using Clock = std::chrono::steady_clock;
  bool startLoaded = false;
  // Scene loads are traced for the whole run; the flag only matters here.
  struct Unsubscribe {
    zr::Disposable subscription;
    // The callback holds references to locals of RunLoop, so every way out of the function must
    // drop the subscription; the destructor does that.
    ~Unsubscribe() { subscription.Dispose(); }
  } guard{c.engine.scenes().sceneLoaded().Subscribe([&](const zr::SceneEvent& e) {
    if (e.scene->name() == c.startScene) startLoaded = true;
    zr::Trace::Event("scene_loaded", {{"scene", e.scene->name()}});
  })};
  c.engine.scenes().LoadScene(c.startScene);

  auto last = Clock::now();
  for (bool first = true;; first = false) {
    if (!c.backend.PollEvents()) break;  // the window was closed
    const auto now = Clock::now();
    const float realDelta = std::chrono::duration<float>(now - last).count();
    last = now;
    // The first pass has no earlier frame to measure, so it takes a nominal 1/60 s.
    c.engine.Frame(first ? 1.f / 60.f : realDelta);
    if (first && !startLoaded) {
      // A file that is there but refused is not a missing scene: the loader
      // has just logged what is wrong with it and where.
      if (c.engine.scenes().HasScene(c.startScene))
        ReportError(
            "the scene '" + c.startScene + "' (" +
            zr::Resources::DisplayName(std::string(zr::Resources::kScenesFolder) + "/" + c.startScene) +
            ") is broken, see the error above; the game can't start on it");
      else
        ReportError("there is no scene named '" + c.startScene + "'");
      return 2;
    }
    if (c.scriptError && !c.scriptError->empty()) return Failure(*c.scriptError);
    c.backend.RenderFrame();
    for (const ScreenshotRequest& shot : c.shots.TakeDue(zr::Time::timeAsDouble())) {
      std::string error;
      if (!SaveShot(c.backend, shot, error)) return Failure(error);
    }
    if (c.limits.Done(zr::Time::frameCount(), zr::Time::timeAsDouble())) break;
    if (c.realTime) {
      const int fps = zr::Application::targetFrameRate() > 0 ? zr::Application::targetFrameRate() : 60;
      // The deadline counts from the start of the frame: at 50 fps a pass that took 5 ms sleeps
      // about 15 ms, and one longer than 20 ms doesn't sleep.
      const auto frameEnd =
          now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
      std::this_thread::sleep_until(frameEnd);
    }
  }
  // A closed window or an early limit can end the run with shots still waiting; that counts as a
  // failure.
  if (!c.shots.done()) {
    std::ostringstream message;
    message << "the run ended at game time " << zr::Time::timeAsDouble() << " before its screenshot at "
            << c.shots.TakeDue(1e300).front().time << " s";
    return Failure(message.str());
  }
  return 0;
}

}  // namespace ziprail
