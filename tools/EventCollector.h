#pragma once
// The heart of tools/collector: takes the analytics batches the desktop
// analytics service posts and appends each event once, as one JSON line, to
// a file. An event is named by its batch's "install_id" and its "seq"; one
// seen before (a batch sent again because its answer was lost) is counted
// and skipped. The names already in the file are read back when it opens, so
// a restarted collector still stores nothing twice.
//
// Answers: 200 with {"stored": n, "duplicates": m}; 400 for a body that is
// not such a batch (nothing stored).
#include <cstdint>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>

namespace ziprail::tools {

class EventCollector {
 public:
  explicit EventCollector(std::string outPath) : _path(std::move(outPath)) {
    std::ifstream existing(_path);
    for (std::string line; std::getline(existing, line);) {
      const auto event = nlohmann::json::parse(line, nullptr, false);
      if (event.is_object() && event.contains("install_id") && event.contains("seq") &&
          event["seq"].is_number_integer())
        _seen.emplace(event["install_id"].is_string() ? event["install_id"].get<std::string>() : "",
                      event["seq"].get<int64_t>());
    }
    _out.open(_path, std::ios::app);
  }

  bool isOpen() const { return _out.is_open(); }
  const std::string& path() const { return _path; }

  // Takes one POST body; returns the HTTP status and sets *answer.
  int Receive(const std::string& body, std::string* answer) {
    const auto batch = nlohmann::json::parse(body, nullptr, false);
    if (!batch.is_object() || !batch.contains("install_id") || !batch["install_id"].is_string() ||
        !batch.contains("events") || !batch["events"].is_array()) {
      *answer = R"({"error": "expected {\"install_id\": text, \"events\": [...]}"})";
      return 400;
    }
    const std::string install = batch["install_id"].get<std::string>();
    for (const auto& event : batch["events"]) {
      if (!event.is_object() || !event.contains("seq") || !event["seq"].is_number_integer()) {
        *answer = R"({"error": "every event needs an integer \"seq\""})";
        return 400;
      }
    }
    std::lock_guard lock(_mutex);
    int stored = 0, duplicates = 0;
    for (auto event : batch["events"]) {
      if (!_seen.emplace(install, event["seq"].get<int64_t>()).second) {
        ++duplicates;
        continue;
      }
      event["install_id"] = install;
      _out << event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
      ++stored;
    }
    _out.flush();
    _stored += stored;
    _duplicates += duplicates;
    *answer = nlohmann::json{{"stored", stored}, {"duplicates", duplicates}}.dump();
    return 200;
  }

  int stored() const {
    std::lock_guard lock(_mutex);
    return _stored;
  }
  int duplicates() const {
    std::lock_guard lock(_mutex);
    return _duplicates;
  }

 private:
  std::string _path;
  std::ofstream _out;
  mutable std::mutex _mutex;
  std::set<std::pair<std::string, int64_t>> _seen;
  int _stored = 0;
  int _duplicates = 0;
};

}  // namespace ziprail::tools
