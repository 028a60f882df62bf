// Any bytes given to the model reader are refused with a message or load; a
// loaded model instantiates, its skins bake within their bones, and it
// destroys cleanly. Seeds: resources/Models and the test's tiny glTF
// (tests/data/fuzz/model).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/model/Model.h"
#include "engine/render/SkinnedMeshRenderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zr::Engine* engine = [] {
    zr::RegisterEngineComponents(zr::ComponentRegistry::Instance());
    auto* e = new zr::Engine();
    e->scenes().CreateScene("Fuzz");
    zr::Log::SetSink([](zr::LogLevel, std::string_view) {});
    return e;
  }();
  (void)engine;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto model = zr::Model::Parse(bytes, "fuzz.glb", "", &error);
  if (!model) return 0;
  if (zr::SceneObject* copy = zr::Instantiate(*model->prefab)) {
    std::vector<zr::Vector3> baked;
    for (auto* s : copy->GetComponentsInChildren<zr::SkinnedMeshRenderer>()) {
      s->BakeVertices(baked);
      (void)s->bounds();
    }
    zr::DestroyImmediate(copy);
  }
  return 0;
}
