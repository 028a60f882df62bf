#pragma once
#include <string>

#include "engine/platform/PlayerPrefs.h"
#include "support/TempDir.h"

namespace zr::test {

// A store file in a fresh folder. Open() points PlayerPrefs at it; Close()
// lets go of it, and so does the object when it goes, so a test that stops
// early leaves no connection to a removed file behind.
class TempStore {
 public:
  TempStore() = default;
  TempStore(const TempStore&) = delete;
  TempStore& operator=(const TempStore&) = delete;
  ~TempStore() { Close(); }

  void Open() {
    PlayerPrefs::UseStoreForTests(path());
    _open = true;
  }
  void Close() {
    if (_open) PlayerPrefs::Close();
    _open = false;
  }
  std::string path() const { return (dir.path() / "prefs.sqlite3").string(); }

  TempDir dir;

 private:
  bool _open = false;
};

}  // namespace zr::test
