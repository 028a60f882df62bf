#pragma once
// Starting this build's own executables from a test (the test binary again, the game).
// A cross build's tests run under a user-mode emulator (ctest puts it before each test
// command); an executable such a test starts needs the emulator in front of it too, since
// the machine cannot run it by itself.
#include <filesystem>
#include <string>

namespace zr::test {

// The emulator's path for a cross build ("/usr/bin/qemu-arm-static"); empty for a native build.
inline std::string EmulatorCommand() {
#ifdef ZIPRAIL_TEST_EMULATOR
  return ZIPRAIL_TEST_EMULATOR;
#else
  return {};
#endif
}

// This test executable's file. Under an emulator /proc/self/exe names the emulated program,
// but exec'ing that path would start the emulator with the wrong arguments: exec this instead.
inline std::filesystem::path SelfExecutable() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec);
}

}  // namespace zr::test
