#pragma once
// A loopback HTTP server for tests: cpp-httplib on 127.0.0.1 and a free port,
// serving on its own thread until the object goes away.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/platform/Http.h"

namespace zr::test {

class LoopbackServer {
 public:
  using Routes = std::function<void(httplib::Server&, LoopbackServer&)>;

  explicit LoopbackServer(const Routes& routes, std::unique_ptr<httplib::Server> server = nullptr)
      : _server(server ? std::move(server) : std::make_unique<httplib::Server>()) {
    // One request per connection: a kept-alive connection would hold a worker
    // (and the shutdown) until its idle timeout.
    _server->set_keep_alive_max_count(1);
    _server->set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
      ++hits;
      return httplib::Server::HandlerResponse::Unhandled;
    });
    routes(*_server, *this);
    _port = _server->bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // A stop() before the loop runs would be missed and the loop never end.
    while (_port > 0 && !_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  ~LoopbackServer() {
    Release();
    _server->stop();
    if (_thread.joinable()) _thread.join();
  }

  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return _port; }
  std::string url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

  // For a handler that must not answer: blocks until Release() (or a long
  // safety limit, so a broken test cannot hang the run).
  void Hang() {
    std::unique_lock lock(_mutex);
    _cv.wait_for(lock, std::chrono::seconds(30), [this] { return _released; });
  }
  void Release() {
    {
      std::lock_guard lock(_mutex);
      _released = true;
    }
    _cv.notify_all();
  }

  std::atomic<int> hits{0};

 private:
  std::unique_ptr<httplib::Server> _server;
  std::thread _thread;
  int _port = 0;
  std::mutex _mutex;
  std::condition_variable _cv;
  bool _released = false;
};

// Polls until the request is done (a generous real-time guard stops a
// broken test; it is not a time limit under test).
inline void PollUntilDone(HttpRequest& request) {
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!request.isDone() && std::chrono::steady_clock::now() < guard) {
    Http::Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace zr::test
