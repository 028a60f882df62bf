#pragma once
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ziprail::layers {

// One module of the table: a folder, or a file path without its extension.
struct Module {
  std::string path;
  int level = 0;  // 0 is the bottom line
};

// The table of allowed include edges (cmake/layers.txt): one level per line,
// bottom first; a module may include its own files, every module on an
// earlier line, and a module of its own line only through an "A -> B" edge.
class LayerTable {
 public:
  // Reads the table. Faults of the table itself (a module listed twice, an
  // edge naming an unknown module or leaving its level) are appended to
  // `errors` as "line N: ..." and leave the faulty line out.
  static LayerTable Parse(std::string_view text, std::vector<std::string>& errors);

  // The module a path of the tree (relative, '/'-separated) belongs to: the
  // longest module that is a folder holding it, or the path itself without
  // its extension. nullptr when no module holds it.
  const Module* ModuleOf(std::string_view path) const;

  // nullopt when `from` may include `to`, otherwise the rule that refuses it.
  std::optional<std::string> Refusal(const Module& from, const Module& to) const;

  // The top folders the modules live in ("engine", "game", ...), sorted.
  std::set<std::string> Roots() const;

  const std::vector<Module>& modules() const { return _modules; }

 private:
  const Module* Find(std::string_view path) const;

  std::vector<Module> _modules;
  std::set<std::pair<std::string, std::string>> _edges;
};

}  // namespace ziprail::layers
