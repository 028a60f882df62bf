/*
 * Runs GET and POST transfers without blocking, on one curl multi handle shared by the process.
 * Start checks the URL, sets up an easy handle and adds it to the multi handle; Poll then moves
 * the transfers on, and curl calls back meanwhile to fill in the request's status, headers and
 * body. Poll turns each ended transfer into an error string, empty on success, and passes it to
 * Finish, which aborted and dropped requests go through too. Nothing here takes a lock, so calls
 * must stay on one thread.
 */
#include "engine/platform/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace zr {

// Holds what must outlive the easy handle: curl keeps pointers to the header list, the body and
// the error buffer. The destructor frees the list but not the handle, which Finish or Start's
// failure path has cleaned up by then.
struct HttpRequest::Impl {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string postBody;  // curl reads it in place while the transfer runs
  char errorBuffer[CURL_ERROR_SIZE] = {};
  ~Impl() { curl_slist_free_all(headers); }
};

namespace {

// One multi handle for the whole process, never freed: requests may still be
// dropped while statics are torn down at exit.
struct MultiState {
  CURLM* multi = nullptr;
  // Goes up once Start has added a handle and down when Finish removes it, so it matches the
  // requests that hold an _impl.
  int active = 0;
};

MultiState& Multi() {
  // The lambda runs once, on first use, so curl's global set-up comes before the first handle. If
  // curl_multi_init fails, multi stays null, which Start and Poll both check.
  static MultiState& state = *[] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    auto* s = new MultiState;
    s->multi = curl_multi_init();
    return s;
  }();
  return state;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // The size test comes first because std::equal reads b as far as a reaches. The casts keep bytes
  // above 127 from reaching tolower as negative values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

}  // namespace

// The friends of HttpRequest that curl calls back into.
struct HttpCallbacks {
  static size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<HttpRequest*>(user);
    const size_t n = size * count;
    // Needed besides CURLOPT_MAXFILESIZE_LARGE because a server may send a body without announcing
    // its size. A body of exactly the cap still passes; one byte more ends the transfer.
    if (request->_body.size() + n > request->_maxBodyBytes) {
      request->_tooLarge = true;
      return 0;  // curl ends the transfer with a write error
    }
    request->_body.append(data, n);
    return n;
  }

  // Returning anything but n would make curl fail the transfer, so lines of neither form, such as
  // the blank one that ends the headers, are passed over.
  static size_t Header(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<HttpRequest*>(user);
    const size_t n = size * count;
    const std::string_view line = Trim(std::string_view(data, n));
    if (StartsWithIgnoreCase(line, "HTTP/")) {
      // A new response begins (the first, or the next one after a redirect):
      // only the final response's headers count.
      request->_headers.clear();
      request->_reason.clear();
      // "HTTP/1.1 404 Not Found" has its first space at 8, so rest is "404 Not Found": from_chars
      // stops after 404 and the reason is "Not Found". "HTTP/2 200" has no second space and leaves
      // the reason empty.
      const size_t space = line.find(' ');
      if (space != std::string_view::npos) {
        std::string_view rest = line.substr(space + 1);
        int code = 0;
        std::from_chars(rest.data(), rest.data() + rest.size(), code);
        request->_status = code;
        const size_t reasonAt = rest.find(' ');
        if (reasonAt != std::string_view::npos) request->_reason = std::string(Trim(rest.substr(reasonAt + 1)));
      }
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
      // Repeated names are kept in the order received, which is why header() finds the first one.
      request->_headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                     std::string(Trim(line.substr(colon + 1))));
    }
    return n;
  }
};

HttpRequest::HttpRequest(std::string url) : _url(std::move(url)) {}

HttpRequest::~HttpRequest() {
  // _impl is set only while the transfer is in flight. The handle has to go with the request,
  // because curl holds raw pointers to this object.
  if (_impl) Finish("aborted");
}

std::optional<std::string> HttpRequest::header(std::string_view name) const {
  for (const auto& [key, value] : _headers) {
    if (EqualsIgnoreCase(key, name)) return value;
  }
  return std::nullopt;
}

void HttpRequest::Abort() {
  if (!_done) Finish("aborted");
}

// The one way to become done. Requests that never got going have no _impl, so they leave the
// active count alone.
void HttpRequest::Finish(std::string error) {
  if (_impl) {
    MultiState& state = Multi();
    // The handle leaves the multi handle before it is cleaned up, and only then does reset() free
    // the buffers it points to.
    curl_multi_remove_handle(state.multi, _impl->easy);
    curl_easy_cleanup(_impl->easy);
    _impl.reset();
    --state.active;
  }
  _done = true;
  _error = std::move(error);
}

std::shared_ptr<HttpRequest> Http::Get(const std::string& url, const HttpOptions& options) {
  return Start(url, options, nullptr, {});
}

std::shared_ptr<HttpRequest> Http::Post(const std::string& url, std::string body,
                                        std::string_view contentType, const HttpOptions& options) {
  return Start(url, options, &body, contentType);
}

std::shared_ptr<HttpRequest> Http::Start(const std::string& url, const HttpOptions& options,
                                         std::string* postBody, std::string_view contentType) {
  // The constructor is private, so std::make_shared could not reach it.
  std::shared_ptr<HttpRequest> request(new HttpRequest(url));
  request->_maxBodyBytes = options.maxBodyBytes;
  if (!StartsWithIgnoreCase(url, "http://") && !StartsWithIgnoreCase(url, "https://")) {
    request->Finish("unsupported URL (only http:// and https://)");
    return request;
  }

  MultiState& state = Multi();
  auto impl = std::make_unique<HttpRequest::Impl>();
  CURL* easy = curl_easy_init();
  if (!easy || !state.multi) {
    if (easy) curl_easy_cleanup(easy);
    request->Finish("could not start the HTTP client");
    return request;
  }
  impl->easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  if (postBody) {
    // Moved to its final place before data() is taken, since moving a short string changes its
    // address. The explicit size lets the body contain zero bytes.
    impl->postBody = std::move(*postBody);
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, impl->postBody.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(impl->postBody.size()));
    const std::string header = "Content-Type: " + std::string(contentType);
    impl->headers = curl_slist_append(impl->headers, header.c_str());
    // No "Expect: 100-continue" round trip before a body.
    impl->headers = curl_slist_append(impl->headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, impl->headers);
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Lets Poll get from a finished easy handle back to its request. The pointer is raw and holds no
  // reference, so dropping the last shared_ptr still aborts.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, impl->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpCallbacks::Write);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpCallbacks::Header);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, request.get());
  // Refuse early when the server announces a body above the cap.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
  // A redirected POST would be sent on as a GET without its body; its 3xx
  // answer is the result instead.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, postBody ? 0L : 1L);
  // curl reads -1 as "no limit", so negative values are raised to 0.
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, options.maxRedirects)));
  // Once on https, a redirect must not hand the request over to plain http,
  // where anyone on the way could answer in the server's name.
  const bool httpsOnly = StartsWithIgnoreCase(url, "https://");
  request->_httpsOnly = httpsOnly;
#if LIBCURL_VERSION_NUM >= 0x075500
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, httpsOnly ? "https" : "http,https");
#else
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS,
                   static_cast<long>(httpsOnly ? CURLPROTO_HTTPS : CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  // Certificates are checked, always: against the system store or the given authorities.
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options.caFile.c_str());
  // 2.5 seconds becomes 2500 ms; zero or less leaves the transfer without a limit.
  if (options.timeoutSeconds > 0)
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeoutSeconds * 1000.0));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "ziprail");

  if (curl_multi_add_handle(state.multi, easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    request->Finish("could not start the HTTP request");
    return request;
  }
  // Must be set before Poll, which skips requests without an _impl. That first Poll may already
  // finish the request, so callers can receive one that is done.
  request->_impl = std::move(impl);
  ++state.active;
  Poll();  // sends what can be sent without waiting
  return request;
}

void Http::Poll() {
  MultiState& state = Multi();
  if (state.active == 0 || !state.multi) return;
  int running = 0;
  curl_multi_perform(state.multi, &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(state.multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    void* user = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &user);
    auto* request = static_cast<HttpRequest*>(user);
    if (!request || !request->_impl) continue;
    // Copied now because the message is no longer valid once Finish has removed the handle.
    const CURLcode result = message->data.result;
    std::string error;
    // Checked first: a body cut off by the Write callback reaches here as a plain write error,
    // which would hide the real cause.
    if (request->_tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
      error = "response too large";
      request->_body.clear();  // never hand out a cut-off body
    } else if (result == CURLE_UNSUPPORTED_PROTOCOL && request->_httpsOnly) {
      error = "refused a redirect from https to another scheme";
    } else if (result != CURLE_OK) {
      error = curl_easy_strerror(result);
      // The buffer lives in _impl, so its text is copied before Finish frees it. It is added only
      // when it says more than curl's general description.
      const std::string detail = request->_impl->errorBuffer;
      if (!detail.empty() && detail != error) error += ": " + detail;
    } else {
      long code = 0;
      curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &code);
      request->_status = static_cast<int>(code);
      // An error status keeps its body and headers for the caller. A 3xx answer to a POST counts
      // as success.
      if (code >= 400) {
        error = "HTTP " + std::to_string(code);
        if (!request->_reason.empty()) error += " " + request->_reason;
      }
    }
    request->Finish(std::move(error));
  }
}

int Http::activeCount() { return Multi().active; }

std::string Http::DisplayUrl(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  const size_t scheme = url.find("://");
  const size_t hostStart = scheme == std::string_view::npos ? 0 : scheme + 3;
  const size_t pathStart = std::min(url.find('/', hostStart), url.size());
  const size_t at = url.substr(hostStart, pathStart - hostStart).rfind('@');
  if (at == std::string_view::npos) return std::string(url);
  return std::string(url.substr(0, hostStart)) + std::string(url.substr(hostStart + at + 1));
}

}  // namespace zr
