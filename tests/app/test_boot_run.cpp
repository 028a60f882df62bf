// The app's start as a player meets it: the launcher, boot and the main
// scene, traced step by step; the deep link on the next launch; and a whole
// start against tools/data_server, consent dialog included.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/AppRun.h"
#include "support/Emulator.h"

namespace ziprail {
namespace {

using test::AppRun;
using test::Outcome;

std::vector<std::string> SceneLoads(const Outcome& r) {
  std::vector<std::string> scenes;
  for (const auto& e : r.trace)
    if (e.value("event", "") == "scene_loaded") scenes.push_back(e["scene"]);
  return scenes;
}

TEST_F(AppRun, TheAppStartsOnTheLauncherAndBootsIntoTheMainScene) {
  Outcome r = Start("--headless --trace --frames 20");
  ASSERT_EQ(r.status, 0) << r.err;
  // The main scene loads the first stage's scene beside it.
  EXPECT_EQ(SceneLoads(r), (std::vector<std::string>{"Launcher", "Root", "Main", "InGame"}));
  const auto consent = Events(r, "consent");
  ASSERT_EQ(consent.size(), 1u);
  EXPECT_EQ(consent[0]["source"], "default");
  EXPECT_EQ(Events(r, "tracking").size(), 5u);

  const std::vector<std::string> steps = {"display",      "remote_settings", "analytics",
                                          "config_sheet", "stage_list",      "finish"};
  const auto boot = Events(r, "boot");
  ASSERT_EQ(boot.size(), steps.size()) << r.out;
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(boot[i]["step"], steps[i]);
    EXPECT_TRUE(boot[i]["outcome"].is_string() && !boot[i]["outcome"].get<std::string>().empty());
    EXPECT_TRUE(boot[i]["seconds"].is_number());
    EXPECT_TRUE(boot[i]["t"].is_number());
  }
  EXPECT_EQ(Events(r, "title").at(0)["stage"], 1);
}

TEST_F(AppRun, TheOptOutLinkDecidesTheNextLaunch) {
  Outcome linked = Start("--headless --trace --frames 5 --url-params 'optout=1'");
  ASSERT_EQ(linked.status, 0) << linked.err;
  ASSERT_EQ(Events(linked, "consent_link").size(), 1u);
  EXPECT_EQ(Events(linked, "consent_link")[0]["opt_in"], false);

  Outcome next = Start("--headless --trace --frames 5");
  ASSERT_EQ(Events(next, "consent").size(), 1u) << next.out;
  EXPECT_EQ(Events(next, "consent")[0]["source"], "stored");
  EXPECT_EQ(Events(next, "consent")[0]["opt_in"], false);
  for (const auto& t : Events(next, "tracking")) EXPECT_EQ(t["opt_in"], false) << t;
  // Opted out, the analytics services keep nothing of this launch.
  ASSERT_FALSE(Events(next, "analytics").empty()) << next.out;
  for (const auto& a : Events(next, "analytics")) EXPECT_EQ(a.value("opted_out", false), true) << a;

  Outcome back = Start("--headless --trace --frames 5 --url-params 'optout=0'");
  ASSERT_EQ(back.status, 0) << back.err;
  Outcome after = Start("--headless --trace --frames 5");
  EXPECT_EQ(Events(after, "consent").at(0)["opt_in"], true);
}

// tools/data_server on a free port, stopped when the object goes.
class DataServer {
 public:
  explicit DataServer(const std::vector<std::string>& flags) {
    const auto exe = test::Executable().parent_path().parent_path() / "tools" / "data_server";
    std::vector<std::string> args = {exe.string(), "--port", "0", "--root", "tools/data_server_sample"};
    args.insert(args.end(), flags.begin(), flags.end());
    // A cross build's server runs under the emulator, as the test itself does.
    if (const std::string emulator = zr::test::EmulatorCommand(); !emulator.empty()) args.insert(args.begin(), emulator);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return;
    _pid = fork();
    if (_pid == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    _out = fdopen(out[0], "r");
    char line[512];
    if (_out && fgets(line, sizeof line, _out)) {
      const std::string text = line;
      const auto at = text.find("http://");
      if (at != std::string::npos) _url = text.substr(at, text.find_last_not_of("\r\n") + 1 - at);
    }
  }
  ~DataServer() {
    if (_pid > 0) {
      kill(_pid, SIGTERM);
      waitpid(_pid, nullptr, 0);
    }
    if (_out) fclose(_out);
  }
  const std::string& url() const { return _url; }
  // The request lines it has printed so far ("200 GET /path?query").
  std::vector<std::string> Requests() {
    std::vector<std::string> lines;
    kill(_pid, SIGTERM);
    waitpid(_pid, nullptr, 0);
    _pid = -1;
    char line[512];
    while (_out && fgets(line, sizeof line, _out)) lines.emplace_back(line);
    return lines;
  }

 private:
  pid_t _pid = -1;
  FILE* _out = nullptr;
  std::string _url;
};

TEST_F(AppRun, AgainstTheDataServerTheStartAsksForConsentAndDownloadsTheSheetAndTheStageList) {
  DataServer server({"--consent-dialog"});
  ASSERT_FALSE(server.url().empty()) << "the data server did not start";
  // The player agrees once the dialog is up. Headless frames run far faster than the clock the
  // server's answers come by, so the press and the run's end leave a loaded machine time in game
  // seconds (600 s of game time is a few seconds here).
  auto script = Write("agree.json", R"([{"t": 20.0, "press": "ConsentDialog/Card/Agree"}])");
  Outcome r = Start("--headless --trace --seconds 600 --server " + server.url() +
                    " --set consent_domain=" + server.url() + " --script '" + script.string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto consent = Events(r, "consent");
  ASSERT_EQ(consent.size(), 1u) << r.out;
  EXPECT_EQ(consent[0]["source"], "dialog");
  EXPECT_EQ(consent[0]["opt_in"], true);
  std::string downloads;
  for (const auto& b : Events(r, "boot"))
    downloads += b["step"].get<std::string>() + ": " + b["outcome"].get<std::string>() + "\n";
  EXPECT_NE(downloads.find("config_sheet: downloaded 'def'"), std::string::npos) << downloads;
  EXPECT_NE(downloads.find("stage_list: downloaded sheet 'a' into the cache"), std::string::npos)
      << downloads;
  const auto scenes = SceneLoads(r);
  ASSERT_GE(scenes.size(), 2u);
  EXPECT_EQ(scenes[scenes.size() - 2], "Main");
  EXPECT_EQ(scenes.back(), "InGame");

  std::string served;
  for (const auto& line : server.Requests()) served += line;
  EXPECT_NE(served.find("200 GET /apps/tracking/?nocache="), std::string::npos) << served;
  EXPECT_NE(served.find("200 GET /commardleziprail/config_def.json?nocache="), std::string::npos) << served;
  EXPECT_NE(served.find("200 GET /commardleziprail/data_a1.0.0.json?nocache="), std::string::npos) << served;
}

}  // namespace
}  // namespace ziprail
