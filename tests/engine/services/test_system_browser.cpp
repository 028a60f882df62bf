// The system browser: only http and https links reach it, as one argument of
// xdg-open started without a shell; off-screen and headless runs only trace.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Trace.h"
#include "engine/services/SystemBrowser.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace zr::services {
namespace {

namespace fs = std::filesystem;

TEST(SystemBrowser, OnlyWholeHttpAndHttpsUrlsAreBrowsable) {
  struct Case {
    const char* url;
    bool browsable;
  } cases[] = {
      {"https://mardle.example/privacy", true},
      {"HTTP://mardle.example/terms?x=1#y", true},
      {"http://127.0.0.1:8080/", true},
      {"https://a/;touch${IFS}x", true},  // odd but harmless: it stays one argument
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:a@b.example", false},
      {"https://", false},
      {"https:///path", false},
      {"https://a b.example/", false},
      {"https://a.example/\n--help", false},
      {"--version", false},
      {"", false},
      {"ftp://mardle.example/", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsBrowsableUrl(c.url), c.browsable) << c.url;
}

TEST(SystemBrowser, TraceOnlyOpensNothingAndSaysWhatItWouldHaveOpened) {
  std::vector<std::string> lines;
  Trace::SetEnabled(true);
  Trace::SetSink([&](std::string_view line) { lines.emplace_back(line); });
  DesktopSystemBrowser browser(DesktopSystemBrowser::Mode::TraceOnly);
  // Success here means the link was accepted, not that a browser was started.
  EXPECT_TRUE(browser.OpenUrl("https://mardle.example/privacy?token=secret"));
  EXPECT_FALSE(browser.OpenUrl("file:///etc/passwd"));
  // The sink holds a reference to the local vector, so it is taken off before that vector goes.
  // This comes ahead of the ASSERT, which leaves the test early when it fails.
  Trace::SetSink({});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(R"("url":"https://mardle.example/privacy","opened":"traced")"), std::string::npos)
      << lines[0];
  EXPECT_EQ(lines[0].find("secret"), std::string::npos) << "the query stays out of the trace";
  EXPECT_NE(lines[1].find(R"("opened":"refused")"), std::string::npos) << lines[1];
}

TEST(SystemBrowser, LaunchHandsTheUrlToXdgOpenAsOneArgumentWithoutAShell) {
  test::TempDir bin;
  const fs::path record = bin.path() / "args.txt";
  // Comes into being only if a shell runs one of the touch commands hidden in the URL.
  const fs::path marker = bin.path() / "pwned";
  {
    // The inner scope closes the script before it is run; Linux refuses to execute a file that is
    // still open for writing.
    std::ofstream script(bin.path() / "xdg-open");
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record.string() << "'\n";
  }
  fs::permissions(bin.path() / "xdg-open", fs::perms::owner_all);
  test::ScopedEnv env;
  // The temporary directory goes first so that this script is found ahead of an installed
  // xdg-open. The old PATH stays behind it, so that touch could be found if a shell did run the
  // URL.
  env.Set("PATH", bin.str() + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"));

  DesktopSystemBrowser browser(DesktopSystemBrowser::Mode::Launch);
  // A shell expands ${IFS} to whitespace, so the URL can carry a command with an argument and
  // still contain no space, which would get it refused.
  const std::string url =
      "https://a.example/x;touch${IFS}" + marker.string() + "&$(touch${IFS}" + marker.string() + ")";
  ASSERT_TRUE(browser.OpenUrl(url));
  // The opener runs on its own; wait for what it wrote.
  for (int i = 0; i < 2000 && !fs::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The script's redirection creates the file before anything is printed into it, so its existence
  // alone does not mean that the arguments are there yet.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::ifstream in(record);
  std::vector<std::string> args;
  for (std::string line; std::getline(in, line);) args.push_back(line);
  // The script prints one line per argument, so a URL that had been split would give several
  // entries.
  EXPECT_EQ(args, std::vector<std::string>{url});
  EXPECT_FALSE(fs::exists(marker)) << "the URL was run by a shell";

  // A refused URL starts nothing.
  fs::remove(record);
  EXPECT_FALSE(browser.OpenUrl("file:///etc/passwd"));
  // There is no event to wait for when nothing should happen, so an opener started by mistake gets
  // a fixed time to show itself.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(fs::exists(record));
}

TEST(SystemBrowser, WithoutXdgOpenTheCallStillReturnsAtOnce) {
  test::TempDir empty;
  test::ScopedEnv env;
  env.Set("PATH", empty.str());
  DesktopSystemBrowser browser(DesktopSystemBrowser::Mode::Launch);
  // The opener's absence shows only in its own process; the call returns at once either way.
  const auto start = std::chrono::steady_clock::now();
  // The result is left unchecked on purpose: only the time taken matters here.
  browser.OpenUrl("https://mardle.example/");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace
}  // namespace zr::services
