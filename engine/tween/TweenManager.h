#pragma once
// Owns and drives the tweens of one engine. It is made on first use for the
// current engine and lives inside that engine's Update hook, so it goes away
// with the engine: tweens never outlive the frame loop that drives them, and a
// new engine (each test makes one) starts with no tweens.
//
// Each frame, after Update and routines, every top-level tween advances by the
// frame's game time (or unscaled time). Tweens made during a frame start
// advancing on the next frame's update, so a 0.5 s tween made in Update ends
// exactly 0.5 s of game time later.
#include <memory>
#include <vector>

namespace zr {

class Tween;

class TweenManager {
 public:
  TweenManager() = default;
  // Tweens still alive are killed silently (no callbacks during shutdown).
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The current engine's manager, made on first use; null with no engine.
  static TweenManager* ForCurrentEngine();
  // The current engine's manager if it has one already.
  static TweenManager* Existing();

  void Add(std::shared_ptr<Tween> tween);
  void Update();

  // By target key: top-level tweens of the target, and tweens of it nested in
  // sequences (those just stop). Return how many were affected.
  int Kill(const void* key, bool complete);
  int Complete(const void* key);
  bool IsTweening(const void* key) const;
  int KillAll(bool complete);
  // Top-level tweens that are neither paused, complete nor killed.
  int TotalPlaying() const;

 private:
  void Compact();
  std::vector<std::shared_ptr<Tween>> _tweens;
};

}  // namespace zr
