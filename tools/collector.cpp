// collector: a small local analytics collector. It takes the batches the
// game's desktop analytics service posts and stores every event once, as one
// JSON line, in a file a person or a test can read.
//
//   collector --port 8090 --out events.jsonl
//   ziprail --set analytics_collector_url=http://127.0.0.1:8090/events
//
// --fail-first N answers the first N batches with 500 (storing nothing), to
// watch the game retry.
#include <httplib.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include "tools/EventCollector.h"
#include "tools/ToolArgs.h"

namespace {

struct Options {
  std::string host = "127.0.0.1";
  int port = 8090;
  std::string out = "events.jsonl";
  int failFirst = 0;
};

constexpr const char* kUsage =
    "usage: collector [--port N] [--out FILE] [--host ADDR] [--fail-first N]\n"
    "  --port N         port to listen on; 0 picks a free one (default 8090)\n"
    "  --out FILE       where events are appended, one JSON line each (default events.jsonl)\n"
    "  --host ADDR      address to bind (default 127.0.0.1)\n"
    "  --fail-first N   answer the first N batches with 500\n"
    "It accepts POST of {\"install_id\": ..., \"events\": [{\"seq\": ...}, ...]} on any path.\n";

using ziprail::tools::ParseInt;

// Later flags overwrite earlier ones, and o may be partly filled when this returns false, so the
// caller must not go on with it.
bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument as the flag's value and moves i past it, so the loop does not read
    // the value as a flag.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      std::exit(0);
    } else if (a == "--out") {
      // The comma operator prints the message and then yields false as the return value.
      if (!value(o.out) || o.out.empty()) return std::cerr << "--out needs a file\n", false;
    } else if (a == "--host") {
      if (!value(o.host)) return std::cerr << "--host needs an address\n", false;
    } else if (a == "--port") {
      if (!value(v) || !ParseInt(v, 0, 65535, o.port)) return std::cerr << "--port needs 0..65535\n", false;
    } else if (a == "--fail-first") {
      if (!value(v) || !ParseInt(v, 0, 1000000, o.failFirst))
        return std::cerr << "--fail-first needs 0..1000000\n", false;
    } else {
      std::cerr << "unknown flag '" << a << "'\n" << kUsage;
      return false;
    }
  }
  return true;
}

// A signal handler gets no context argument, so the server is reached through this global. It
// stays null until the port is bound.
httplib::Server* gServer = nullptr;

void Stop(int) {
  if (gServer) gServer->stop();
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, o)) return 2;
  // The output file is opened before a port is taken, so an unwritable path ends the run with
  // nothing bound.
  ziprail::tools::EventCollector collector(o.out);
  if (!collector.isOpen()) {
    std::cerr << "collector: cannot write to '" << o.out << "'\n";
    return 2;
  }

  httplib::Server server;
  // Batches are small; anything far larger is not one.
  server.set_payload_max_length(8u << 20);
  // Atomic because the server may run handlers on several threads at once.
  std::atomic<int> toFail{o.failFirst};
  server.Post(R"(/.*)", [&](const httplib::Request& req, httplib::Response& res) {
    std::string answer;
    // fetch_sub returns the value before the subtraction. If two requests both load 1, one gets 1
    // back and fails while the other gets 0 and is stored, so exactly N batches fail. The load
    // keeps the counter from sinking further with each later request.
    if (toFail.load() > 0 && toFail.fetch_sub(1) > 0) {
      res.status = 500;
      answer = R"j({"error": "failing on purpose (--fail-first)"})j";
    } else {
      res.status = collector.Receive(req.body, &answer);
    }
    res.set_content(answer, "application/json");
    std::printf("%d POST %s %s\n", res.status, req.path.c_str(), answer.c_str());
    // Flushed per request so that a reader on a pipe sees the line at once.
    std::fflush(stdout);
  });

  // Binding comes before listening so that the real port can be printed, which matters when --port
  // 0 lets the system choose.
  int port = o.port;
  if (port == 0) {
    port = server.bind_to_any_port(o.host);
  } else if (!server.bind_to_port(o.host, port)) {
    port = -1;
  }
  if (port <= 0) {
    std::cerr << "collector: cannot listen on " << o.host << ":" << o.port << "\n";
    return 1;
  }
  // Set before the handlers are installed, so a signal that arrives right after finds the server.
  gServer = &server;
  std::signal(SIGINT, Stop);
  std::signal(SIGTERM, Stop);
  std::printf("collector: storing events in %s; post them to http://%s:%d/events\n", o.out.c_str(),
              o.host.c_str(), port);
  std::fflush(stdout);
  // Blocks until the server stops; the totals below are therefore those of the whole run.
  const bool ok = server.listen_after_bind();
  std::printf("collector: stored %d event(s), skipped %d duplicate(s)\n", collector.stored(),
              collector.duplicates());
  return ok ? 0 : 1;
}
