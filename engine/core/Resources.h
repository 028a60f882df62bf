#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Template.h"

// The game's content under one folder, the resources root:
//   resources/Stage/Stage12.json   a template       Resources::LoadTemplate("Stage/Stage12")
//   resources/Scenes/InGame.json   a scene          SceneManager::LoadScene("InGame")
//   resources/stage.json           a text resource  Resources::LoadText("stage")
//   resources/AppConfig.json       a settings asset Resources::LoadAsset("AppConfig", config)
// Resource paths are relative to the root, without the extension, '/'
// separated. They come from content, so they are outside input: absolute
// paths and ".." are refused and a path never leaves the root, not even
// through a symbolic link inside it (links that stay inside are fine).
//
// The root defaults to, in order: the ZIPRAIL_RESOURCES environment variable;
// a "resources" folder next to the executable or one level up; the source
// tree's folder (ZIPRAIL_SOURCE_RESOURCES, when the executable's target
// defines it); "resources" in the working directory.

#ifdef ZIPRAIL_SOURCE_RESOURCES
#define ZR_DETAIL_SOURCE_RESOURCES ZIPRAIL_SOURCE_RESOURCES
#else
#define ZR_DETAIL_SOURCE_RESOURCES ""
#endif

namespace zr {

class SceneManager;

namespace Resources {

// Sets the root folder (and forgets every cached template).
void SetRoot(std::string folder);
const std::string& Root();

// The default root as described above; "" when none of them is a folder.
std::string FindDefaultRoot(std::string_view argv0, std::string_view sourceFolder = {});
// Sets the root to FindDefaultRoot(...). False (root unchanged) when there is none.
bool UseDefaultRootFrom(std::string_view argv0, std::string_view sourceFolder);
namespace {
// Call from main with argv[0]. Inline here so the source-tree fallback is the
// one the calling executable was built with.
inline bool UseDefaultRoot(std::string_view argv0) {
  return UseDefaultRootFrom(argv0, ZR_DETAIL_SOURCE_RESOURCES);
}
}  // namespace

// Relative, no "..", no backslashes, not empty.
bool IsSafePath(std::string_view path);
// A template, text or settings file at the path (with .json or .txt added,
// or as given when it has an extension), or a resource made in code.
bool Exists(std::string_view path);
// Resources that exist without a file (generated meshes, synthesised clips).
void RegisterBuiltin(std::string path);
// The path as messages name it: "resources/Stage/Stage1.json".
std::string DisplayName(std::string_view path, std::string_view extension = ".json");

// The template at resources/<path>.json, parsed and checked once and then
// shared. Null (the error logged and stored in *error) when it is missing,
// unsafe or refused.
std::shared_ptr<const Template> LoadTemplate(std::string_view path, TemplateError* error = nullptr);

// The text of resources/<path>.json or resources/<path>.txt (or of the path
// as given, when it has an extension). nullopt when missing or unsafe.
std::optional<std::string> LoadText(std::string_view path);

// Fills a plain struct with Fields() from resources/<path>.json, refusing
// unknown keys and bad values like templates do. On failure `out` is left
// as it was, the error is logged and stored in *error.
bool LoadAssetFields(std::string_view path, StructAccess& fields, TemplateError* error = nullptr);
template <HasFields T>
requires std::is_copy_constructible_v<T>
bool LoadAsset(std::string_view path, T& out, TemplateError* error = nullptr) {
  T copy = out;
  detail::StructAccessImpl<T> access(copy);
  if (!LoadAssetFields(path, access, error)) return false;
  out = std::move(copy);
  return true;
}

// Templates made from files of other kinds (models: "Models/Rider" is
// resources/Models/Rider.glb). The module that reads such files registers a
// builder for its extension, so the core knows no formats. A builder gets the
// resource path with its extension (to read files beside it with LoadText),
// the file's name for messages and its bytes, and returns the template or
// null with `error` filled. A JSON template of the same path wins; the result
// is cached like any template.
using TemplateSource = std::function<std::shared_ptr<const Template>(
    const std::string& path, const std::string& file, const std::string& bytes, TemplateError& error)>;
void AddTemplateSource(std::string extension, TemplateSource build);
// The extensions with a builder (".glb", ...), in the order they were added.
std::vector<std::string> TemplateSourceExtensions();

// Forgets every cached template (the next load reads the file again).
void ClearCache();

// Scenes are templates in this folder: LoadScene("InGame") builds
// resources/Scenes/InGame.json.
inline constexpr std::string_view kScenesFolder = "Scenes";
// Makes `scenes` build scenes from resources/Scenes/.
void InstallSceneSource(SceneManager& scenes);

}  // namespace Resources
}  // namespace zr
