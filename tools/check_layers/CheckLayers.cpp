/*
 * Checks the includes of a source tree against a table of modules and the rules between them.
 * RunCheckLayers reads the arguments and parses the table, and stops with status 2 if either is
 * bad, so it hands CheckTree only a table that parsed without errors. CheckTree walks the folders
 * the table names, resolves each include to a project path and asks the table whether the
 * including module may use the other. Faults are gathered as text and printed together at the end.
 */
#include "tools/check_layers/CheckLayers.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>

#include "tools/check_layers/IncludeScan.h"

namespace ziprail::layers {
namespace {

namespace fs = std::filesystem;

bool IsSource(const fs::path& file) {
  static const std::set<std::string> kExtensions = {".h", ".hpp", ".cpp", ".cc", ".inl"};
  return kExtensions.count(file.extension().string()) > 0;
}

// Paths come back relative to `root` with forward slashes, the form the table is asked about.
// Sorting them keeps the report in the same order whatever order the file system lists them in. A
// folder that doesn't exist adds nothing.
std::vector<std::string> SourcesUnder(const fs::path& root, const std::set<std::string>& folders) {
  std::vector<std::string> files;
  for (const auto& folder : folders) {
    std::error_code ec;
    if (!fs::is_directory(root / folder, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(root / folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_regular_file(ec) && IsSource(it->path()))
        files.push_back(it->path().lexically_relative(root).generic_string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// An empty file gives an empty string and one that can't be opened gives nullopt, so the callers
// can tell them apart.
std::optional<std::string> ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TreeCheck CheckTree(const fs::path& root, const LayerTable& table, const std::string& tableName) {
  TreeCheck check;
  const auto roots = table.Roots();
  // Handed to ProjectPath so that it can test paths relative to the root against the tree.
  const auto exists = [&root](const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(root / path, ec);
  };
  for (const auto& file : SourcesUnder(root, roots)) {
    ++check.files;
    const Module* from = table.ModuleOf(file);
    // Without a module there is no rule to apply, so the file counts as one fault and its includes
    // are not looked at.
    if (!from) {
      check.faults.push_back(file + ": in no module of " + tableName);
      continue;
    }
    const auto text = ReadFile(root / file);
    if (!text) {
      check.faults.push_back(file + ": can't be read");
      continue;
    }
    for (const auto& include : FindIncludes(*text)) {
      const auto target = ProjectPath(file, include, roots, exists);
      // An include that resolves to no project path is neither counted nor judged.
      if (!target) continue;
      ++check.includes;
      const std::string where =
          file + ":" + std::to_string(include.line) + ": includes \"" + include.name + "\": ";
      const Module* to = table.ModuleOf(*target);
      if (!to) {
        check.faults.push_back(where + *target + " is in no module of " + tableName);
      } else if (auto rule = table.Refusal(*from, *to)) {
        check.faults.push_back(where + "rule broken (" + *rule + " in " + tableName + ")");
      }
    }
  }
  return check;
}

// Returns 0 when nothing is refused, 1 when there are faults and 2 when the check could not run,
// which includes a request for help.
int RunCheckLayers(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty() || args.size() > 2 || args[0] == "--help" || args[0] == "-h") {
    err << "usage: check_layers ROOT [TABLE]   (TABLE defaults to ROOT/cmake/layers.txt)\n";
    return 2;
  }
  const fs::path root = args[0];
  const fs::path tablePath = args.size() == 2 ? fs::path(args[1]) : root / "cmake" / "layers.txt";
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    err << "check_layers: " << root.string() << " is not a folder\n";
    return 2;
  }
  const auto text = ReadFile(tablePath);
  if (!text) {
    err << "check_layers: can't read the table " << tablePath.string() << "\n";
    return 2;
  }
  // Faults name the table as the tree knows it: "cmake/layers.txt".
  const fs::path relative =
      fs::weakly_canonical(tablePath, ec).lexically_relative(fs::weakly_canonical(root, ec));
  // With root /p, the table /p/cmake/layers.txt is named "cmake/layers.txt". A table at /q/t.txt
  // would be "../q/t.txt", which starts outside the tree, so its path is shown as given.
  const std::string tableName = !relative.empty() && relative.begin()->string() != ".."
                                    ? relative.generic_string()
                                    : tablePath.string();

  std::vector<std::string> tableErrors;
  const LayerTable table = LayerTable::Parse(*text, tableErrors);
  // Every table error is printed before stopping, so one run shows them all.
  for (const auto& e : tableErrors) err << tableName << ": " << e << "\n";
  if (!tableErrors.empty()) return 2;

  const TreeCheck check = CheckTree(root, table, tableName);
  for (const auto& fault : check.faults) out << fault << "\n";
  out << "check_layers: " << check.files << " files, " << check.includes << " project includes, "
      << check.faults.size() << " refused by " << tableName << "\n";
  return check.faults.empty() ? 0 : 1;
}

}  // namespace ziprail::layers
