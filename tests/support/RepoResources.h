#pragma once
#include <filesystem>
#include <string>

namespace zr::test {

// resources/ of this checkout (tests/support/ is two folders below the root).
inline std::string RepoResources() {
  return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "resources").string();
}

}  // namespace zr::test
