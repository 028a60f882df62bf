/*
 * Makes a randomly named directory under the system's temporary path, drawing new names until one
 * is newly created, and deletes it with its contents on destruction.
 */
#include "support/TempDir.h"

#include <random>
#include <system_error>

namespace zr::test {

TempDir::TempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto candidate = base / ("ziprail-test-" + std::to_string(rd()));
    std::error_code ec;
    if (std::filesystem::create_directory(candidate, ec)) {
      _path = candidate;
      return;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // Taking an error code keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(_path, ec);
}

}  // namespace zr::test
