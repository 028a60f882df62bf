#pragma once
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ziprail::layers {

// One #include directive of a source file.
struct Include {
  int line = 0;      // 1-based
  std::string name;  // as written between the quotes or angle brackets
  bool quoted = false;
};

// Every #include directive of a source text, in order. Directives inside
// comments or #if 0 blocks are listed too: a refused include there is cheap
// to drop, and a checker that skips them could be fooled.
std::vector<Include> FindIncludes(std::string_view text);

// The tree path an include of `includer` (a tree path) names, when it is one
// of the project's: a name starting with one of `roots` is taken from the tree
// root, as the include path of every target does; any other quoted name is
// looked for beside the includer first, as the compiler does (`exists` says
// whether a tree path is a file). nullopt for system and library headers.
std::optional<std::string> ProjectPath(std::string_view includer, const Include& include,
                                       const std::set<std::string>& roots,
                                       const std::function<bool(const std::string&)>& exists);

}  // namespace ziprail::layers
