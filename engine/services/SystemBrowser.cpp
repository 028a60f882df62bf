/*
 * Checks a link, then traces it or hands it to xdg-open, according to the browser's mode. Refusal
 * comes before the mode check, so trace-only runs turn down the same URLs as launching ones. The
 * service in use lives in the current StateContext and is made trace-only on first request.
 */
#include "engine/services/SystemBrowser.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <vector>

#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/platform/Http.h"
#include "engine/state/StateContext.h"

namespace zr::services {
namespace {

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// Starts xdg-open on `url` without waiting for it: a child forks the opener
// and exits at once, so the opener is adopted by init and never left a zombie.
bool Launch(const std::string& url) {
  std::string program = "xdg-open";
  std::string argument = url;
  std::vector<char*> argv = {program.data(), argument.data(), nullptr};
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    const pid_t opener = fork();
    if (opener == 0) {
      execvp(argv[0], argv.data());
      // Reached only if execvp fails; _exit ends the forked copy without running the parent's exit
      // handlers or flushing its copied stdio buffers.
      _exit(127);
    }
    _exit(opener < 0 ? 1 : 0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
  // This is the middle child's status: 0 once the opener has been forked, not the result of
  // xdg-open itself.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Installed {
  std::shared_ptr<ISystemBrowser> service;
};

}  // namespace

bool IsBrowsableUrl(std::string_view url) {
  size_t hostStart = 0;
  if (StartsWithNoCase(url, "https://"))
    hostStart = 8;
  else if (StartsWithNoCase(url, "http://"))
    hostStart = 7;
  else
    return false;
  if (url.size() <= hostStart || url[hostStart] == '/') return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool DesktopSystemBrowser::OpenUrl(const std::string& url) {
  const std::string shown = Http::DisplayUrl(url);
  if (!IsBrowsableUrl(url)) {
    Log::Warning("SystemBrowser: not opening '" + shown + "': only http and https links are opened");
    Trace::Event("open_url", {{"url", shown}, {"opened", "refused"}});
    return false;
  }
  if (_mode == Mode::TraceOnly) {
    Trace::Event("open_url", {{"url", shown}, {"opened", "traced"}});
    return true;
  }
  const bool started = Launch(url);
  if (!started) Log::Warning("SystemBrowser: can't start xdg-open for '" + shown + "'");
  Trace::Event("open_url", {{"url", shown}, {"opened", started ? "xdg-open" : "failed"}});
  return started;
}

ISystemBrowser& SystemBrowser() {
  auto& installed = StateContext::Current().Get<Installed>().service;
  if (!installed) installed = std::make_shared<DesktopSystemBrowser>(DesktopSystemBrowser::Mode::TraceOnly);
  return *installed;
}

void InstallSystemBrowser(std::shared_ptr<ISystemBrowser> service) {
  StateContext::Current().Get<Installed>().service = std::move(service);
}

}  // namespace zr::services
