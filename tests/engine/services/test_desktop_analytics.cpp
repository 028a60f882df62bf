/*
 * Checks that analytics events survive in a stored queue until a collector accepts them, and that
 * the collector stores each one once. Events go from DesktopAnalytics into the PlayerPrefs queue;
 * Poll then drives sending in batches to a loopback HTTP server, and a batch leaves the queue only
 * after a 2xx answer. Time for the retry waits comes from a clock the tests replace, so long waits
 * pass quickly. A store must be open before a service is built on it, and the trace output serves
 * as a record of what the service did.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Trace.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/services/DesktopAnalytics.h"
#include "support/LoopbackServer.h"
#include "support/TempStore.h"
#include "tools/EventCollector.h"

namespace {

using namespace zr;
using nlohmann::json;
using services::DesktopAnalytics;

// Collects the trace lines of the analytics service as JSON objects.
class TraceCapture {
 public:
  // The sink holds this, so the object must stay where it was built while the capture is on. The
  // destructor removes the sink before the list of lines goes away.
  TraceCapture() {
    Trace::SetEnabled(true);
    Trace::SetSink([this](std::string_view line) { lines.push_back(json::parse(line)); });
  }
  ~TraceCapture() {
    Trace::SetSink({});
    Trace::SetEnabled(false);
  }
  // Returns copies in the order the lines were traced, so a test can compare sequences such as the
  // retry delays.
  std::vector<json> Named(const std::string& event) const {
    std::vector<json> out;
    for (const auto& l : lines)
      if (l["event"] == event) out.push_back(l);
    return out;
  }
  std::vector<json> lines;
};

// Reads one JSON value per line. A line cut short or otherwise malformed makes the parse throw and
// so fails the test.
std::vector<json> ReadLines(const std::string& path) {
  std::vector<json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
  return out;
}

// The wait is 2^(n-1) seconds for n failures in a row: 9 gives 256, while 10 would give 512 and is
// held at 300. The counts 64 and INT_MAX make sure that the doubling does not overflow for a
// sender that has been failing for very long.
TEST(DesktopAnalytics, RetryDelayDoublesFromOneSecondUpToFiveMinutes) {
  const std::pair<int, double> cases[] = {{0, 0},   {1, 1},    {2, 2},    {3, 4},    {4, 8},
                                          {9, 256}, {10, 300}, {11, 300}, {64, 300}, {INT_MAX, 300}};
  for (auto [failures, delay] : cases) EXPECT_EQ(DesktopAnalytics::RetryDelay(failures), delay) << failures;
}

TEST(DesktopAnalytics, WithoutACollectorEventsStayQueuedWithinTheCapOldestDroppedFirst) {
  test::TempStore store;
  store.Open();
  TraceCapture trace;
  DesktopAnalytics::Options options;
  options.queueCap = 5;
  DesktopAnalytics analytics(options);
  // Eight events against a cap of five: adding the sixth, seventh and eighth each pushes out the
  // oldest, so events 1 to 3 are dropped and 4 to 8 remain.
  for (int i = 1; i <= 8; ++i) analytics.AddDesignEvent("event:" + std::to_string(i));
  analytics.Poll();
  EXPECT_EQ(analytics.queued(), 5);
  EXPECT_EQ(analytics.dropped(), 3);
  EXPECT_FALSE(analytics.sending());
  std::vector<std::string> kept;
  for (const auto& item : PlayerPrefs::QueuePeek(services::kAnalyticsQueue, 10))
    kept.push_back(json::parse(item.payload)["event_id"]);
  EXPECT_EQ(kept, (std::vector<std::string>{"event:4", "event:5", "event:6", "event:7", "event:8"}));
  // Every event is traced when it is added, including the three that were later pushed out of the
  // queue.
  EXPECT_EQ(trace.Named("analytics").size(), 8u);
  const auto drops = trace.Named("analytics_dropped");
  ASSERT_EQ(drops.size(), 3u);
  EXPECT_EQ(drops.back()["total"], 3);
  // The count of drops is kept with the queue.
  store.Close();
  store.Open();
  EXPECT_EQ(DesktopAnalytics(options).dropped(), 3);
}

TEST(DesktopAnalytics, EachKindOfEventIsQueuedWithItsFields) {
  test::TempStore store;
  store.Open();
  DesktopAnalytics analytics({});
  analytics.SetCustomDimension(1, "b");
  analytics.AddDesignEvent("game_start:stage_no_3");
  // 2.5 is exact as both float and double, so the value can be compared for equality after its
  // trip through JSON.
  analytics.AddDesignEvent("score", 2.5f);
  analytics.AddProgressionEvent(services::ProgressionStatus::Complete, "stage_3");
  analytics.AddAdEvent(services::AdAction::Show, services::AdType::Interstitial, "NetA", "unit-i");
  analytics.SendEvent("SECRETKEY1234", "level_complete_3");
  analytics.CustomEvent("quit", {{"stage", "3"}});
  analytics.SendEvent("", "level_complete_4");  // no key: attribution is off
  const auto items = PlayerPrefs::QueuePeek(services::kAnalyticsQueue, 10);
  ASSERT_EQ(items.size(), 6u);
  std::vector<json> events;
  for (const auto& item : items) {
    // The key passed to SendEvent must not be written to the stored queue in any event.
    EXPECT_EQ(item.payload.find("SECRETKEY1234"), std::string::npos);
    events.push_back(json::parse(item.payload));
  }
  EXPECT_EQ(events[0]["service"], "gameanalytics");
  EXPECT_EQ(events[0]["kind"], "design");
  EXPECT_EQ(events[0]["event_id"], "game_start:stage_no_3");
  EXPECT_EQ(events[0]["dimensions"]["01"], "b");
  EXPECT_EQ(events[1]["value"], 2.5);
  EXPECT_EQ(events[2]["status"], "Complete");
  EXPECT_EQ(events[2]["progression01"], "stage_3");
  EXPECT_EQ(events[3]["action"], "Show");
  EXPECT_EQ(events[3]["ad_type"], "Interstitial");
  EXPECT_EQ(events[3]["ad_sdk_name"], "NetA");
  EXPECT_EQ(events[3]["placement"], "unit-i");
  EXPECT_EQ(events[4]["service"], "tenjin");
  EXPECT_EQ(events[4]["event_id"], "level_complete_3");
  EXPECT_EQ(events[5]["service"], "engine");
  EXPECT_EQ(events[5]["parameters"]["stage"], "3");
  // Only the type is checked, as the value depends on when the test runs.
  for (const auto& e : events) EXPECT_TRUE(e["time_ms"].is_number_integer());
}

// The sender is killed after writing its events and before any delivery;
// the next run delivers them to a collector that first answers 500, then
// loses one answer after storing its batch. Every event arrives exactly once.
TEST(DesktopAnalytics, EveryQueuedEventReachesTheCollectorExactlyOnceAcrossAKillAndServerErrors) {
  test::TempStore store;
  constexpr int kChildEvents = 40;
  constexpr int kLaterEvents = 25;

  // The child writes and is killed; no thread runs yet in this process.
  int ready[2];
  // The pipe lets the parent wait until the child has queued all its events, so the kill cannot
  // come too early.
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(ready[0]);
    PlayerPrefs::UseStoreForTests(store.path());
    DesktopAnalytics::Options options;
    // The child adds events but does not call Poll, so nothing is sent to this address.
    options.collectorUrl = "http://127.0.0.1:9/never-polled";
    DesktopAnalytics analytics(options);
    for (int i = 0; i < kChildEvents; ++i) analytics.AddDesignEvent("before_kill:" + std::to_string(i));
    const char done = 'w';
    // _exit ends the child without running the test framework's exit code or any destructors in a
    // copy of the parent process.
    if (write(ready[1], &done, 1) != 1) _exit(3);
    // Keeps the child inside this block, with analytics still alive, so that it ends by the signal
    // and no destructor gets a chance to save anything.
    for (;;) pause();
  }
  // The parent has to close its own write end; otherwise the read below would block forever if the
  // child died before writing, instead of returning 0 and failing the assertion.
  close(ready[1]);
  char done = 0;
  ASSERT_EQ(read(ready[0], &done, 1), 1);
  close(ready[0]);
  kill(pid, SIGKILL);
  int status = 0;
  // Waits until the child is really gone before the parent opens the same store. The status check
  // then tells a death by signal from the child's own exit with code 3.
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));

  test::TempDir outDir;
  ziprail::tools::EventCollector collector((outDir.path() / "events.jsonl").string());
  // Atomic because the handler runs on the server's threads. These counters and the collector are
  // declared before the server, so they outlive the handler that refers to them.
  std::atomic<int> failFirst{3};
  std::atomic<int> loseAnswer{1};
  test::LoopbackServer server([&](httplib::Server& s, test::LoopbackServer&) {
    s.Post("/events", [&](const httplib::Request& req, httplib::Response& res) {
      // fetch_sub returns the value before the subtraction: 3, 2 and 1 are refused and the fourth
      // request, which sees 0, goes through.
      if (failFirst.fetch_sub(1) > 0) {
        res.status = 500;
        return;
      }
      std::string answer;
      res.status = collector.Receive(req.body, &answer);
      if (res.status == 200 && loseAnswer.fetch_sub(1) > 0)
        res.status = 500;  // stored, but the sender hears an error
      res.set_content(answer, "application/json");
    });
  });

  store.Open();
  EXPECT_EQ(PlayerPrefs::QueueSize(services::kAnalyticsQueue), kChildEvents);
  TraceCapture trace;
  // The service reads this variable through options.clock. Each turn of the loop adds 0.25 s, so
  // the 15 s of retry waits (1 + 2 + 4 + 8) take about 60 turns of roughly a millisecond.
  double now = 0;
  DesktopAnalytics::Options options;
  options.collectorUrl = server.url("/events");
  options.batchSize = 16;
  options.clock = [&] { return now; };
  DesktopAnalytics analytics(options);
  int later = 0;
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // New events are added one per turn while older ones are still being retried, so the queue grows
  // during delivery. The loop also waits for sending() to end, and the real-time guard turns a
  // stuck delivery into a failed check instead of a hang.
  while ((later < kLaterEvents || analytics.queued() > 0 || analytics.sending()) &&
         std::chrono::steady_clock::now() < guard) {
    if (later < kLaterEvents) analytics.AddDesignEvent("after_restart:" + std::to_string(later++));
    analytics.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    now += 0.25;
  }
  EXPECT_EQ(analytics.queued(), 0);

  std::map<std::string, int> received;
  for (const auto& e : ReadLines(collector.path())) {
    ++received[e["event_id"].get<std::string>()];
    EXPECT_EQ(e["install_id"], analytics.installId());
  }
  // The size is checked before the loops below, because operator[] on the map inserts a zero entry
  // for a missing event and would change the count.
  EXPECT_EQ(received.size(), static_cast<size_t>(kChildEvents + kLaterEvents));
  for (int i = 0; i < kChildEvents; ++i) EXPECT_EQ(received["before_kill:" + std::to_string(i)], 1) << i;
  for (int i = 0; i < kLaterEvents; ++i) EXPECT_EQ(received["after_restart:" + std::to_string(i)], 1) << i;
  EXPECT_GE(collector.duplicates(), 1);  // the batch whose answer was lost came again and was skipped

  // Three errors and the lost answer in a row: each wait twice the one before.
  std::vector<double> delays;
  for (const auto& r : trace.Named("analytics_retry")) delays.push_back(r["delay"]);
  EXPECT_EQ(delays, (std::vector<double>{1, 2, 4, 8}));
  EXPECT_FALSE(trace.Named("analytics_delivered").empty());
}

TEST(DesktopAnalytics, OnlyA2xxAnswerDeliversABatch) {
  test::TempStore store;
  store.Open();
  test::LoopbackServer server([](httplib::Server& s, test::LoopbackServer&) {
    s.Post("/moved",
           [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/elsewhere", 302); });
    s.Post("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
  });
  const std::pair<const char*, int> cases[] = {{"/moved", 1}, {"/empty", 0}};
  for (const auto& [path, left] : cases) {
    SCOPED_TRACE(path);
    // This clock stands still, so after a failure the retry does not come due and the count of
    // failures stays at 1.
    double now = 0;
    DesktopAnalytics::Options options;
    options.collectorUrl = server.url(path);
    options.clock = [&] { return now; };
    DesktopAnalytics analytics(options);
    // The queue lives in the store, which both cases share, and the /moved case leaves its event
    // behind. Emptying it lets each case start with its own single event.
    PlayerPrefs::QueueDropOldest(services::kAnalyticsQueue, 1000);
    analytics.AddDesignEvent("one");
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
      analytics.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while ((analytics.sending() || (analytics.failuresInARow() == 0 && analytics.queued() > 0)) &&
             std::chrono::steady_clock::now() < guard);
    // One number serves both checks: a redirect is not followed and counts as one failure with the
    // event kept, while 204 empties the queue with no failure.
    EXPECT_EQ(analytics.queued(), left);
    EXPECT_EQ(analytics.failuresInARow(), left);
  }
}

TEST(EventCollector, RefusesWhatIsNotABatchAndRemembersWhatItStoredAcrossRestarts) {
  test::TempDir dir;
  const std::string path = (dir.path() / "events.jsonl").string();
  std::string answer;
  {
    ziprail::tools::EventCollector collector(path);
    for (const char* bad : {"", "[]", "{\"events\": []}", "{\"install_id\": \"a\", \"events\": [{\"x\": 1}]}",
                            "{\"install_id\": \"a\", \"events\": {}}"})
      EXPECT_EQ(collector.Receive(bad, &answer), 400) << bad;
    EXPECT_EQ(collector.Receive(R"({"install_id": "a", "events": [{"seq": 1}, {"seq": 2}]})", &answer), 200);
    EXPECT_EQ(json::parse(answer)["stored"], 2);
  }
  // The first collector is closed by now, so what this one knows about sequence number 2 can come
  // only from the file.
  ziprail::tools::EventCollector again(path);
  EXPECT_EQ(again.Receive(R"({"install_id": "a", "events": [{"seq": 2}, {"seq": 3}]})", &answer), 200);
  EXPECT_EQ(json::parse(answer)["stored"], 1);
  EXPECT_EQ(json::parse(answer)["duplicates"], 1);
  // Sequence numbers are counted per install, so 2 from "b" is new even though "a" has already
  // sent a 2. The file ends with 2 + 1 + 1 = 4 lines, which also shows that refused input left
  // nothing in it.
  EXPECT_EQ(again.Receive(R"({"install_id": "b", "events": [{"seq": 2}]})", &answer), 200);
  EXPECT_EQ(ReadLines(path).size(), 4u);
}

}  // namespace
