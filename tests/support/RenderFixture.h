/*
 * Extends the engine fixture with the render components and two builders for the usual scene
 * content, a camera and a primitive mesh. The builders return the component, from which a test can
 * go on configuring. The base SetUp runs first, and a derived fixture that overrides SetUp has to
 * call this one.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDrawList.h"
#include "support/EngineFixture.h"

namespace zr::test {

// An engine with the render components registered.
class RenderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterRenderComponents(ComponentRegistry::Instance());
  }

  Camera* MakeCamera(Vector3 position, Vector3 euler, bool main = true) {
    SceneObject* o = SceneObject::Create("Camera");
    // Tag and transform are set before the camera is added, so the component finds them in place
    // from its start.
    if (main) o->SetTag(std::string(Camera::kMainCameraTag));
    o->transform().SetPosition(position);
    o->transform().SetEulerAngles(euler);
    return o->AddComponent<Camera>();
  }

  MeshRenderer* MakeMesh(const char* name, PrimitiveType type, Vector3 position,
                         std::shared_ptr<Material> material = nullptr) {
    SceneObject* o = SceneObject::Create(name);
    o->transform().SetPosition(position);
    o->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::GetPrimitive(type));
    auto* r = o->AddComponent<MeshRenderer>();
    // Without a material the renderer keeps whatever it starts with.
    if (material) r->SetSharedMaterial(std::move(material));
    return r;
  }
};

}  // namespace zr::test
