/*
 * Bakes a navigation mesh from a small stage of box colliders and walks agents across it, checking
 * path status, route and resting place. The fixture lays out the stage but bakes nothing; the
 * surface does that on the first frame, so most tests run one frame before they query the mesh or
 * set a destination. Further frames then move the agent. Queries go through static NavMesh
 * functions, which see whatever the surface has baked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace zr {
namespace {

// A 20 x 20 floor (top at y = 0) with a wall across the middle that leaves a
// way round at both ends, and a closed pen in one corner.
class NavigationTest : public test::EngineTest {
 protected:
  // The wall covers z from -6 to 6 on a floor that reaches 10 each way, which leaves 4 units free
  // at either end.
  void SetUp() override {
    EngineTest::SetUp();
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Box("Wall", {0, 1, 0}, {1, 2, 12});
    // The pen round (6, 0, -7): four walls with no gap.
    Box("PenN", {6, 1, -4.5f}, {5, 2, 1});
    Box("PenS", {6, 1, -9.5f}, {5, 2, 1});
    // The side walls overlap the ends of the other two by half a unit, which closes the corners.
    // Inside remains a floor of 4 x 4 units that no path from outside reaches.
    Box("PenE", {8.5f, 1, -7}, {1, 2, 6});
    Box("PenW", {3.5f, 1, -7}, {1, 2, 6});
    // A body is not part of the mesh: agents walk through where it stands now.
    auto* crate = Box("Crate", {-6, 0.5f, 4}, {1, 1, 1});
    // Being kinematic keeps the crate where it is put; it is having a body at all that leaves it
    // out of the bake.
    crate->AddComponent<Rigidbody>()->SetIsKinematic(true);
    surface = SceneObject::Create("Surface")->AddComponent<NavMeshSurface>();
  }

  // The position is the box's centre and the size its full extent: the floor at y = -0.5 with
  // height 1 has its top at 0.
  SceneObject* Box(const std::string& name, const Vector3& at, const Vector3& size) {
    auto* o = SceneObject::Create(name);
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }

  NavMeshAgent* Agent(const Vector3& at) {
    auto* o = SceneObject::Create("Agent");
    o->transform().SetPosition(at);
    return o->AddComponent<NavMeshAgent>();
  }

  NavMeshSurface* surface = nullptr;
};

TEST_F(NavigationTest, TheSurfaceBakesTheStaticCollidersWhenTheStageStarts) {
  EXPECT_FALSE(surface->hasData());
  Frames(1);
  ASSERT_TRUE(surface->hasData());
  EXPECT_GT(surface->polygonCount(), 0);
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({-5, 0.3f, 0}, hit, 1));
  EXPECT_NEAR(hit.position.y, 0, 0.15f) << "on the floor's top";
  EXPECT_FALSE(NavMesh::SamplePosition({0, 2.5f, 0}, hit, 0.3f))
      << "the wall's top is too narrow to stand on";
  // The crate covers half a unit to each side of this point, so had it been baked in, no floor
  // would lie within 0.1.
  EXPECT_TRUE(NavMesh::SamplePosition({-6, 0, 4}, hit, 0.1f)) << "the crate has a body: floor under it";
}

TEST_F(NavigationTest, AnAgentWalksRoundTheWallToAReachableTargetAndStopsThere) {
  NavMeshAgent* agent = Agent({-5, 0, 0});
  agent->speed = 4;
  Frames(1);
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  // A straight path has just its start and end as corners.
  EXPECT_GT(agent->pathCorners().size(), 2u) << "a bend round the wall";
  // Stepping one frame at a time catches an agent that cuts through the wall and still arrives.
  // The way round is at least 7.5 + 1 + 7.5 = 16 units.
  for (int i = 0; i < 60 * 12; ++i) {
    Frames(1);
    const Vector3 p = agent->transform().position();
    ASSERT_FALSE(std::fabs(p.x) < 0.5f + agent->radius && std::fabs(p.z) < 6)
        << "inside the wall at frame " << i;
  }
  const Vector3 end = agent->transform().position();
  EXPECT_NEAR(end.x, 5, 0.05f);
  EXPECT_NEAR(end.z, 0, 0.05f);
  EXPECT_NEAR(end.y, 0, 0.15f);
  EXPECT_NEAR(agent->remainingDistance(), 0, 0.05f);
  EXPECT_EQ(agent->velocity(), Vector3::zero);
}

TEST_F(NavigationTest, AnAgentStopsAtTheNearestReachablePointOfAnUnreachableTarget) {
  NavMeshAgent* agent = Agent({-5, 0, -7});
  Frames(1);
  // The target lies on the floor inside the pen, so it is accepted, and only the status tells that
  // the path falls short.
  ASSERT_TRUE(agent->SetDestination({6, 0, -7}));
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
  Frames(60 * 10);
  const Vector3 end = agent->transform().position();
  // The west wall is centred on x = 3.5 and 1 thick, so its outer face is at 3.
  EXPECT_LT(end.x, 3.5f - 0.5f) << "outside the pen's west wall";
  EXPECT_GT(end.x, 2.f) << "as near the pen as the agent can stand";
  EXPECT_NEAR(end.z, -7, 0.5f);
  EXPECT_EQ(agent->velocity(), Vector3::zero);
  Frames(60);
  EXPECT_EQ(agent->transform().position(), end) << "it stays stopped";
}

TEST_F(NavigationTest, StoppingDistanceIsStopAndOffMeshDestinationsAreRefused) {
  NavMeshAgent* agent = Agent({-5, 0, 8});
  agent->stoppingDistance = 2;
  Frames(1);
  EXPECT_FALSE(agent->SetDestination({50, 0, 50})) << "far off the mesh";
  ASSERT_TRUE(agent->SetDestination({5, 0, 8}));
  Frames(60 * 6);
  // The target at x = 5 less the stopping distance of 2 gives 3; z = 8 is past the wall's end, so
  // the way is straight.
  EXPECT_NEAR(agent->transform().position().x, 3, 0.1f);

  agent->SetIsStopped(true);
  agent->SetDestination({-5, 0, 8});
  Frames(60);
  EXPECT_NEAR(agent->transform().position().x, 3, 0.1f) << "a stopped agent stays put";
  // The destination given while stopped is kept, so releasing the agent is enough: it walks
  // towards -5 and halts 2 short, at -3.
  agent->SetIsStopped(false);
  Frames(60 * 5);
  EXPECT_NEAR(agent->transform().position().x, -3, 0.1f);
}

TEST_F(NavigationTest, ASurfaceWithNothingToBakeSaysSoAndAgentsWaitForAMesh) {
  test::LogCapture log(true);
  auto* empty = SceneObject::Create("EmptySurface");
  auto* own = empty->AddComponent<NavMeshSurface>();
  // The surface collects only from its children and has none, so the bake comes up empty although
  // the stage is full of colliders.
  own->collectObjects = NavMeshSurface::CollectObjects::Children;
  own->buildOnStart = false;
  EXPECT_FALSE(own->BuildNavMesh());
  EXPECT_NE(log.Text().find("no navigation mesh baked"), std::string::npos) << log.Text();

  // No frame has run yet, so the surface can still be kept from baking by itself.
  surface->buildOnStart = false;
  NavMeshAgent* agent = Agent({-5, 0, 0});
  // Here false does not mean refused: the destination stays pending, and the agent sets off after
  // the bake below without being told again.
  EXPECT_FALSE(agent->SetDestination({-2, 0, 0}));
  EXPECT_TRUE(agent->pathPending());
  Frames(10);
  ASSERT_TRUE(surface->BuildNavMesh());
  Frames(120);
  EXPECT_NEAR(agent->transform().position().x, -2, 0.05f);
}

}  // namespace
}  // namespace zr
