/*
 * Walks a resources folder and tries its files as their paths say they are used: data files are
 * only parsed as JSON, while templates and scenes are also built into a private engine and
 * destroyed again. A second pass does the same for template sources with other extensions.
 * Problems are collected in the result, and a file stops at its first one. Loading uses the global
 * resources root, so that is switched before the first load and restored on return.
 */
#include "engine/core/CheckResources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/JsonText.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TemplateModel.h"

namespace fs = std::filesystem;

namespace zr {
namespace {

// Sorted because directory iteration has no defined order. Only the last extension counts, so
// "A.json.json" matches ".json".
std::vector<std::string> FilesEndingIn(const fs::path& root, const std::string& extension) {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != extension) continue;
    out.push_back(it->path().lexically_relative(root).generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Restores the resources root (and empties the cache) however the check ends.
struct RootGuard {
  std::string previous;
  ~RootGuard() { Resources::SetRoot(previous); }
};

}  // namespace

// Scenes are tested first, so no data path can claim a scene file. With "stage.json" and
// "Materials/" as data paths, "Materials/wood.json" is data but "ui/stage.json" is a template,
// because a file entry must equal the whole path.
ResourceFileKind ClassifyResourcePath(std::string_view relativePath,
                                      const std::vector<std::string>& dataPaths) {
  const std::string scenes = std::string(Resources::kScenesFolder) + "/";
  if (relativePath.starts_with(scenes)) return ResourceFileKind::Scene;
  for (const std::string& data : dataPaths) {
    const bool folder = data.ends_with('/');
    if (folder ? relativePath.starts_with(data) : relativePath == data) return ResourceFileKind::Data;
  }
  return ResourceFileKind::Template;
}

const std::vector<std::string>& EngineDataPaths() {
  // Files of the render, audio and animation modules, read by their own loaders.
  static const std::vector<std::string> paths = {"Materials/", "Textures/", "Audio/", "Animators/",
                                                 "Animations/"};
  return paths;
}

ResourceCheck CheckResources(const std::string& root, const std::vector<std::string>& dataPaths) {
  ResourceCheck out;
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    out.failures.push_back(TemplateError{root, "", "no such folder", ""});
    return out;
  }
  // Declared before the engine, so it is destroyed after it: the engine's teardown still sees the
  // checked root.
  RootGuard guard{Resources::Root()};
  Resources::SetRoot(root);

  // A state of its own: singletons, settings and the ambient light the
  // checked content touches are the check's, never the caller's.
  Engine engine;
  engine.SetFixedFrameTime(1.f / 60.f);
  Scene& templates = engine.scenes().CreateScene("check_resources");

  for (const std::string& rel : FilesEndingIn(root, ".json")) {
    ++out.files;
    const std::string path = rel.substr(0, rel.size() - 5);  // without ".json"
    const std::string display = Resources::DisplayName(rel, "");
    auto fail = [&](TemplateError e) {
      if (e.file.empty()) e.file = display;
      out.failures.push_back(std::move(e));
    };

    std::ifstream in(fs::path(root) / rel, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets failbit without eofbit, which this catches; an empty file gets past it to
    // the JSON parser.
    if (!in.good() && !in.eof()) {
      fail(TemplateError{display, "", "could not be read", ""});
      continue;
    }
    nlohmann::json parsed;
    std::string why;
    if (!ParseJsonText(text, parsed, why)) {
      fail(TemplateError{display, "", "invalid JSON: " + why, ""});
      continue;
    }
    const ResourceFileKind kind = ClassifyResourcePath(rel, dataPaths);
    if (kind == ResourceFileKind::Data) continue;

    TemplateError error;
    // With its ".json": "A.json.json" is a file of its own, not resources/A.json.
    auto t = detail::LoadTemplateQuiet(rel, error);
    if (!t) {
      fail(std::move(error));
      continue;
    }
    Scene& scene = kind == ResourceFileKind::Scene ? engine.scenes().CreateScene("check " + path) : templates;
    std::vector<SceneObject*> roots;
    if (!detail::BuildModel(t->model(), nullptr, &scene, roots, error)) {
      fail(std::move(error));
      continue;
    }
    // Removed at once so that one file's objects are not around when the next is built. Start and
    // Update are not exercised, as no frame is run here.
    for (SceneObject* r : roots) engine.DestroyImmediate(r);
  }

  // Files other modules build templates from (models).
  for (const std::string& extension : Resources::TemplateSourceExtensions()) {
    for (const std::string& rel : FilesEndingIn(root, extension)) {
      const std::string path = rel.substr(0, rel.size() - extension.size());
      // For "Props/crate.obj" with extension ".obj", path is "Props/crate"; if "Props/crate.json"
      // exists, the first loop has already checked it.
      if (fs::exists(fs::path(root) / (path + ".json"), ec)) continue;  // the JSON template wins
      ++out.files;
      TemplateError error;
      auto t = detail::LoadTemplateQuiet(path, error);
      std::vector<SceneObject*> roots;
      // A null template short-circuits, so error keeps the load's message and no model is read.
      if (!t || !detail::BuildModel(t->model(), nullptr, &templates, roots, error)) {
        if (error.file.empty()) error.file = Resources::DisplayName(rel, "");
        out.failures.push_back(std::move(error));
        continue;
      }
      for (SceneObject* r : roots) engine.DestroyImmediate(r);
    }
  }
  return out;
}

}  // namespace zr
