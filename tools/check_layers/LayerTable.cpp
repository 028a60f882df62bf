/*
 * Turns the text of the layer table into modules with levels and a set of same-level edges, then
 * answers whether one module may include another. Parse reads top to bottom and checks each edge
 * against the modules already read, so the order of lines carries meaning. A lookup first maps
 * file paths to modules with ModuleOf, then hands two of those modules to Refusal, which compares
 * levels before it consults the edges.
 */
#include "tools/check_layers/LayerTable.h"

#include <algorithm>
#include <sstream>

namespace ziprail::layers {
namespace {

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> words;
  std::istringstream in{std::string(s)};
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// "engine/core" holds "engine/core/Find.cpp"; "engine/EngineComponents" holds
// "engine/EngineComponents.h".
bool Holds(std::string_view module, std::string_view path) {
  if (path == module) return true;
  if (path.size() <= module.size() || path.substr(0, module.size()) != module) return false;
  // The character after the prefix decides: engine/core does not hold engine/corelib/A.h, because
  // an 'l' follows.
  const char next = path[module.size()];
  if (next == '/') return true;
  // A dot counts only in the last part of the path, so engine/core does not hold
  // engine/core.old/A.h.
  return next == '.' && path.find('/', module.size()) == std::string_view::npos;
}

bool WellFormed(std::string_view module) {
  return !module.empty() && module.front() != '/' && module.back() != '/' &&
         module.find("//") == std::string_view::npos && module.find("..") == std::string_view::npos;
}

}  // namespace

LayerTable LayerTable::Parse(std::string_view text, std::vector<std::string>& errors) {
  LayerTable table;
  int level = -1;
  int lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    const size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = Trim(line);
    if (line.empty()) continue;
    const std::string where = "line " + std::to_string(lineNo) + ": ";

    if (const auto arrow = line.find("->"); arrow != std::string_view::npos) {
      const auto from = Words(line.substr(0, arrow));
      const auto to = Words(line.substr(arrow + 2));
      if (from.size() != 1 || to.size() != 1) {
        errors.push_back(where + "an edge names one module on each side of \"->\"");
        continue;
      }
      // These pointers lead into _modules and are good only until the next push_back, which may
      // move the elements. The edge set therefore stores paths.
      const Module* a = table.Find(from[0]);
      const Module* b = table.Find(to[0]);
      if (!a || !b) {
        errors.push_back(where + "edge names " + (!a ? from[0] : to[0]) + ", which no earlier line lists");
      } else if (a->level != level || b->level != level) {
        errors.push_back(where + "edge " + from[0] + " -> " + to[0] +
                         " must join two modules of the line just above it");
      } else if (a == b) {
        errors.push_back(where + "a module always includes its own files");
      } else {
        table._edges.emplace(a->path, b->path);
      }
      continue;
    }

    // The level rises even when names on the line are refused. A refused name is dropped alone;
    // the rest of its line stays.
    ++level;
    for (const auto& name : Words(line)) {
      if (!WellFormed(name)) {
        errors.push_back(where + "\"" + name + "\" is not a path of the tree");
      } else if (table.Find(name)) {
        errors.push_back(where + name + " is listed twice");
      } else {
        table._modules.push_back(Module{name, level});
      }
    }
  }
  return table;
}

const Module* LayerTable::Find(std::string_view path) const {
  for (const auto& m : _modules)
    if (m.path == path) return &m;
  return nullptr;
}

const Module* LayerTable::ModuleOf(std::string_view path) const {
  const Module* best = nullptr;
  // The longest match wins: with both engine and engine/core listed, engine/core/Find.cpp belongs
  // to engine/core.
  for (const auto& m : _modules)
    if (Holds(m.path, path) && (!best || m.path.size() > best->path.size())) best = &m;
  return best;
}

std::optional<std::string> LayerTable::Refusal(const Module& from, const Module& to) const {
  // Identity is tested by address, so both modules must come from this table; a copy of a module
  // would not count as the same one.
  if (&from == &to || to.level < from.level) return std::nullopt;
  if (to.level > from.level) return from.path + " may not include " + to.path + ", which sits above it";
  // Edges run one way and are not chained: A -> B and B -> C do not let A include C.
  if (_edges.count({from.path, to.path})) return std::nullopt;
  return from.path + " may not include " + to.path + ": same level, and no edge \"" + from.path + " -> " +
         to.path + "\"";
}

std::set<std::string> LayerTable::Roots() const {
  std::set<std::string> roots;
  for (const auto& m : _modules) roots.insert(m.path.substr(0, m.path.find('/')));
  return roots;
}

}  // namespace ziprail::layers
