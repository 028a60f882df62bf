// Any text given to the template parser is refused or loads; a loaded
// template or scene builds, runs two frames and destroys cleanly. The
// engine's and the game's component types are registered as in the app, and
// resources/ is the root, so fuzzed components reach the field loader, the
// applier and their own Start and Update, and nested templates and resource
// paths can name the game's own content.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/EngineComponents.h"
#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/EventSystem.h"
#include "game/GameComponents.h"

namespace {

zr::Engine& FuzzEngine() {
  static zr::Engine* engine = [] {
    if (!zr::Resources::UseDefaultRoot("")) {  // without the game's content most inputs are refused early
      std::fprintf(stderr, "fuzz_template: no resources/ folder found (set ZIPRAIL_RESOURCES)\n");
      std::exit(1);
    }
    auto* e = new zr::Engine();
    zr::Log::SetSink([](zr::LogLevel, std::string_view) {});  // the engine's run starts on stderr
    e->SetFixedFrameTime(1.f / 60.f);
    zr::InstallInput(*e);
    zr::InstallUi(*e);
    zr::Audio::Install(*e);
    auto& registry = zr::ComponentRegistry::Instance();
    zr::RegisterEngineComponents(registry);
    ziprail::RegisterGameComponents(registry);
    e->scenes().CreateScene("Fuzz");
    return e;
  }();
  return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zr::Engine& engine = FuzzEngine();
  const std::string text(reinterpret_cast<const char*>(data), size);
  zr::TemplateError error;
  auto t = zr::Template::Parse(text, "fuzz.json", &error);
  if (!t) return 0;
  if (t->isScene()) {
    zr::Scene& scene = engine.scenes().CreateScene("FuzzScene");
    zr::BuildScene(*t, scene);
    engine.RunFrames(1);
    engine.scenes().UnloadSceneAsync(&scene);
    engine.RunFrames(1);  // unloaded at the end of this second frame
  } else if (zr::SceneObject* copy = zr::Instantiate(*t)) {
    const zr::Ref<zr::SceneObject> root(copy);  // a fuzzed component may destroy its own object
    engine.RunFrames(2);
    if (zr::SceneObject* live = root.get()) zr::DestroyImmediate(live);
  }
  return 0;
}
