// Where redirects may lead: once on https, only to https. Loopback servers
// with a certificate made for the test, trusted through HttpOptions::caFile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/Http.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

namespace zr {
namespace {

using test::LoopbackServer;
using test::PollUntilDone;

class HttpsRedirects : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -addext "
        "subjectAltName=IP:127.0.0.1 -days 2 -keyout " +
        key + " -out " + cert + " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no openssl command to make a certificate";
    plain = std::make_unique<LoopbackServer>([this](httplib::Server& s, LoopbackServer&) {
      s.Get("/ok",
            [](const httplib::Request&, httplib::Response& res) { res.set_content("plain", "text/plain"); });
      s.Get("/up",
            [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(Secure("/ok")); });
    });
    secure = std::make_unique<LoopbackServer>(
        [this](httplib::Server& s, LoopbackServer&) {
          s.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("secure", "text/plain");
          });
          s.Get("/down", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(plain->url("/ok"));
          });
          s.Get("/hop",
                [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(Secure("/ok")); });
          s.Get("/ftp", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1/x");
          });
        },
        std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str()));
  }

  std::string Secure(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(secure->port()) + path;
  }
  std::shared_ptr<HttpRequest> Get(const std::string& url) {
    HttpOptions options;
    options.caFile = cert;
    auto request = Http::Get(url, options);
    PollUntilDone(*request);
    return request;
  }

  test::TempDir dir;
  const std::string key = dir.str() + "/key.pem", cert = dir.str() + "/cert.pem";
  std::unique_ptr<LoopbackServer> plain, secure;
};

TEST_F(HttpsRedirects, FromHttpsOnlyHttpsRedirectsAreFollowed) {
  auto kept = Get(Secure("/hop"));
  ASSERT_TRUE(kept->succeeded()) << kept->error();
  EXPECT_EQ(kept->body(), "secure");

  for (const char* path : {"/down", "/ftp"}) {
    SCOPED_TRACE(path);
    auto refused = Get(Secure(path));
    ASSERT_TRUE(refused->isDone());
    EXPECT_FALSE(refused->succeeded());
    EXPECT_EQ(refused->error(), "refused a redirect from https to another scheme");
    EXPECT_TRUE(refused->body().empty());
  }
  EXPECT_EQ(plain->hits.load(), 0) << "the plain-http server was never asked";

  // Up from http to https is fine.
  auto up = Get(plain->url("/up"));
  ASSERT_TRUE(up->succeeded()) << up->error();
  EXPECT_EQ(up->body(), "secure");
}

TEST(HttpDisplayUrl, LeavesOutCredentialsQueryAndFragment) {
  struct Case {
    const char* url;
    const char* shown;
  } cases[] = {
      {"https://data.example/app/data_a1.0.0.json?nocache=12", "https://data.example/app/data_a1.0.0.json"},
      {"https://user:pass@data.example:8443/x?key=s#frag", "https://data.example:8443/x"},
      {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/"},
      {"http://host?token=abc", "http://host"},
      {"http://host/path@not-credentials", "http://host/path@not-credentials"},
  };
  for (const auto& c : cases) EXPECT_EQ(Http::DisplayUrl(c.url), c.shown) << c.url;
}

}  // namespace
}  // namespace zr
