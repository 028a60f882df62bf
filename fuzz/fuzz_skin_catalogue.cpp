// Any text given as the skin catalogue is read or refused without a crash;
// what is read is in display order and every entry makes a record.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/SkinDataReader.h"

using App::Core::Service::SkinDataReader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    zr::Log::SetSink([](zr::LogLevel, std::string_view) {});
    // Records read the stored lock states: an empty store of our own.
    static char folder[] = "/tmp/fuzz_skin_catalogue.XXXXXX";
    if (mkdtemp(folder)) {
      zr::PlayerPrefs::UseStoreForTests(std::string(folder) + "/prefs.sqlite3");
      std::atexit([] {
        zr::PlayerPrefs::Close();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
      });
    }
    return true;
  }();
  (void)ready;
  const auto entries =
      SkinDataReader::ParseCatalogue(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  for (size_t i = 1; i < entries.size(); ++i)
    if (entries[i - 1].sort > entries[i].sort) __builtin_trap();
  volatile size_t sink = 0;
  for (const auto& e : entries) {
    const auto record = SkinDataReader::CovertSkinData(e, e.skinId);
    if (!record.Selected || record.SkinId != e.skinId) __builtin_trap();
    sink = sink + record.GetObjectPath().size() + record.GetIconPath().size();
  }
  return 0;
}
