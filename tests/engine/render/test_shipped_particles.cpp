// The trap particle looks as shipped: each loads without a word in the log,
// plays once or keeps going as its trap needs, throws its particles the way
// the trap shows them (sparks, splashes and flames up from where they are
// placed, wind out along its front) and keeps them near, at the stages' scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "support/LogCapture.h"
#include "support/RenderFixture.h"

namespace zr {
namespace {

class ShippedParticlesTest : public test::RenderTest {};

enum class Heads { Up, Forward, Everywhere };

TEST_F(ShippedParticlesTest, TrapLooksLoadCleanlyAndThrowTheirParticlesWhereTheTrapShowsThem) {
  struct Look {
    const char* path;
    bool looping;      // kept up while the trap acts (wind, flames) or one burst
    bool playOnAwake;  // the fan blows from the start; the rest wait for their trap
    Heads heads;
    float reach;  // no particle gets further than this from where the look is placed
  };
  const Look looks[] = {
      {"Particles/TrapWind", true, true, Heads::Forward, 4.0f},
      {"Particles/TrapFlame", true, false, Heads::Up, 1.5f},
      {"Particles/TrapSpark", false, false, Heads::Up, 1.5f},
      {"Particles/TrapSplash", false, false, Heads::Up, 1.5f},
      {"Particles/TrapExplosion", false, false, Heads::Everywhere, 2.0f},
  };
  constexpr float kStep = 1.0f / 30.0f;
  for (const Look& c : looks) {
    SCOPED_TRACE(c.path);
    test::LogCapture log;
    SceneObject* root = Instantiate(c.path);
    ASSERT_TRUE(root);
    auto* system = root->GetComponent<ParticleSystem>();
    ASSERT_TRUE(system);
    EXPECT_TRUE(root->GetComponent<ParticleSystemRenderer>());
    EXPECT_EQ(system->looping, c.looping);
    EXPECT_EQ(system->playOnAwake, c.playOnAwake);
    EXPECT_EQ(system->simulationSpace == ParticleSystemSimulationSpace::World, !c.playOnAwake)
        << "what a trap sets off stays where it was set off";

    system->Play();
    system->Simulate(kStep);
    ASSERT_GT(system->particleCount(), 0);
    Vector3 heading = Vector3::zero;
    for (const Particle& p : system->particles())
      heading += system->simulationSpace == ParticleSystemSimulationSpace::World
                     ? p.velocity
                     : root->transform().TransformDirection(p.velocity);
    heading = heading / static_cast<float>(system->particleCount());
    switch (c.heads) {
      case Heads::Up:
        EXPECT_GT(heading.y, 0.7f * heading.magnitude());
        break;
      case Heads::Forward:
        EXPECT_GT(Vector3::Dot(heading, root->transform().forward()), 0.9f * heading.magnitude());
        break;
      case Heads::Everywhere:
        EXPECT_LT(heading.magnitude(), 0.5f * system->startSpeed);
        break;
    }

    float furthest = 0;
    for (float t = 0; t < 2.0f; t += kStep) {
      system->Simulate(kStep);
      for (const Particle& p : system->particles())
        furthest = std::max(furthest, (system->WorldPosition(p) - root->transform().position()).magnitude());
    }
    EXPECT_LE(furthest, c.reach);
    EXPECT_GT(furthest, 0.3f) << "too small to see on a phone";
    if (c.looping) {
      EXPECT_TRUE(system->IsAlive());
      system->Stop();
      system->Simulate(system->startLifetime + kStep);
    }
    EXPECT_FALSE(system->IsAlive()) << "it ends by itself once stopped or spent";
    EXPECT_TRUE(log.Messages(LogLevel::Warning).empty()) << log.Text();
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty()) << log.Text();
  }
}

}  // namespace
}  // namespace zr
