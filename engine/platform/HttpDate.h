#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zr {

// Dates in HTTP headers ("Date", "Last-Modified"). All three forms HTTP/1.1
// recipients must accept are read:
//   Sun, 06 Nov 1994 08:49:37 GMT    (IMF-fixdate, what servers send today)
//   Sunday, 06-Nov-94 08:49:37 GMT   (obsolete RFC 850 form; a two-digit year
//                                     more than 50 years ahead means the past)
//   Sun Nov  6 08:49:37 1994         (C asctime form)
// The result is the UTC instant; nullopt for anything else, including
// impossible dates (31 Apr) and out-of-range times.
std::optional<std::chrono::system_clock::time_point> ParseHttpDate(std::string_view text);

// The IMF-fixdate form of an instant (whole seconds, earlier ones dropped).
std::string FormatHttpDate(std::chrono::system_clock::time_point time);

}  // namespace zr
