#pragma once
// Where animators and players find their clips, by one kind of name:
//
//   "Animations/TitleShow"   a JSON clip file, resources/Animations/TitleShow.json
//   "Models/Rider#Idle"      the clip "Idle" of the model "Models/Rider"
//
// Model clips are registered by model code: it registers each clip of a
// model it loads under "<model path>#<clip name>", and it may install a model
// loader, which the library calls once for a model whose clips are asked for
// before anyone loaded it:
//
//   ClipLibrary::SetModelLoader([](std::string_view model) { return LoadModelClips(model); });
//   ClipLibrary::Register("Models/Rider#Idle", idleClip);
#include <functional>
#include <string>
#include <string_view>

#include "engine/animation/AnimationClip.h"

namespace zr {

class ClipLibrary {
 public:
  // Loads the model at that resource path and registers its clips; false
  // when the model cannot be loaded.
  using ModelLoader = std::function<bool(std::string_view modelPath)>;

  // A clip for "<model path>#<clip name>"; registering a name again replaces it.
  static void Register(std::string name, ClipPtr clip);
  static void SetModelLoader(ModelLoader loader);

  // The clip of that name; null, with the reason in *error, when there is none.
  static ClipPtr Find(std::string_view name, std::string* error = nullptr);

  // Whether a name is of the "model#clip" kind.
  static bool IsModelClipName(std::string_view name) { return name.find('#') != std::string_view::npos; }

  // Registered clips, the loader and the loaded clip files belong to the
  // current run (engine/state): a new engine starts with none.
  // Clear forgets them in this run.
  static void Clear();
};

}  // namespace zr
