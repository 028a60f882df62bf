/*
 * Tests the HTTP client against a server running inside the test process, then the parsing and
 * writing of HTTP dates. Http::Get and Http::Post return a request object, and Http::Poll moves
 * the transfers forward, so a test polls until the request is done and then reads its status,
 * error and body. Failures arrive as error text on the request. Http::activeCount shows whether
 * finished, aborted or dropped transfers have really gone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/Http.h"
#include "engine/platform/HttpDate.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

namespace zr {
namespace {

using test::LoopbackServer;
using test::PollUntilDone;

// Routes shared by the first two tests. "/hop" sets a header of its own before redirecting, so a
// test can tell its headers from those of "/ok". "/loop" redirects to itself and can end only at
// the client's redirect limit.
void Routes(httplib::Server& s, LoopbackServer&) {
  s.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("X-Thing", "value");
    res.set_content("hello", "text/plain");
  });
  s.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  s.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
  s.Get("/hop", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("X-Hop", "1");
    res.set_redirect("/ok");
  });
  s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
}

TEST(Http, OutcomesOfOneGet) {
  LoopbackServer server(Routes);
  struct Case {
    const char* path;
    int status;
    const char* error;  // "" for success; otherwise how the error starts
    const char* body;
  };
  // A 404 or 500 is a failure that still keeps its status. "/loop" reports 302, the status of the
  // last redirect received before the limit, and the error text there is curl's own.
  const Case cases[] = {
      {"/ok", 200, "", "hello"},
      {"/hop", 200, "", "hello"},  // redirect followed
      {"/missing", 404, "HTTP 404", ""},
      {"/broken", 500, "HTTP 500", ""},
      {"/loop", 302, "Number of redirects hit maximum amount", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto request = Http::Get(server.url(c.path));
    PollUntilDone(*request);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->status(), c.status);
    // A match at position 0 means "starts with". An empty prefix matches any text, so for the
    // successful cases it is the next check that decides.
    EXPECT_EQ(request->error().rfind(c.error, 0), 0u) << request->error();
    EXPECT_EQ(request->succeeded(), std::string(c.error).empty());
    if (request->succeeded()) {
      EXPECT_EQ(request->body(), c.body);
    }
  }
  EXPECT_EQ(Http::activeCount(), 0);
}

TEST(Http, HeadersAreThoseOfTheFinalResponseByAnyCase) {
  LoopbackServer server(Routes);
  auto request = Http::Get(server.url("/hop"));
  PollUntilDone(*request);
  ASSERT_TRUE(request->succeeded());
  EXPECT_EQ(request->header("x-thing"), "value");
  EXPECT_EQ(request->header("X-THING"), "value");
  // Headers collected from the redirect must be discarded once the next response begins, or this
  // one would still be found.
  EXPECT_EQ(request->header("X-Hop"), std::nullopt);  // belonged to the redirect
  EXPECT_EQ(request->header("Nope"), std::nullopt);
}

TEST(Http, BodiesAboveTheCapAreRefusedWhetherAnnouncedOrStreamed) {
  constexpr size_t kCap = 1000;
  LoopbackServer server([](httplib::Server& s, LoopbackServer&) {
    s.Get(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
    });
    // Chunked: the size is not announced, so only counting the bytes catches it.
    s.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const size_t total = std::stoul(req.matches[1]);
      // The lambda is mutable because it counts the bytes sent from one call to the next. done()
      // ends the body once the total is reached.
      res.set_chunked_content_provider("text/plain", [total, sent = size_t{0}](size_t, httplib::DataSink& sink) mutable {
        if (sent >= total) {
          sink.done();
          return true;
        }
        // Pieces of 300 bytes, with the last one cut to fit: 1001 goes out as 300, 300, 300 and
        // 101, so the cap of 1000 is passed only in the fourth piece.
        const size_t n = std::min<size_t>(300, total - sent);
        sent += n;
        return sink.write(std::string(n, 'y').data(), n);
      });
    });
  });
  struct Case {
    std::string path;
    size_t cap;
    bool ok;
  };
  // The cap is inclusive: 1000 bytes pass and 1001 do not, whether or not the length was
  // announced. The last two rows test the same edge at the default cap of 1048576 bytes.
  const Case cases[] = {
      {"/sized/1000", kCap, true},
      {"/sized/1001", kCap, false},
      {"/chunked/1000", kCap, true},
      {"/chunked/1001", kCap, false},
      {"/sized/" + std::to_string(1u << 20), HttpOptions{}.maxBodyBytes, true},  // the default cap is 1 MiB
      {"/chunked/" + std::to_string((1u << 20) + 1), HttpOptions{}.maxBodyBytes, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HttpOptions options;
    options.maxBodyBytes = c.cap;
    auto request = Http::Get(server.url(c.path), options);
    PollUntilDone(*request);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->succeeded(), c.ok) << request->error();
    if (c.ok) {
      // The number at the end of the path is the size asked for, so it is also the size expected
      // back.
      EXPECT_EQ(request->body().size(), std::stoul(c.path.substr(c.path.rfind('/') + 1)));
    } else {
      EXPECT_EQ(request->error(), "response too large");
      // Bytes that arrived before the cap was passed are not handed out as a partial body.
      EXPECT_TRUE(request->body().empty());
    }
  }
}

TEST(Http, FailuresBeforeAnyAnswer) {
  // A port nothing listens on: take a free one and close it again.
  int closedPort = 0;
  { closedPort = LoopbackServer([](httplib::Server&, LoopbackServer&) {}).port(); }
  // A refused connection, two schemes that are not HTTP, and an empty URL. Each must end as a
  // finished request with an error, never as one that stays pending.
  const std::string cases[] = {
      "http://127.0.0.1:" + std::to_string(closedPort) + "/x",
      "ftp://127.0.0.1/x",
      "file:///etc/passwd",
      "",
  };
  for (const std::string& url : cases) {
    SCOPED_TRACE(url);
    auto request = Http::Get(url);
    PollUntilDone(*request);
    ASSERT_TRUE(request->isDone());
    EXPECT_FALSE(request->succeeded());
    EXPECT_FALSE(request->error().empty());
    // Status 0 means that no HTTP response was received, which sets these cases apart from a 404
    // or 500.
    EXPECT_EQ(request->status(), 0);
  }
}

TEST(Http, AbortDropAndTimeOutEndATransferThatNeverAnswers) {
  LoopbackServer server([](httplib::Server& s, LoopbackServer& self) {
    s.Get("/never", [&self](const httplib::Request&, httplib::Response& res) {
      // Holds the answer back until Release is called further down, so the three requests can end
      // only from the client's side.
      self.Hang();
      res.set_content("late", "text/plain");
    });
  });
  auto aborted = Http::Get(server.url("/never"));
  auto dropped = Http::Get(server.url("/never"));
  HttpOptions shortWait;
  shortWait.timeoutSeconds = 0.2;
  auto timedOut = Http::Get(server.url("/never"), shortWait);
  // A few polls get the transfers under way, so that what follows acts on running requests.
  for (int i = 0; i < 20; ++i) Http::Poll();
  EXPECT_EQ(Http::activeCount(), 3);

  // Abort takes effect at once: the request is done without another poll.
  aborted->Abort();
  EXPECT_TRUE(aborted->isDone());
  EXPECT_EQ(aborted->error(), "aborted");
  // Letting go of the handle cancels its transfer. Of the three, one was aborted and one dropped,
  // so only the one with the short timeout remains.
  dropped.reset();
  EXPECT_EQ(Http::activeCount(), 1);

  PollUntilDone(*timedOut);
  EXPECT_TRUE(timedOut->isDone());
  EXPECT_FALSE(timedOut->succeeded());
  EXPECT_NE(timedOut->error().find("Timeout"), std::string::npos) << timedOut->error();
  EXPECT_EQ(Http::activeCount(), 0);

  server.Release();  // the answers now go nowhere
  // Polling after the release gives a late answer the chance to arrive. The aborted request must
  // keep its error and its empty body.
  for (int i = 0; i < 20; ++i) Http::Poll();
  EXPECT_EQ(aborted->error(), "aborted");
  EXPECT_TRUE(aborted->body().empty());
}

TEST(Http, ASelfSignedCertificateIsRefused) {
  test::TempDir dir;
  const std::string key = dir.str() + "/key.pem", cert = dir.str() + "/cert.pem";
  // The certificate is issued for localhost, the host used in the URL below, so a wrong host name
  // is not what gets it refused.
  const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=localhost -days 1 -keyout " + key +
                           " -out " + cert + " >/dev/null 2>&1";
  // Without a working openssl command there is no certificate to test with, so the test is skipped
  // and does not fail.
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no openssl command to make a certificate";

  LoopbackServer server(
      [](httplib::Server& s, LoopbackServer&) {
        s.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
      },
      std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str()));
  auto request = Http::Get("https://localhost:" + std::to_string(server.port()) + "/ok");
  PollUntilDone(*request);
  ASSERT_TRUE(request->isDone());
  EXPECT_FALSE(request->succeeded());
  EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
  EXPECT_EQ(request->status(), 0);
  EXPECT_TRUE(request->body().empty());
  // The server counts no request, so the client gave up during the TLS handshake, before it sent
  // the path or any headers.
  EXPECT_EQ(server.hits.load(), 0);  // no request got past the handshake
}

// Parsing returns an optional, because every number of seconds can be a real date: -1 is the last
// second of 1969.
TEST(HttpDate, TheThreeFormsAndWhatIsNotADate) {
  using std::chrono::seconds;
  using std::chrono::system_clock;
  constexpr long long kNov1994 = 784111777;  // 1994-11-06 08:49:37 UTC
  struct Case {
    const char* text;
    std::optional<long long> unixSeconds;
  };
  // Three layouts are accepted: the usual one, the older one with a full weekday and a two-digit
  // year, and the C asctime form, whose day may be padded with a space or a zero. Blanks around
  // the text are ignored. Otherwise parsing is strict: a one-digit day in the first form, a zone
  // other than GMT, or a day missing from that month gives no value. The year 3000 fails because a
  // 64-bit count of nanoseconds from 1970 runs out in 2262.
  const Case cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", kNov1994},
      {"Sunday, 06-Nov-94 08:49:37 GMT", kNov1994},
      {"Sun Nov  6 08:49:37 1994", kNov1994},
      {"Sun Nov 06 08:49:37 1994", kNov1994},
      {"  Sun, 06 Nov 1994 08:49:37 GMT\r\n", kNov1994},
      {"Thu, 29 Feb 2024 23:59:59 GMT", 1709251199},
      {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
      {"Wed, 31 Dec 1969 23:59:59 GMT", -1},
      {"Saturday, 01-Jan-00 00:00:00 GMT", 946684800},  // two digits: 2000, not 1900
      {"Wed, 01 Mar 2023 00:00:00 GMT", 1677628800},
      {"Wed, 29 Feb 2023 00:00:00 GMT", std::nullopt},
      {"Sun, 31 Apr 1994 08:49:37 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 24:00:00 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 08:60:00 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 08:49:37 PST", std::nullopt},
      {"Sun, 06 Nov 1994 08:49:37", std::nullopt},
      {"Sun, 6 Nov 1994 08:49:37 GMT", std::nullopt},
      {"Sun, 06 Foo 1994 08:49:37 GMT", std::nullopt},
      {"1994-11-06T08:49:37Z", std::nullopt},
      // Well formed, but beyond what the clock can hold (a server's bad
      // clock must not overflow the conversion).
      {"Fri, 31 Dec 9999 23:59:59 GMT", std::nullopt},
      {"Mon, 01 Jan 0001 00:00:00 GMT", std::nullopt},
      {"Mon Jan  1 00:00:00 3000", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = ParseHttpDate(c.text);
    // Stops on a mismatch, so the expected value below is read only when both sides hold one.
    ASSERT_EQ(parsed.has_value(), c.unixSeconds.has_value());
    if (parsed) {
      EXPECT_EQ(std::chrono::duration_cast<seconds>(parsed->time_since_epoch()).count(), *c.unixSeconds);
    }
  }

  // Formatting and parsing again must return the same instant, also at zero, before 1970 and at
  // the start of 2100. Whole seconds are used because the text carries nothing finer.
  for (long long s : {kNov1994, 0LL, -1LL, 1709251199LL, 4102444800LL}) {
    const system_clock::time_point t{seconds(s)};
    EXPECT_EQ(ParseHttpDate(FormatHttpDate(t)), t) << FormatHttpDate(t);
  }
  EXPECT_EQ(FormatHttpDate(system_clock::time_point{seconds(kNov1994)}), "Sun, 06 Nov 1994 08:49:37 GMT");
}

}  // namespace
}  // namespace zr

namespace {

TEST(Http, PostSendsItsBodyAndTypeAndReadsTheAnswerLikeAGet) {
  // These are declared before the server, so they outlive it and the handlers that write to them
  // by reference. "none" stays in place if no Expect header arrives.
  std::string receivedBody, receivedType, receivedExpect = "none";
  zr::test::LoopbackServer server([&](httplib::Server& s, zr::test::LoopbackServer&) {
    s.Post("/in", [&](const httplib::Request& req, httplib::Response& res) {
      receivedBody = req.body;
      receivedType = req.get_header_value("Content-Type");
      if (req.has_header("Expect")) receivedExpect = req.get_header_value("Expect");
      res.set_content("{\"ok\": true}", "application/json");
    });
    s.Post("/fail", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    s.Post("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/in", 302); });
    // Answers a GET on the address that "/moved" points to. If the client followed the redirect,
    // this handler would leave "GET" in receivedBody.
    s.Get("/in", [&](const httplib::Request&, httplib::Response& res) {
      receivedBody = "GET";
      res.set_content("{}", "application/json");
    });
  });
  const std::string body(100000, 'x');  // larger than one write: curl must read it all from the request
  auto ok = zr::Http::Post(server.url("/in"), body, "application/json");
  zr::test::PollUntilDone(*ok);
  EXPECT_TRUE(ok->succeeded()) << ok->error();
  EXPECT_EQ(ok->status(), 200);
  EXPECT_EQ(ok->body(), "{\"ok\": true}");
  EXPECT_EQ(receivedBody, body);
  EXPECT_EQ(receivedType, "application/json");
  // curl can add "Expect: 100-continue" to a large POST by itself and then wait for the server's
  // go-ahead. The client must send the body without that header.
  EXPECT_EQ(receivedExpect, "none");

  auto failed = zr::Http::Post(server.url("/fail"), "{}", "application/json");
  zr::test::PollUntilDone(*failed);
  EXPECT_FALSE(failed->succeeded());
  EXPECT_EQ(failed->status(), 500);
  EXPECT_EQ(failed->error().rfind("HTTP 500", 0), 0u) << failed->error();

  // A redirect is the answer, not a GET of the new place without the body.
  receivedBody.clear();
  auto moved = zr::Http::Post(server.url("/moved"), "{}", "application/json");
  zr::test::PollUntilDone(*moved);
  // Unlike a GET, which follows redirects, a POST ends with the 302 itself as its status.
  EXPECT_EQ(moved->status(), 302);
  EXPECT_TRUE(receivedBody.empty()) << "followed as " << receivedBody;

  auto refused = zr::Http::Post("file:///etc/passwd", "{}", "application/json");
  // Checked without a poll: an address with a refused scheme gives a request that is already
  // finished when Post returns.
  EXPECT_TRUE(refused->isDone());
  EXPECT_FALSE(refused->succeeded());
}

}  // namespace
