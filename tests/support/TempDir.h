#pragma once
#include <filesystem>
#include <string>

namespace zr::test {

// A fresh folder under the system temp dir, removed with everything in it when
// the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return _path; }
  std::string str() const { return _path.string(); }

 private:
  std::filesystem::path _path;
};

}  // namespace zr::test
