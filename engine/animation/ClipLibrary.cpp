#include "engine/animation/ClipLibrary.h"

#include <map>
#include <set>

#include "engine/animation/AnimationClipLoader.h"
#include "engine/state/StateContext.h"

namespace zr {
namespace {

struct LibraryState {
  std::map<std::string, ClipPtr, std::less<>> clips;
  std::set<std::string, std::less<>> modelsTried;
};

// Registered clips and the models the loader was asked for belong to the run.
LibraryState& S() { return StateContext::Current().Get<LibraryState>(); }

// The loader is the process's, installed once with the component types and the
// template sources, so every run (made before or after) can ask it.
ClipLibrary::ModelLoader& Loader() {
  static ClipLibrary::ModelLoader loader;
  return loader;
}

}  // namespace

void ClipLibrary::Register(std::string name, ClipPtr clip) { S().clips[std::move(name)] = std::move(clip); }

void ClipLibrary::SetModelLoader(ModelLoader loader) {
  Loader() = std::move(loader);
  S().modelsTried.clear();
}

ClipPtr ClipLibrary::Find(std::string_view name, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return ClipPtr{};
  };
  if (name.empty()) return fail("no clip named");
  if (!IsModelClipName(name)) {
    TemplateError e;
    ClipPtr clip = LoadAnimationClip(name, &e);
    return clip ? clip : fail(e.ToString());
  }
  LibraryState& s = S();
  if (auto it = s.clips.find(name); it != s.clips.end() && it->second) return it->second;
  const std::string_view model = name.substr(0, name.find('#'));
  const ModelLoader& loader = Loader();
  if (loader && s.modelsTried.insert(std::string(model)).second) {
    if (!loader(model))
      return fail("no clip \"" + std::string(name) + "\": the model \"" + std::string(model) +
                  "\" could not be loaded");
    if (auto it = s.clips.find(name); it != s.clips.end() && it->second) return it->second;
  }
  return fail("no clip \"" + std::string(name) + "\" (model clips are registered when their model loads)");
}

void ClipLibrary::Clear() {
  S().clips.clear();
  S().modelsTried.clear();
  ClearAnimationClipCache();
}

}  // namespace zr
