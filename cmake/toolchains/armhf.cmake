# Cross build for 32-bit ARM (Debian armhf: ARMv7, hard float), the phones' target.
# Uses Debian's multiarch packages: the compilers of crossbuild-essential-armhf and the
# libraries' -dev:armhf packages under /usr/lib/arm-linux-gnueabihf; no separate sysroot.
# Executables built here run on this machine under qemu-arm (user-mode emulation), which is how
# ctest runs the suite and gtest lists its tests.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

# Headers are shared between the architectures (/usr/include); libraries, CMake package files and
# pkg-config files come from the armhf folders (CMAKE_LIBRARY_ARCHITECTURE, the armhf pkg-config).
set(PKG_CONFIG_EXECUTABLE arm-linux-gnueabihf-pkg-config CACHE FILEPATH "pkg-config for armhf")

find_program(ZIPRAIL_QEMU_ARM NAMES qemu-arm-static qemu-arm REQUIRED)
# The armhf dynamic loader and libraries are installed natively (libc6:armhf and the other
# multiarch packages), so the emulator needs no -L prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZIPRAIL_QEMU_ARM})

# GCC notes on every std::vector iterator passed by value that its calling convention changed
# in GCC 7.1; everything here is built by one compiler, so the note says nothing.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
