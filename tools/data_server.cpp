// data_server: a small static file host in the layout the game downloads from,
// for local play and tests.
//
//   data_server --root tools/data_server_sample --port 8080
//   ziprail --server http://127.0.0.1:8080/
//
// It serves <root>/<appkey>/config_<name>.json and
// <root>/<appkey>/data_<sheet><version>.json (any .json below the root, in
// fact; the "nocache" query is ignored). Switches make it misbehave the ways
// the game must survive: --delay-ms, --fail 500|404, --no-date.
//
// It also answers the consent service's request (/apps/tracking/): with no
// message by default (no dialog), with a message that asks for the consent
// dialog (--consent-dialog, or --consent-message TEXT), with an error status
// (--consent-fail 500|404) or never (--consent-hang).
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "engine/platform/HttpDate.h"
#include "tools/ToolArgs.h"

namespace {

namespace fs = std::filesystem;

struct Options {
  std::string host = "127.0.0.1";
  int port = 8080;
  std::string root = "tools/data_server_sample";
  int delayMs = 0;
  int failStatus = 0;  // 0: answer normally
  bool noDate = false;
  std::string consentMessage;  // empty: no dialog asked for
  int consentFailStatus = 0;
  bool consentHang = false;
};

// What --consent-dialog asks the player; the game puts its developer's name in.
constexpr const char* kSampleConsentMessage =
    "To keep this game free, %D_NAME% and its partners use your device's identifiers to show ads that "
    "suit you and to learn how the game is played. Is that all right with you?";

constexpr const char* kUsage =
    "usage: data_server [--root DIR] [--port N] [--host ADDR] [--delay-ms N] [--fail 500|404] [--no-date]\n"
    "  --root DIR     folder served (default tools/data_server_sample)\n"
    "  --port N       port to listen on; 0 picks a free one (default 8080)\n"
    "  --host ADDR    address to bind (default 127.0.0.1)\n"
    "  --delay-ms N   wait N milliseconds before every answer\n"
    "  --fail CODE    answer every request with 500 or 404\n"
    "  --no-date      send no \"Date\" header\n"
    "consent service (/apps/tracking/):\n"
    "  --consent-dialog        answer with a message that asks for the consent dialog\n"
    "  --consent-message TEXT  the same with this message (%D_NAME%, %P_LINK%, %T_LINK% are filled in)\n"
    "  --consent-fail CODE     answer with 500 or 404\n"
    "  --consent-hang          never answer (the game gives up after 3 s)\n";

using ziprail::tools::ParseInt;

// Reads the flags; on a bad one prints why and returns false.
bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      std::exit(0);
    } else if (a == "--root") {
      if (!value(o.root)) return std::cerr << "--root needs a folder\n", false;
    } else if (a == "--host") {
      if (!value(o.host)) return std::cerr << "--host needs an address\n", false;
    } else if (a == "--port") {
      if (!value(v) || !ParseInt(v, 0, 65535, o.port)) return std::cerr << "--port needs 0..65535\n", false;
    } else if (a == "--delay-ms") {
      if (!value(v) || !ParseInt(v, 0, 600000, o.delayMs)) return std::cerr << "--delay-ms needs 0..600000\n", false;
    } else if (a == "--fail") {
      if (!value(v) || (v != "500" && v != "404")) return std::cerr << "--fail needs 500 or 404\n", false;
      o.failStatus = std::stoi(v);
    } else if (a == "--no-date") {
      o.noDate = true;
    } else if (a == "--consent-dialog") {
      o.consentMessage = kSampleConsentMessage;
    } else if (a == "--consent-message") {
      if (!value(o.consentMessage) || o.consentMessage.empty())
        return std::cerr << "--consent-message needs a text\n", false;
    } else if (a == "--consent-fail") {
      if (!value(v) || (v != "500" && v != "404"))
        return std::cerr << "--consent-fail needs 500 or 404\n", false;
      o.consentFailStatus = std::stoi(v);
    } else if (a == "--consent-hang") {
      o.consentHang = true;
    } else {
      std::cerr << "unknown flag '" << a << "'\n" << kUsage;
      return false;
    }
  }
  return true;
}

// The file a request path names, or nothing when it is not a .json file
// inside the root (no "..", no links out of it).
std::optional<fs::path> Resolve(const fs::path& root, const std::string& requestPath) {
  // The leading slashes must go: joining root with an absolute path would drop root altogether.
  std::string rel = requestPath;
  while (!rel.empty() && rel.front() == '/') rel.erase(rel.begin());
  if (rel.empty() || rel.find('\\') != std::string::npos || rel.find('\0') != std::string::npos) return std::nullopt;
  const fs::path relative(rel);
  if (relative.extension() != ".json") return std::nullopt;
  // Compares whole parts, so a name such as "a..b.json" is still allowed.
  for (const auto& part : relative) {
    if (part == "..") return std::nullopt;
  }
  std::error_code ec;
  // Follows links, so a link that leads out of the root turns into its real target and fails the
  // comparison below.
  const fs::path full = fs::weakly_canonical(root / relative, ec);
  if (ec || !fs::is_regular_file(full, ec)) return std::nullopt;
  // Inside the root, component by component.
  auto r = root.begin();
  // Comparing parts rather than text keeps /srv/data from matching /srv/data2/x.json. This relies
  // on root being canonical already, which main sees to.
  auto f = full.begin();
  for (; r != root.end(); ++r, ++f) {
    if (f == full.end() || *r != *f) return std::nullopt;
  }
  return full;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, o)) return 2;
  std::error_code ec;
  const fs::path root = fs::canonical(o.root, ec);
  if (ec || !fs::is_directory(root)) {
    std::cerr << "data_server: '" << o.root << "' is not a folder\n";
    return 2;
  }

  httplib::Server server;
  // The consent service: one JSON object per request, "message" asking for the dialog when set.
  server.Get(R"(/apps/tracking/?)", [&](const httplib::Request& req, httplib::Response& res) {
    if (o.consentHang) {
      // Held until the server stops; the game's 3 s time-out ends its side.
      while (server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      return;
    }
    if (o.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(o.delayMs));
    if (!o.noDate) res.set_header("Date", zr::FormatHttpDate(std::chrono::system_clock::now()));
    if (o.consentFailStatus != 0) {
      res.status = o.consentFailStatus;
      res.set_content(o.consentFailStatus == 404 ? "not found\n" : "server error\n", "text/plain");
    } else {
      const nlohmann::json answer = {{"country_code", o.consentMessage.empty() ? "JP" : "FR"},
                                     {"state_name", ""},
                                     {"city_name", ""},
                                     {"postal_code", ""},
                                     {"message", o.consentMessage}};
      res.status = 200;
      res.set_content(answer.dump(), "application/json");
    }
    std::printf("%d GET %s\n", res.status, req.target.c_str());
    std::fflush(stdout);
  });
  server.Get(R"(/.*)", [&](const httplib::Request& req, httplib::Response& res) {
    if (o.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(o.delayMs));
    if (!o.noDate) res.set_header("Date", zr::FormatHttpDate(std::chrono::system_clock::now()));
    int status = o.failStatus;
    if (status == 0) {
      if (const auto file = Resolve(root, req.path)) {
        std::ifstream in(*file, std::ios::binary);
        std::ostringstream body;
        body << in.rdbuf();
        if (in) {
          res.status = 200;
          res.set_content(body.str(), "application/json");
        } else {
          status = 500;
        }
      } else {
        status = 404;
      }
    }
    if (status != 0) {
      res.status = status;
      res.set_content(status == 404 ? "not found\n" : "server error\n", "text/plain");
    }
    std::printf("%d GET %s\n", res.status, req.target.c_str());
    std::fflush(stdout);
  });

  int port = o.port;
  if (port == 0) {
    port = server.bind_to_any_port(o.host);
  } else if (!server.bind_to_port(o.host, port)) {
    port = -1;
  }
  if (port <= 0) {
    std::cerr << "data_server: cannot listen on " << o.host << ":" << o.port << "\n";
    return 1;
  }
  std::printf("data server: serving %s at http://%s:%d/\n", root.c_str(), o.host.c_str(), port);
  std::fflush(stdout);
  return server.listen_after_bind() ? 0 : 1;
}
