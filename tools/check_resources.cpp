// check_resources [FOLDER]: loads every .json file (and every model) under the resources folder
// (default: the game's), instantiating each template and scene once. Prints
// one line per failure and a summary; exits 1 when anything failed.
#include <iostream>
#include <string>

#include "engine/EngineComponents.h"
#include "engine/core/CheckResources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"
#include "game/GameComponents.h"
#include "game/GameResources.h"

namespace {

void RegisterComponents(zr::ComponentRegistry& registry) {
  zr::RegisterEngineComponents(registry);
  ziprail::RegisterGameComponents(registry);
}

}  // namespace

int main(int argc, char** argv) {
  std::string root;
  if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
    std::cout << "usage: check_resources [FOLDER]   (default: the game's resources folder)\n";
    return argc > 2 ? 2 : 0;
  }
  if (argc == 2) {
    root = argv[1];
  } else {
    if (!zr::Resources::UseDefaultRoot(argv[0])) {
      std::cerr << "check_resources: can't find the resources folder (set ZIPRAIL_RESOURCES)\n";
      return 2;
    }
    root = zr::Resources::Root();
  }

  RegisterComponents(zr::ComponentRegistry::Instance());
  zr::ResourceCheck report = zr::CheckResources(root, ziprail::GameDataPaths());
  for (const auto& failure : report.failures) std::cout << failure.ToString() << "\n";
  std::cout << "check_resources: " << report.files << " files, " << report.failures.size() << " failed\n";
  return report.failures.empty() ? 0 : 1;
}
