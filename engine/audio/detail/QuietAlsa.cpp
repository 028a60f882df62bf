#include "engine/audio/detail/QuietAlsa.h"

#ifdef __linux__
#include <dlfcn.h>
#endif

namespace zr::detail {

#ifdef __linux__
namespace {

void Silent(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsaLibraryErrors() {
  static bool done = false;
  if (done) return;
  done = true;
  // The same library SDL loads for its ALSA backend, so the handler is the one it will meet.
  // Kept loaded on purpose: the handler must outlive every use of the library.
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&Silent);
}
#else
void QuietAlsaLibraryErrors() {}
#endif

}  // namespace zr::detail
