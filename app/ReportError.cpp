/*
 * Puts the app's name before a message and logs it as an error.
 */
#include "app/ReportError.h"

#include <string>

#include "engine/log/Log.h"

namespace ziprail {

void ReportError(std::string_view message) {
  zr::Log::Always(zr::LogLevel::Error, "ziprail: " + std::string(message));
}

}  // namespace ziprail
