#include "engine/log/Log.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "engine/state/StateContext.h"

namespace zr {
namespace {

// The switch and the sink belong to the run (its state context).
struct LogState {
  std::atomic<bool> enabled{false};
  std::mutex mutex;
  std::shared_ptr<const Log::Sink> sink;  // null: stderr
};

LogState& State() { return StateContext::Current().Get<LogState>(); }

// The secrets are the process's: a secret once registered stays masked in
// every later line, whichever run writes it. Never destroyed: stores and
// other statics may still log while the process shuts down.
struct Secrets {
  std::mutex mutex;
  std::set<std::string> values;
};

Secrets& SecretList() {
  static Secrets& secrets = *new Secrets;
  return secrets;
}

std::string MaskWith(const std::set<std::string>& secrets, std::string_view message) {
  if (secrets.empty()) return std::string(message);
  // Mark every character covered by any occurrence of any secret, then write
  // each covered run as one "***". Replacing secrets one after another would
  // leave part of a secret visible where two of them overlap.
  std::vector<bool> covered(message.size(), false);
  bool any = false;
  for (const auto& secret : secrets) {
    for (size_t at = message.find(secret); at != std::string_view::npos; at = message.find(secret, at + 1)) {
      for (size_t i = at; i < at + secret.size(); ++i) covered[i] = true;
      any = true;
    }
  }
  if (!any) return std::string(message);
  std::string out;
  out.reserve(message.size());
  for (size_t i = 0; i < message.size();) {
    if (covered[i]) {
      out += "***";
      while (i < message.size() && covered[i]) ++i;
    } else {
      out += message[i++];
    }
  }
  return out;
}

std::string Masked(std::string_view message) {
  auto& secrets = SecretList();
  std::lock_guard lock(secrets.mutex);
  return MaskWith(secrets.values, message);
}

void Emit(LogLevel level, std::string_view message) {
  auto& state = State();
  std::shared_ptr<const Log::Sink> sink;
  const std::string masked = Masked(message);
  {
    std::lock_guard lock(state.mutex);
    sink = state.sink;
  }
  // The sink runs outside the lock so that it may log or register secrets itself.
  if (sink) {
    (*sink)(level, masked);
    return;
  }
  std::lock_guard lock(state.mutex);  // keep lines from different threads whole
  std::fprintf(stderr, "[%s] %.*s\n", Log::LevelName(level), static_cast<int>(masked.size()), masked.data());
}

}  // namespace

void Log::Info(std::string_view message) {
  if (enabled()) Emit(LogLevel::Info, message);
}

void Log::Warning(std::string_view message) {
  if (enabled()) Emit(LogLevel::Warning, message);
}

void Log::Error(std::string_view message) {
  if (enabled()) Emit(LogLevel::Error, message);
}

void Log::Always(LogLevel level, std::string_view message) { Emit(level, message); }

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }

bool Log::enabled() { return State().enabled; }

void Log::SetSink(Sink sink) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.sink = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
}

void Log::RegisterSecret(std::string value) {
  if (value.empty()) return;
  auto& secrets = SecretList();
  std::lock_guard lock(secrets.mutex);
  secrets.values.insert(std::move(value));
}

std::string Log::Mask(std::string_view message) { return Masked(message); }

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

}  // namespace zr
