/*
 * Advances particles on the CPU and turns the live ones into quads for drawing. Simulate does the
 * per-frame work: it ages and moves the existing particles, erases the expired ones, then walks
 * the emission clock and hands burst and rate counts to Emit, which calls EmitOne for each new
 * particle. Play, Stop and Pause only switch flags that Simulate reads, so their effect shows on
 * its next step. The renderer component holds no particle data; it looks the system up on its own
 * object and reads positions, sizes and colours through it.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/DrawGeometry.h"

namespace zr {

namespace {
// In units per second squared along world -y, scaled by gravityModifier: 0.5 gives 4.905.
constexpr float kGravity = 9.81f;
constexpr int kParticleCap = 100000;  // whatever content says
}  // namespace

void ParticleBurst::Fields(FieldVisitor& f) {
  f("time", time);
  f("count", count);
}

// The seeding is guarded because Play may already have run and seeded the stream; a second
// InitState would start the sequence again.
void ParticleSystem::Awake() {
  if (!_seeded) {
    _random.InitState(randomSeed != 0 ? randomSeed : Random::shared().NextUInt());
    _seeded = true;
  }
  if (!sceneObject().GetComponent<ParticleSystemRenderer>())
    sceneObject().AddComponent<ParticleSystemRenderer>();
  if (playOnAwake) Play();
}

// Rewinds the emission clock only. Live particles and the random stream carry on, so a replay does
// not repeat the same random choices.
void ParticleSystem::Restart() {
  _time = 0.0f;
  _emitDebt = 0.0f;
  _burstDone.assign(bursts.size(), false);
}

// On a paused system this only resumes, keeping the cycle time. While emitting it does nothing.
// After a Stop whose particles are still alive it starts a new cycle beside them.
void ParticleSystem::Play() {
  if (_paused) {
    _paused = false;
    return;
  }
  if (_playing && _emitting) return;
  if (!_seeded) {
    _random.InitState(randomSeed != 0 ? randomSeed : Random::shared().NextUInt());
    _seeded = true;
  }
  _playing = true;
  _emitting = true;
  Restart();
}

void ParticleSystem::Stop(bool clear) {
  _emitting = false;
  // Dropping the pause lets the remaining particles age again; Simulate returns early while
  // paused, so they would otherwise never die.
  _paused = false;
  if (clear) _particles.clear();
  // With particles left, _playing stays set until Simulate finds the list empty.
  if (_particles.empty()) _playing = false;
}

void ParticleSystem::Pause() {
  if (_playing) _paused = true;
}

void ParticleSystem::Clear() { _particles.clear(); }

void ParticleSystem::Emit(int count) {
  // Past the cap every further particle is refused anyway: do not loop for them.
  const int room = std::clamp(maxParticles, 0, kParticleCap) - particleCount();
  // Room is negative when maxParticles was lowered below the live count; the loop then runs zero
  // times, as it does for a negative count.
  count = std::min(count, room);
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  int cap = std::clamp(maxParticles, 0, kParticleCap);
  if (static_cast<int>(_particles.size()) >= cap) return;
  Vector3 pos, dir;
  switch (shapeType) {
    case ParticleSystemShapeType::Sphere:
    case ParticleSystemShapeType::Hemisphere: {
      dir = _random.onUnitSphere();
      if (shapeType == ParticleSystemShapeType::Hemisphere) dir.z = std::fabs(dir.z);
      // The cube root spreads particles evenly through the volume: half the radius encloses one
      // eighth of the ball, and a random 0.125 maps to exactly 0.5.
      pos = dir * (radius * std::cbrt(_random.value()));
      break;
    }
    case ParticleSystemShapeType::Cone: {
      Vector2 c = _random.insideUnitCircle();
      float a = std::clamp(angle, 0.0f, 90.0f) * Mathf::Deg2Rad;
      pos = Vector3(c.x * radius, c.y * radius, 0.0f);
      // Particles at the rim lean out by the full angle, those at the centre go straight.
      dir = Vector3(c.x * std::sin(a), c.y * std::sin(a), std::cos(a)).normalized();
      break;
    }
    case ParticleSystemShapeType::Box:
      pos = Vector3((_random.value() - 0.5f) * boxSize.x, (_random.value() - 0.5f) * boxSize.y,
                    (_random.value() - 0.5f) * boxSize.z);
      dir = Vector3::forward;
      break;
  }
  Particle p;
  p.velocity = dir * startSpeed;
  p.position = pos;
  // World particles take the object's transform once, at birth, so later movement of the object
  // leaves them behind. Local ones stay untransformed here and follow it through WorldPosition.
  if (simulationSpace == ParticleSystemSimulationSpace::World) {
    p.position = transform().TransformPoint(pos);
    p.velocity = transform().TransformDirection(p.velocity);
  }
  // The floor keeps the age / lifetime divisions in CurrentSize and CurrentColor away from zero.
  p.lifetime = std::max(startLifetime, 1e-4f);
  p.size = startSize;
  p.color = startColor;
  _particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  // Written as !(dt > 0) so that NaN is refused too. An infinite step would keep the emission loop
  // below from ever using up its time.
  if (_paused || !(dt > 0.0f) || !std::isfinite(dt)) return;
  // Age and move what exists first, so particles born this step start fresh.
  Vector3 g(0.0f, -kGravity * gravityModifier, 0.0f);
  // Local velocities are in the object's axes, so gravity is turned into them; a tilted emitter's
  // particles then still fall towards world down.
  if (simulationSpace == ParticleSystemSimulationSpace::Local && gravityModifier != 0.0f)
    g = transform().InverseTransformDirection(g);
  for (auto& p : _particles) {
    p.age += dt;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

  if (_playing && _emitting) {
    float d = std::max(duration, 1e-3f);
    float remaining = dt;
    // Splits the step at cycle ends so that each crossed cycle fires its own bursts. With duration
    // 2, time 1 and dt 3, a looping system runs a step of 1, wraps, then runs a full step of 2.
    // Without looping, emission ends at the first boundary and the rest of dt is dropped.
    while (remaining > 0.0f && _emitting) {
      float step = std::min(remaining, d - _time);
      float end = _time + step;
      // The burst list is public and may change length during play; flags go by index, and added
      // entries count as not yet fired.
      if (_burstDone.size() != bursts.size()) _burstDone.resize(bursts.size(), false);
      for (size_t i = 0; i < bursts.size(); ++i) {
        // The comparison includes the end of the step, so a burst placed exactly at the duration
        // still fires before the wrap. One placed later never does.
        if (!_burstDone[i] && bursts[i].time <= end) {
          _burstDone[i] = true;
          Emit(std::clamp(bursts[i].count, 0, kParticleCap));
        }
      }
      // A rate beyond any cap must not overflow the count below.
      _emitDebt = std::min(_emitDebt + std::max(rateOverTime, 0.0f) * step, static_cast<float>(kParticleCap));
      int n = static_cast<int>(_emitDebt);
      // The fraction carries over to later steps. At 10 per second and dt 0.016 the debt grows by
      // 0.16; the seventh step reaches 1.12, emits one and keeps 0.12.
      _emitDebt -= static_cast<float>(n);
      Emit(n);
      _time = end;
      remaining -= step;
      if (_time >= d) {
        if (looping) {
          _time = 0.0f;
          _burstDone.assign(bursts.size(), false);
        } else {
          _emitting = false;
        }
      }
    }
  }
  if (_playing && !_emitting && _particles.empty()) _playing = false;
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

float ParticleSystem::CurrentSize(const Particle& p) const {
  if (!sizeOverLifetime) return p.size;
  float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  // With size 2, keys 1 and 0, and age 1 of 4, this gives 2 * 0.75 = 1.5.
  return p.size * (sizeAtStart + (sizeAtEnd - sizeAtStart) * t);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
  if (!colorOverLifetime) return p.color;
  float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return p.color * Color::Lerp(colorAtStart, colorAtEnd, t);
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  return simulationSpace == ParticleSystemSimulationSpace::World ? p.position
                                                                 : transform().TransformPoint(p.position);
}

void ParticleSystem::Fields(FieldVisitor& f) {
  f("duration", duration);
  f("looping", looping);
  f("playOnAwake", playOnAwake);
  f("startLifetime", startLifetime);
  f("startSpeed", startSpeed);
  f("startSize", startSize);
  f("startColor", startColor);
  f("gravityModifier", gravityModifier);
  f("simulationSpace", simulationSpace);
  f("maxParticles", maxParticles);
  // A signed 64-bit copy holds the whole uint32_t range; it is written back afterwards because the
  // visitor may have changed it.
  int64_t seed = randomSeed;
  f("randomSeed", seed);
  randomSeed = static_cast<uint32_t>(seed);
  f("rateOverTime", rateOverTime);
  f("bursts", bursts);
  f("shapeType", shapeType);
  f("radius", radius);
  f("angle", angle);
  f("boxSize", boxSize);
  f("sizeOverLifetime", sizeOverLifetime);
  f("sizeAtStart", sizeAtStart);
  f("sizeAtEnd", sizeAtEnd);
  f("colorOverLifetime", colorOverLifetime);
  f("colorAtStart", colorAtStart);
  f("colorAtEnd", colorAtEnd);
}

// ------------------------------------------------------------ renderer

ParticleSystemRenderer::ParticleSystemRenderer() {
  SetCastShadows(false);
  SetReceiveShadows(false);
}

ParticleSystem* ParticleSystemRenderer::system() const {
  return sceneObject().GetComponent<ParticleSystem>();
}

void ParticleSystemRenderer::BuildBillboards(const ViewPoint& view, DynamicGeometry& out) const {
  ParticleSystem* ps = system();
  if (!ps || ps->particleCount() == 0) return;
  Vector3 up = view.up;
  // In this order, up +y and forward +z give right +x. The quads stay square only if up and
  // forward are perpendicular unit vectors.
  Vector3 right = Vector3::Cross(up, view.forward);
  for (const Particle& p : ps->particles()) {
    Vector3 c = ps->WorldPosition(p);
    float h = ps->CurrentSize(p) * 0.5f;
    Color32 col = ps->CurrentColor(p);
    Vector3 n = -view.forward;
    // Taken before the pushes, since the buffer may already hold other vertices and the quad's
    // indices must start after them.
    uint32_t base = static_cast<uint32_t>(out.vertices.size());
    out.vertices.push_back({c - right * h - up * h, n, {0, 0}, col});
    out.vertices.push_back({c + right * h - up * h, n, {1, 0}, col});
    out.vertices.push_back({c + right * h + up * h, n, {1, 1}, col});
    out.vertices.push_back({c - right * h + up * h, n, {0, 1}, col});
    out.AddQuad(base, base + 1, base + 2, base + 3);
  }
}

Bounds ParticleSystemRenderer::bounds() const {
  ParticleSystem* ps = system();
  if (!ps || ps->particleCount() == 0) return Bounds(transform().position(), Vector3::zero);
  // Starts at a real particle, so the object's own position does not stretch the box when
  // world-space particles have drifted away.
  Bounds b(ps->WorldPosition(ps->particles().front()), Vector3::zero);
  float maxSize = 0.0f;
  for (const Particle& p : ps->particles()) {
    b.Encapsulate(ps->WorldPosition(p));
    maxSize = std::max(maxSize, ps->CurrentSize(p));
  }
  // The centres alone leave out the quads drawn around them, so the largest current size widens
  // the box.
  b.Expand(maxSize);
  return b;
}

}  // namespace zr
