/*
 * Checks the geometry that lines and particle systems build for a given viewer, and how particles
 * are born, age and die over time. The line tests set points and widths, call BuildRibbon with a
 * hand-made view and measure the vertices. The particle tests set up a system, start it and step
 * time, either through the fixture's Frames at 60 frames a second or through Simulate with an
 * explicit step, then count what is alive.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Random.h"
#include "engine/render/DrawGeometry.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "support/RenderFixture.h"

namespace zr::test {
namespace {

// Pairs a viewpoint with the name shown in the trace when a check fails.
struct ViewCase {
  const char* name;
  ViewPoint view;
};

// Each pair of ribbon vertices straddles its point across the line, with the
// offset square to both the line and the direction to the viewer, so the
// ribbon is seen face on from wherever the camera is.
TEST_F(RenderTest, LineRibbonFacesTheViewer) {
  auto* line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0, 0}, {1, 0.5f, 0}, {2, 0, 1}, {3, 1, 1}});
  line->SetStartWidth(0.2f);
  line->SetEndWidth(0.6f);
  // Each view lists its position, forward direction, up direction and whether it is orthographic.
  ViewPoint fromAbove{{1, 10, 0}, {0, -1, 0}, {0, 0, 1}, false};
  ViewPoint fromSide{{1, 0, -8}, {0, 0, 1}, {0, 1, 0}, false};
  ViewPoint ortho{{0, 5, -5}, Vector3(0, -1, 1).normalized(), Vector3(0, 1, 1).normalized(), true};
  for (const ViewCase& c :
       {ViewCase{"above", fromAbove}, ViewCase{"side", fromSide}, ViewCase{"ortho", ortho}}) {
    SCOPED_TRACE(c.name);
    DynamicGeometry g;
    line->BuildRibbon(c.view, g);
    // Four points give a pair of vertices each, and the three stretches between them take six
    // indices each.
    ASSERT_EQ(g.vertices.size(), 8u);
    ASSERT_EQ(g.indices.size(), 18u);
    const auto& pts = line->positions();
    for (size_t i = 0; i < pts.size(); ++i) {
      Vector3 a = g.vertices[2 * i].position, b = g.vertices[2 * i + 1].position;
      Vector3 mid = (a + b) * 0.5f, side = b - a;
      EXPECT_LT((mid - pts[i]).magnitude(), 1e-5f);
      // The width follows the point's index over the last index, 3, so the four pairs are about
      // 0.2, 0.333, 0.467 and 0.6 wide.
      EXPECT_NEAR(side.magnitude(), line->WidthAt(static_cast<float>(i) / 3.0f), 1e-5f);
      Vector3 toViewer = c.view.ToViewer(pts[i]);
      EXPECT_NEAR(Vector3::Dot(side.normalized(), toViewer), 0.0f, 1e-4f);
      // The line's direction at a point runs from the neighbour before to the one after. At the
      // ends the index is clamped, so point 0 uses points 0 and 1, and point 3 uses points 2 and
      // 3.
      Vector3 tangent = pts[std::min(i + 1, pts.size() - 1)] - pts[i == 0 ? 0 : i - 1];
      EXPECT_NEAR(Vector3::Dot(side.normalized(), tangent.normalized()), 0.0f, 1e-4f);
      EXPECT_GT(Vector3::Dot(g.vertices[2 * i].normal, toViewer), 0.99f);
    }
  }
  EXPECT_NEAR(line->WidthAt(0.5f), 0.4f, 1e-6f);
}

TEST_F(RenderTest, LineInLocalSpaceFollowsItsObject) {
  auto* line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
  line->SetUseWorldSpace(false);
  line->transform().SetPosition({5, 0, 0});
  line->SetPositionCount(2);
  line->SetPosition(1, {1, 0, 0});
  // The line has two positions, so index 7 is out of range; the write must neither grow the line
  // nor change a point, which the count of four vertices confirms.
  line->SetPosition(7, {9, 9, 9});  // ignored
  DynamicGeometry g;
  line->BuildRibbon(ViewPoint{{5, 0, -10}, {0, 0, 1}, {0, 1, 0}, false}, g);
  ASSERT_EQ(g.vertices.size(), 4u);
  // Vertices 2 and 3 belong to point 1, whose local (1, 0, 0) plus the object's (5, 0, 0) gives
  // (6, 0, 0).
  EXPECT_LT(((g.vertices[2].position + g.vertices[3].position) * 0.5f - Vector3(6, 0, 0)).magnitude(), 1e-5f);
}

// Makes a system that emits nothing but one burst at time 0. A new system starts playing by
// itself, so it is stopped before its settings are written, and the caller must call Play.
ParticleSystem* MakeBurst(int count, float lifetime, uint32_t seed) {
  SceneObject* o = SceneObject::Create("Burst");
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->Stop(true);
  ps->looping = false;
  ps->duration = 1.0f;
  ps->rateOverTime = 0.0f;
  ps->startLifetime = lifetime;
  ps->shapeType = ParticleSystemShapeType::Sphere;
  ps->bursts = {ParticleBurst{0.0f, count}};
  ps->randomSeed = seed;
  return ps;
}

TEST_F(RenderTest, BurstParticlesLiveForTheirLifetime) {
  ParticleSystem* ps = MakeBurst(25, 0.5f, 0);
  EXPECT_NE(ps->GetComponent<ParticleSystemRenderer>(), nullptr) << "a renderer comes with the system";
  ps->Play();
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 25);
  EXPECT_TRUE(ps->IsAlive());
  // With the frame before, 21 frames have run: 21 / 60 is 0.35 s, still short of the 0.5 s
  // lifetime.
  Frames(20);  // 0.35 s in
  EXPECT_EQ(ps->particleCount(), 25) << "the burst fires once";
  Frames(12);  // 0.55 s: past the lifetime
  EXPECT_EQ(ps->particleCount(), 0);
  // In all 73 frames have run, about 1.22 s, which is past the 1 s duration; with looping off and
  // no particles left, the system ends itself.
  Frames(40);  // past the duration: the system has ended
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_FALSE(ps->isPlaying());

  // Billboards: one quad per particle.
  ps->Play();
  // Playing an ended system again starts its time over, so the burst fires a second time and there
  // are 25 particles to draw.
  Frames(1);
  DynamicGeometry g;
  ps->GetComponent<ParticleSystemRenderer>()->BuildBillboards(
      ViewPoint{{0, 0, -10}, {0, 0, 1}, {0, 1, 0}, false}, g);
  EXPECT_EQ(g.vertices.size(), 4u * 25u);
}

TEST_F(RenderTest, ParticlesAreReproducibleFromTheEngineStream) {
  // The system's own seed is left at 0, so its randomness comes from the engine stream, which is
  // why the stream is reset before the system is made and played.
  auto run = [&](uint32_t engineSeed) {
    Random::InitState(engineSeed);
    ParticleSystem* ps = MakeBurst(5, 2.0f, 0);
    ps->Play();
    Frames(3);
    std::vector<Vector3> out;
    for (auto& p : ps->particles()) out.push_back(p.position);
    // Switching the object off keeps this burst out of the frames that the next run steps through.
    ps->sceneObject().SetActive(false);
    return out;
  };
  auto a = run(11), b = run(11), c = run(12);
  ASSERT_EQ(a.size(), 5u);
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]);
  EXPECT_NE(a[0], c[0]);
}

TEST_F(RenderTest, StopPauseAndRateEmission) {
  SceneObject* o = SceneObject::Create("Stream");
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->rateOverTime = 30.0f;
  ps->startLifetime = 10.0f;
  ps->looping = true;
  Frames(60);  // one second at 30 per second
  // At half a particle per frame, a rounding error in the running sum can shift the count by one.
  EXPECT_NEAR(ps->particleCount(), 30, 1);
  ps->Pause();
  Frames(30);
  EXPECT_NEAR(ps->particleCount(), 30, 1);
  EXPECT_TRUE(ps->isPaused());
  // Play lifts the pause first, so that Stop is tried on a running system.
  ps->Play();
  ps->Stop();
  int before = ps->particleCount();
  Frames(30);
  EXPECT_EQ(ps->particleCount(), before) << "stopped: no new particles, the old ones live on";
  EXPECT_TRUE(ps->IsAlive());
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  // One second at this rate would bring 30 particles; the cap must hold them at 4, and none
  // expires to make room, as each lives 10 s.
  ps->maxParticles = 4;
  ps->Play();
  Frames(60);
  EXPECT_EQ(ps->particleCount(), 4);
}

// Content may ask for absurd amounts; the cap holds and nothing overflows.
TEST_F(RenderTest, HugeEmissionAmountsStopAtMaxParticles) {
  // Each row strains a different sum. A rate of 1e30 over 0.1 s is 1e29, far beyond an int. A rate
  // of 3e9 gives 3e8, which fits, but adding the burst makes 2.3e9, above the int limit of
  // 2147483647.
  const struct {
    const char* what;
    float rate;
    int burst;
    int emit;
  } cases[] = {
      {"rate", 1e30f, 0, 0},
      {"rate and burst", 3e9f, 2000000000, 0},
      {"Emit", 0.0f, 0, 2000000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* ps = SceneObject::Create(c.what)->AddComponent<ParticleSystem>();
    ps->maxParticles = 50;
    ps->startLifetime = 10.0f;
    ps->rateOverTime = c.rate;
    if (c.burst) ps->bursts = {ParticleBurst{0.0f, c.burst}};
    ps->Play();
    ps->Emit(c.emit);
    ps->Simulate(0.1f);
    // The second step starts with a full system and must add nothing; no particle dies meanwhile,
    // as 0.2 s is well within the 10 s lifetime.
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 50);
  }
}

}  // namespace
}  // namespace zr::test
