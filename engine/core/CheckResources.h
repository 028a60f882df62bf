#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Template.h"

namespace zr {

// What the game's loaders make of a .json file under the resources folder,
// decided from its path as they decide it, never from its content: a file
// the game would refuse must not pass as something else.
//   Scene     "Scenes/<name>.json", what SceneManager::LoadScene("<name>") builds
//   Data      a file named in the data paths ("stage.json"), or one under a
//             folder named there ("Materials/"): read as text by a loader of
//             its own, so checked as JSON only
//   Template  anything else, what Resources::LoadTemplate reads
enum class ResourceFileKind { Template, Scene, Data };

// `relativePath` is '/' separated, from the root, with its ".json". Entries of
// `dataPaths` ending in '/' are folders; the others are files.
ResourceFileKind ClassifyResourcePath(std::string_view relativePath,
                                      const std::vector<std::string>& dataPaths);

// The folders the engine's own loaders read as data: materials, texture
// recipes and sound recipes.
const std::vector<std::string>& EngineDataPaths();

struct ResourceCheck {
  int files = 0;                        // .json files looked at
  std::vector<TemplateError> failures;  // at most one per file, in path order
};

// Loads every .json file under `root`: templates and scenes are parsed and
// instantiated once into a headless engine of its own, data files parsed as
// JSON. Component types must be registered beforehand (the checker tool
// registers the engine's and the game's), and the game's data paths given
// (the tool passes the game's). The resources root and cache are as before
// when it returns.
ResourceCheck CheckResources(const std::string& root,
                             const std::vector<std::string>& dataPaths = EngineDataPaths());

}  // namespace zr
