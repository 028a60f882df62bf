/*
 * Prints, with no checks, how far a capsule pendulum on a CharacterJoint tilts from straight down
 * after pushes along z and x at three speeds.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "engine/physics/Physics.h"
#include "tests/engine/physics/Ragdoll.h"
#include "support/EngineFixture.h"
namespace zr {
TEST(Scratch, Swing) {
  for (float sp : {1.f, 3.f, 6.f}) for (int dir = 0; dir < 2; ++dir) {
    Engine e; e.SetFixedFrameTime(1.f/60.f); e.clock().fixedDeltaTime = 1.f/60.f; e.scenes().CreateScene("S");
    SceneObject* o = SceneObject::Create("P"); o->transform().SetPosition({0,5,0});
    auto* shape = o->AddComponent<CapsuleCollider>(); shape->SetRadius(0.05f); shape->SetHeight(0.6f); shape->SetCenter({0,-0.3f,0});
    auto* rb = o->AddComponent<Rigidbody>();
    auto* joint = o->AddComponent<CharacterJoint>(); joint->SetAxis({0,-1,0}); joint->SetSwingAxis({1,0,0}); joint->SetSwingLimits(20, 55);
    rb->AddForce(dir ? Vector3(sp,0,0) : Vector3(0,0,sp), ForceMode::VelocityChange);
    float maxA = 0, maxEnd = 0;
    // The late maximum takes the frames with f above 60, the last 59 of 120, so it shows the swing
    // left in about the final second.
    for (int f = 0; f < 120; ++f) { e.RunFrames(1); float a = Vector3::Angle(o->transform().TransformDirection(Vector3::down), Vector3::down); maxA = std::max(maxA, a); if (f > 60) maxEnd = std::max(maxEnd, a);}
    std::printf("push %s %.0f: max %.1f late max %.1f\n", dir ? "x" : "z", sp, maxA, maxEnd);
  }
}
}
