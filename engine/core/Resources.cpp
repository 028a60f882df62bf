/*
 * Maps relative resource paths to files under one root folder and loads them as templates, text or
 * settings fields. A path passes IsSafePath and then Locate, which follows links to confirm that
 * the file lies under the root. Templates go through detail::LoadTemplateQuiet: cache, cycle and
 * depth checks, then the JSON compiler or a builder registered for the extension. Root, cache and
 * builders share one process-wide State, and changing the root drops the cached templates.
 */
#include "engine/core/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TemplateModel.h"
#include "engine/log/Log.h"

namespace fs = std::filesystem;

namespace zr {
namespace {

constexpr size_t kMaxFileBytes = 64u << 20;  // far above any real content; refuses runaway files
// Compared with the number of templates being compiled at once: the 32nd may start, a 33rd inside
// it is refused.
constexpr size_t kMaxNesting = 32;

struct State {
  std::string root;
  bool rootSet = false;
  std::unordered_map<std::string, std::shared_ptr<const Template>> cache;
  std::vector<std::string> loading;  // templates being compiled, outermost first (cycle detection)
  std::set<std::string, std::less<>> builtins;
  std::vector<std::pair<std::string, Resources::TemplateSource>> sources;  // extension, builder
};

// The state is built on the first call, so static initialisers in other source files can already
// register here.
State& S() {
  static State state;
  return state;
}

bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// Makes "Stage/A.json" and "Stage/A" share one cache key.
std::string_view StripJson(std::string_view path) {
  if (path.ends_with(".json")) path.remove_suffix(5);
  return path;
}

// The dot must be in the last part and have something after it: "Models/Rider.glb" counts,
// "v1.2/Rider" and "Rider." do not.
bool HasExtension(std::string_view path) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash) &&
         dot + 1 < path.size();
}

// A file that, with every symbolic link followed, is still under the root:
// a link inside resources/ must not make a safe path read from elsewhere.
bool IsFileInsideRoot(const fs::path& file) {
  if (!IsFile(file)) return false;
  std::error_code ec;
  fs::path root = fs::canonical(fs::path(Resources::Root()), ec);
  if (ec) return false;
  fs::path real = fs::canonical(file, ec);
  if (ec) return false;
  fs::path rel = real.lexically_relative(root);
  return !rel.empty() && *rel.begin() != "..";
}

// The file of a safe path: <root>/<path><ext> for the first extension that
// exists, else <root>/<path> itself when it names a file with an extension.
std::optional<fs::path> Locate(std::string_view path, std::initializer_list<std::string_view> extensions) {
  if (!Resources::IsSafePath(path)) return std::nullopt;
  fs::path base = fs::path(Resources::Root()) / fs::path(std::string(path));
  for (auto ext : extensions) {
    fs::path candidate = base;
    // Appended to the name, not swapped in: "Skins/Hand.L" becomes "Skins/Hand.L.json" and keeps
    // its ".L".
    candidate += std::string(ext);
    if (IsFileInsideRoot(candidate)) return candidate;
  }
  if (HasExtension(path) && IsFileInsideRoot(base)) return base;
  return std::nullopt;
}

std::optional<std::string> ReadFile(const fs::path& file) {
  std::error_code ec;
  auto size = fs::file_size(file, ec);
  if (ec || size > kMaxFileBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

std::string UnsafeMessage(std::string_view path) {
  return "resource path \"" + std::string(path) + "\" is not a relative path inside the resources folder";
}

}  // namespace

namespace Resources {

void SetRoot(std::string folder) {
  State& s = S();
  s.root = std::move(folder);
  s.rootSet = true;
  s.cache.clear();
}

// Picks a default on first use unless SetRoot came first, then keeps it; later changes to the
// environment variable go unnoticed.
const std::string& Root() {
  State& s = S();
  if (!s.rootSet) {
    s.root = FindDefaultRoot({}, {});
    if (s.root.empty()) s.root = "resources";
    s.rootSet = true;
  }
  return s.root;
}

std::string FindDefaultRoot(std::string_view argv0, std::string_view sourceFolder) {
  if (const char* env = std::getenv("ZIPRAIL_RESOURCES"); env && *env) return env;
  std::error_code ec;
  fs::path exe;
  // A bare program name was found through the shell's search and says nothing of its folder, so
  // the link /proc/self/exe, which Linux provides, is read instead.
  if (!argv0.empty() && argv0.find('/') != std::string_view::npos)
    exe = fs::absolute(fs::path(std::string(argv0)), ec);
  else
    exe = fs::read_symlink("/proc/self/exe", ec);
  if (!exe.empty()) {
    fs::path dir = exe.parent_path();
    for (const fs::path& candidate : {dir / "resources", dir.parent_path() / "resources"})
      if (IsFolder(candidate)) return candidate.lexically_normal().string();
  }
  if (!sourceFolder.empty() && IsFolder(fs::path(std::string(sourceFolder))))
    return std::string(sourceFolder);
  if (IsFolder("resources")) return "resources";
  return {};
}

bool UseDefaultRootFrom(std::string_view argv0, std::string_view sourceFolder) {
  std::string root = FindDefaultRoot(argv0, sourceFolder);
  // Needed because an environment value comes back unchecked; if it is no folder, this fails
  // without trying the other places.
  if (root.empty() || !IsFolder(root)) return false;
  SetRoot(std::move(root));
  return true;
}

bool IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  // Whole parts are compared, so "a/../b" is refused but "a..b" is allowed. After a trailing slash
  // start equals the size, the last part is empty and the loop ends.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

bool Exists(std::string_view path) {
  if (S().builtins.contains(path)) return true;
  if (Locate(path, {".json", ".txt"})) return true;
  for (const auto& [extension, build] : S().sources)
    if (Locate(path, {extension})) return true;
  return false;
}

std::vector<std::string> TemplateSourceExtensions() {
  std::vector<std::string> out;
  for (const auto& [extension, build] : S().sources) out.push_back(extension);
  return out;
}

// Replacing a builder keeps its place, and place matters: when two registered extensions both have
// a file for a path, the earlier one is used.
void AddTemplateSource(std::string extension, TemplateSource build) {
  for (auto& [ext, b] : S().sources)
    if (ext == extension) {
      b = std::move(build);
      return;
    }
  S().sources.emplace_back(std::move(extension), std::move(build));
}

void RegisterBuiltin(std::string path) { S().builtins.insert(std::move(path)); }

std::string DisplayName(std::string_view path, std::string_view extension) {
  fs::path root = fs::path(Root()).lexically_normal();
  std::string folder = root.filename().string();
  // A root written with a trailing slash has an empty last part: "data/resources/" takes
  // "resources" from its parent.
  if (folder.empty()) folder = root.parent_path().filename().string();
  std::string name = folder.empty() ? std::string(path) : folder + "/" + std::string(path);
  if (!extension.empty() && !HasExtension(path)) name += extension;
  return name;
}

std::shared_ptr<const Template> LoadTemplate(std::string_view path, TemplateError* error) {
  TemplateError err;
  auto t = detail::LoadTemplateQuiet(path, err);
  if (!t) {
    // Some failures, such as a missing template, come back without a file name. An unsafe path is
    // shown exactly as given.
    if (err.file.empty()) err.file = IsSafePath(path) ? DisplayName(StripJson(path)) : std::string(path);
    Log::Always(LogLevel::Error, err.ToString());
  }
  if (error) *error = std::move(err);
  return t;
}

// An unsafe path is logged, a missing or unreadable file is not. When both exist, .json comes
// before .txt.
std::optional<std::string> LoadText(std::string_view path) {
  if (!IsSafePath(path)) {
    Log::Always(LogLevel::Error, UnsafeMessage(path));
    return std::nullopt;
  }
  auto file = Locate(path, {".json", ".txt"});
  if (!file) return std::nullopt;
  return ReadFile(*file);
}

// Each condition tests for a failure, and file and text stay in scope in the branches after it, so
// the last branch can use both. LoadAsset passes a copy, which keeps a partly filled struct from
// its caller.
bool LoadAssetFields(std::string_view path, StructAccess& fields, TemplateError* error) {
  TemplateError err;
  bool ok = false;
  if (!IsSafePath(path)) {
    err = TemplateError{std::string(path), "", UnsafeMessage(path), ""};
  } else if (auto file = Locate(StripJson(path), {".json"}); !file) {
    err = TemplateError{DisplayName(StripJson(path)), "", "no such settings file", ""};
  } else if (auto text = ReadFile(*file); !text) {
    err = TemplateError{DisplayName(StripJson(path)), "", "could not be read", ""};
  } else {
    ok = detail::LoadFieldsFromJson(*text, DisplayName(StripJson(path)), fields, err);
  }
  if (!ok) Log::Always(LogLevel::Error, err.ToString());
  if (error) *error = std::move(err);
  return ok;
}

// Templates still held elsewhere stay alive through their shared pointers.
void ClearCache() { S().cache.clear(); }

void InstallSceneSource(SceneManager& scenes) {
  auto pathOf = [](const std::string& name) { return std::string(kScenesFolder) + "/" + name; };
  scenes.SetSceneSource(
      [pathOf](const std::string& name, Scene& scene) {
        auto t = LoadTemplate(pathOf(name));
        if (!t) return false;
        return BuildScene(*t, scene);
      },
      [pathOf](const std::string& name) {
        // The bare name is tested because the prefix would hide a leading slash: "/x" turns into
        // "Scenes//x", which no longer starts with one.
        return IsSafePath(name) && Locate(pathOf(name), {".json"}).has_value();
      });
}

}  // namespace Resources

namespace detail {

// Reports through error only and leaves logging to LoadTemplate. Failures are not cached, so a
// later call tries the file again.
std::shared_ptr<const Template> LoadTemplateQuiet(std::string_view path, TemplateError& error) {
  error = {};
  if (!Resources::IsSafePath(path)) {
    error.message = UnsafeMessage(path);
    return nullptr;
  }
  State& s = S();
  const std::string key(StripJson(path));
  if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;

  // A key still on the list means the template contains itself: with A loading B and B asking for
  // A, the message ends in "A -> B -> A".
  if (auto it = std::find(s.loading.begin(), s.loading.end(), key); it != s.loading.end()) {
    std::string chain;
    for (; it != s.loading.end(); ++it) chain += *it + " -> ";
    error.message = "templates nest in a cycle: " + chain + key;
    return nullptr;
  }
  if (s.loading.size() >= kMaxNesting) {
    error.message = "templates nest more than " + std::to_string(kMaxNesting) + " deep";
    return nullptr;
  }
  auto file = Locate(key, {".json"});
  const Resources::TemplateSource* source = nullptr;
  std::string sourcePath;
  if (!file) {
    for (const auto& [extension, build] : s.sources) {
      if (HasExtension(key)) break;
      file = Locate(key, {extension});
      if (file) {
        source = &build;
        sourcePath = key + extension;
        break;
      }
    }
  }
  if (!file) {
    error.message = "no template \"" + key + "\"";
    return nullptr;
  }
  // Named by the file itself: "Skins/Hand.L" is resources/Skins/Hand.L.json.
  const std::string shown =
      Resources::DisplayName(file->lexically_relative(fs::path(Resources::Root())).generic_string(), "");
  auto text = ReadFile(*file);
  if (!text) {
    error = TemplateError{shown, "", "could not be read", ""};
    return nullptr;
  }
  if (source) {
    // Copied: a builder may register sources or load templates itself.
    const Resources::TemplateSource build = *source;
    auto t = build(sourcePath, shown, *text, error);
    if (t) {
      s.cache.emplace(key, t);
    } else if (error.file.empty()) {
      error.file = shown;
    }
    return t;
  }
  // Listed only while compiling, so a nested load can detect a cycle, yet the same template used
  // twice side by side is not taken for one.
  s.loading.push_back(key);
  auto t = CompileTemplate(*text, shown, error);
  s.loading.pop_back();
  if (t) s.cache.emplace(key, t);
  return t;
}

}  // namespace detail
}  // namespace zr
