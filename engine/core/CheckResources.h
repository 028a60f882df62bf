#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Template.h"

namespace zr {

// How the checker treats a .json file under the resources folder, by its top level:
//   Scene     an object with "scene"
//   Template  an object with any of "components", "children", "template",
//             "position", "rotation", "scale", "layer", "tag", "active"
//   Data      anything else (the stage list, catalogues, settings assets):
//             checked as JSON only
enum class ResourceFileKind { Template, Scene, Data };

// The kind of a file's text; Data for text that is not JSON at all.
ResourceFileKind ClassifyResourceFile(std::string_view jsonText);

struct ResourceCheck {
  int files = 0;                        // .json files looked at
  std::vector<TemplateError> failures;  // at most one per file, in path order
};

// Loads every .json file under `root`: templates and scenes are parsed and
// instantiated once into a headless engine of its own, data files parsed as
// JSON. Component types must be registered beforehand (the checker tool
// registers the engine's and the game's). The resources root and cache are
// as before when it returns.
ResourceCheck CheckResources(const std::string& root);

}  // namespace zr
