#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/check_layers/LayerTable.h"

namespace ziprail::layers {

// What checking a tree against the table found.
struct TreeCheck {
  int files = 0;     // source files read
  int includes = 0;  // includes of project files among them
  // One line per refused include or file outside every module:
  // "engine/core/Find.cpp:3: includes \"game/data/X.h\": rule broken (...)".
  std::vector<std::string> faults;
};

// Reads every source file (.h, .hpp, .cpp, .cc, .inl) under the table's top
// folders of `root` and checks each project include against `table`.
// `tableName` is how the faults name the table.
TreeCheck CheckTree(const std::filesystem::path& root, const LayerTable& table, const std::string& tableName);

// The command: check_layers ROOT [TABLE] (TABLE defaults to ROOT/cmake/layers.txt).
// Prints the faults and a summary to `out`, usage and table faults to `err`.
// Returns 0 when every include is allowed, 1 when one is not, 2 when the
// arguments or the table are unusable.
int RunCheckLayers(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ziprail::layers
