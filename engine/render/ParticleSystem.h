#pragma once
// CPU particles drawn as camera-facing billboards. The simulation runs in
// Update on scaled game time; every random choice comes from the system's own
// stream, seeded from the engine's Random stream when the system wakes (or
// from randomSeed when that is non-zero), so seeded runs repeat exactly.
//
// A ParticleSystem draws through the ParticleSystemRenderer on its object
// (one is added when the object has none); the renderer holds the material.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace zr {

struct DynamicGeometry;
struct ViewPoint;

ZR_ENUM(ParticleSystemSimulationSpace, int, Local, World)
// Cone and Box emit along the object's forward (+z); Sphere in every
// direction, Hemisphere in the forward half.
ZR_ENUM(ParticleSystemShapeType, int, Sphere, Hemisphere, Cone, Box)

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle
  int count = 10;
  void Fields(FieldVisitor& f);
};

struct Particle {
  Vector3 position;  // in the simulation space
  Vector3 velocity;
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
  Color color = Color::white;
};

class ParticleSystem : public Component {
  ZR_COMPONENT(ParticleSystem)

  // --- main ---
  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;
  float startLifetime = 5.0f;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  Color startColor = Color::white;
  float gravityModifier = 0.0f;
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  int maxParticles = 1000;
  uint32_t randomSeed = 0;  // 0: take one from the engine's stream
  // --- emission ---
  float rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;
  // --- shape ---
  ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
  float radius = 1.0f;
  float angle = 25.0f;  // cone half-angle, degrees
  Vector3 boxSize{1, 1, 1};
  // --- over lifetime (two keys: birth and death, linear between) ---
  bool sizeOverLifetime = false;
  float sizeAtStart = 1.0f;  // multipliers of the start size
  float sizeAtEnd = 0.0f;
  bool colorOverLifetime = false;
  Color colorAtStart = Color::white;  // multipliers of the start colour
  Color colorAtEnd{1, 1, 1, 0};

  void Play();
  // Stops emitting; live particles finish their lives unless `clear`.
  void Stop(bool clear = false);
  void Pause();
  void Clear();
  // Emits `count` particles now (still capped by maxParticles).
  void Emit(int count);
  // Advances by `seconds` as Update would (tests, prewarming).
  void Simulate(float seconds);

  bool isPlaying() const { return _playing && !_paused; }
  bool isPaused() const { return _paused; }
  bool isStopped() const { return !_playing && _particles.empty(); }
  bool isEmitting() const { return _playing && _emitting; }
  // Emitting, or some particle still alive.
  bool IsAlive() const { return isEmitting() || !_particles.empty(); }
  int particleCount() const { return static_cast<int>(_particles.size()); }
  const std::vector<Particle>& particles() const { return _particles; }
  // Seconds into the current cycle.
  float time() const { return _time; }

  // Size and colour of a particle now, with the over-lifetime keys applied.
  float CurrentSize(const Particle& p) const;
  Color CurrentColor(const Particle& p) const;
  // A particle's position in world space.
  Vector3 WorldPosition(const Particle& p) const;

  void Fields(FieldVisitor& f) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void EmitOne();
  void Restart();

  std::vector<Particle> _particles;
  std::vector<bool> _burstDone;
  RandomSource _random;
  bool _seeded = false;
  bool _playing = false;
  bool _paused = false;
  bool _emitting = false;
  float _time = 0.0f;
  float _emitDebt = 0.0f;
};

class ParticleSystemRenderer : public Renderer {
  ZR_COMPONENT(ParticleSystemRenderer)

  ParticleSystemRenderer();

  ParticleSystem* system() const;
  // Appends one camera-facing quad per particle (world space).
  void BuildBillboards(const ViewPoint& view, DynamicGeometry& out) const;
  Bounds bounds() const override;
};

}  // namespace zr
