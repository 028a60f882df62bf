/*
 * Pulls the #include lines out of a source text and works out which of them point into the project
 * tree. FindIncludes cuts the text into numbered lines, and ParseDirective judges each line alone.
 * ProjectPath then turns one found name into a normalized tree path, or into nothing for headers
 * outside the roots.
 */
#include "tools/check_layers/IncludeScan.h"

#include <algorithm>
#include <filesystem>

namespace ziprail::layers {
namespace {

std::string_view SkipBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// Blanks may stand on either side of the '#'. An include whose operand is a macro, or whose
// closing mark is not on the line, gives nothing.
std::optional<Include> ParseDirective(std::string_view line) {
  line = SkipBlanks(line);
  if (line.empty() || line.front() != '#') return std::nullopt;
  line = SkipBlanks(line.substr(1));
  constexpr std::string_view kInclude = "include";
  if (line.substr(0, kInclude.size()) != kInclude) return std::nullopt;
  line = SkipBlanks(line.substr(kInclude.size()));
  if (line.empty() || (line.front() != '"' && line.front() != '<')) return std::nullopt;
  const char close = line.front() == '"' ? '"' : '>';
  const auto end = line.find(close, 1);
  if (end == std::string_view::npos) return std::nullopt;
  return Include{0, std::string(line.substr(1, end - 1)), close == '"'};
}

std::string FirstFolder(const std::string& path) { return path.substr(0, path.find('/')); }

}  // namespace

std::vector<Include> FindIncludes(std::string_view text) {
  std::vector<Include> found;
  int lineNo = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = std::min(text.find('\n', pos), text.size());
    ++lineNo;
    if (auto include = ParseDirective(text.substr(pos, end - pos))) {
      include->line = lineNo;
      found.push_back(std::move(*include));
    }
    pos = end + 1;
  }
  return found;
}

std::optional<std::string> ProjectPath(std::string_view includer, const Include& include,
                                       const std::set<std::string>& roots,
                                       const std::function<bool(const std::string&)>& exists) {
  namespace fs = std::filesystem;
  const std::string fromRoot = fs::path(include.name).lexically_normal().generic_string();
  // The slash test matters because FirstFolder returns the whole string when there is no '/', so a
  // bare name equal to a root would pass.
  if (include.name.find('/') != std::string::npos && roots.count(FirstFolder(include.name))) return fromRoot;
  if (!include.quoted) return std::nullopt;
  // From engine/core/A.cpp, "../render/B.h" becomes engine/render/B.h.
  const std::string beside =
      (fs::path(std::string(includer)).parent_path() / include.name).lexically_normal().generic_string();
  if (roots.count(FirstFolder(beside)) && exists(beside)) return beside;
  return std::nullopt;
}

}  // namespace ziprail::layers
