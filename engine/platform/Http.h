#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zr {

struct HttpCallbacks;

// How one GET behaves. TLS peer and host verification are always on; there
// is deliberately no switch to turn them off.
struct HttpOptions {
  // Whole-transfer limit in seconds of wall time; 0 means none. Callers with
  // their own deadline (the data requests) abort the request themselves.
  double timeoutSeconds = 30;
  // Bodies above this many bytes fail with "response too large" and the
  // transfer is cut off as soon as the size is known or exceeded.
  size_t maxBodyBytes = size_t{1} << 20;
  // Redirects followed; more is an error. From an https URL only https
  // redirects are followed (a hop to plain http fails the request); from an
  // http URL, http and https.
  int maxRedirects = 5;
  // A PEM file of the certificate authorities to trust instead of the
  // system's (a data server with an authority of its own, tests); empty: the
  // system store. Verification stays on either way.
  std::string caFile;
};

// One GET or POST, made by Http::Get or Http::Post and advanced by Http::Poll. Main thread only.
// Dropping the last reference to a request still in flight aborts it.
class HttpRequest {
 public:
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  const std::string& url() const { return _url; }

  // True once the transfer has ended: answered, failed or aborted.
  bool isDone() const { return _done; }
  // Done with no error.
  bool succeeded() const { return _done && _error.empty(); }
  // Why it failed: curl's description of a network error, "HTTP 404 Not
  // Found" for an error status, "response too large", "aborted". Empty while
  // running and on success.
  const std::string& error() const { return _error; }
  // The final response's status code (after redirects); 0 until one arrives.
  int status() const { return _status; }
  const std::string& body() const { return _body; }
  // A header of the final response, by case-insensitive name; the first one
  // when it was sent more than once. nullopt when absent.
  std::optional<std::string> header(std::string_view name) const;

  // Ends the transfer now; the request becomes done with the error "aborted"
  // unless it was done already. Anything that arrives later is dropped.
  void Abort();

 private:
  struct Impl;
  friend class Http;
  friend struct HttpCallbacks;
  explicit HttpRequest(std::string url);
  void Finish(std::string error);

  std::string _url;
  std::string _body;
  std::vector<std::pair<std::string, std::string>> _headers;
  std::string _reason;  // reason phrase of the final status line
  std::string _error;
  int _status = 0;
  bool _done = false;
  bool _tooLarge = false;
  bool _httpsOnly = false;  // started on https: redirects stay there
  size_t _maxBodyBytes = 0;
  std::unique_ptr<Impl> _impl;  // the curl transfer while in flight
};

// Non-blocking HTTP GET and POST on libcurl's multi interface. Nothing happens between
// calls: the owner of a request calls Poll() once per frame (the data
// requests do so from their routine; calling it more than once a frame is
// harmless). Main thread only.
class Http {
 public:
  // Starts a GET. A URL that is not http:// or https:// gives a request that
  // is already done with an error; no operation throws.
  static std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options = {});
  // Starts a POST of `body` with the given Content-Type; the answer is read
  // like a GET's (status, body, headers, the same caps and checks), except
  // that redirects are not followed: a 3xx answer is the result.
  static std::shared_ptr<HttpRequest> Post(const std::string& url, std::string body,
                                           std::string_view contentType, const HttpOptions& options = {});

  // Advances every request in flight and completes those that ended.
  static void Poll();

  // The URL as a message may show it: without a user name or password and
  // without the query and fragment, where tokens and keys travel.
  // "https://u:p@host/a/b.json?key=1" gives "https://host/a/b.json".
  static std::string DisplayUrl(std::string_view url);

  // Requests started and not yet done.
  static int activeCount();

 private:
  static std::shared_ptr<HttpRequest> Start(const std::string& url, const HttpOptions& options,
                                            std::string* postBody, std::string_view contentType);
};

}  // namespace zr
