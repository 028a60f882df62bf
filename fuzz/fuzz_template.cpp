// Any text given to the template parser is refused or loads; a loaded
// template instantiates and destroys cleanly.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zr::Engine* engine = [] {
    auto* e = new zr::Engine();
    e->scenes().CreateScene("Fuzz");
    zr::Log::SetSink([](zr::LogLevel, std::string_view) {});
    return e;
  }();
  (void)engine;
  std::string text(reinterpret_cast<const char*>(data), size);
  zr::TemplateError error;
  if (auto t = zr::Template::Parse(text, "fuzz.json", &error))
    if (zr::SceneObject* copy = zr::Instantiate(*t)) zr::DestroyImmediate(copy);
  return 0;
}
