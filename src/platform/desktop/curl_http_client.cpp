// The desktop's HttpClient, over libcurl.
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/http_client.h"

namespace sf {

namespace {

// Filled by OnBody and OnHeader during one transfer; Send moves the body and etag out only when
// the transfer succeeded.
struct Received {
  std::string body;
  std::string etag;
  size_t max = 0;
  // Lets Send tell its own size limit apart from other write errors, which look the same in
  // libcurl's result code.
  bool tooLong = false;
};

// libcurl calls this for each piece of the body, and a return other than n makes it fail the
// transfer. With max 10 and 8 bytes held, a piece of 2 is kept, while a piece of 3 is refused
// whole.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* r = static_cast<Received*>(user);
  const size_t n = size * count;
  if (r->body.size() + n > r->max) {
    r->tooLong = true;
    return 0;
  }
  r->body.append(data, n);
  return n;
}

// Gets one header line at a time, the status line included, with no terminating zero. Names are
// lowered first because servers may write ETag or etag.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* r = static_cast<Received*>(user);
  const size_t n = size * count;
  std::string line(data, n);
  const size_t colon = line.find(':');
  if (colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name == "etag") {
      std::string v = line.substr(colon + 1);
      // Cuts the blanks and the line end but keeps the quotes: ` "a1"\r\n` becomes `"a1"`.
      const size_t a = v.find_first_not_of(" \t"), b = v.find_last_not_of(" \t\r\n");
      r->etag = a == std::string::npos ? std::string() : v.substr(a, b - a + 1);
    }
  } else if (line.rfind("HTTP/", 0) == 0) {
    r->etag.clear();  // a new answer (after a 100 Continue) brings its own headers
  }
  return n;
}

// The pair is a cursor into the body that moves on with each call; 0 tells libcurl the body has
// ended. A body of 100 bytes read through a 64-byte buffer goes out as 64, 36, then 0.
size_t OnUpload(char* buffer, size_t size, size_t count, void* user) {
  auto* left = static_cast<std::pair<const char*, size_t>*>(user);
  const size_t n = std::min(size * count, left->second);
  std::copy_n(left->first, n, buffer);
  left->first += n;
  left->second -= n;
  return n;
}

// A nonzero return makes libcurl abort the transfer, so another thread can stop a blocked Send by
// setting the flag.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancel = static_cast<const std::atomic<bool>*>(user);
  return cancel && cancel->load() ? 1 : 0;
}

// Must run before the first handle is made; call_once makes clients constructed at the same time
// on several threads wait for it.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct HttpClient::Impl {
  CURL* curl = nullptr;
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
  GlobalInit();
  impl_->curl = curl_easy_init();
}

HttpClient::~HttpClient() {
  if (impl_->curl) curl_easy_cleanup(impl_->curl);
}

bool HttpClient::Available() { return true; }

// Blocks until the transfer ends. A failed transfer fills only `error`; an HTTP failure such as
// 404 is still an answer, with its status and body.
HttpResponse HttpClient::Send(const HttpRequest& request) {
  HttpResponse out;
  CURL* c = impl_->curl;
  if (!c) {
    out.error = "the HTTP library could not start";
    return out;
  }
  // Clears the previous request's options but keeps open connections for reuse, so each option
  // needed must be set again below.
  curl_easy_reset(c);
  Received got;
  got.max = request.maxBodyBytes;
  // Points into request.body without a copy, which holds because the request outlives the blocking
  // call.
  std::pair<const char*, size_t> upload{request.body.data(), request.body.size()};
  curl_slist* headers = nullptr;
  for (const std::string& h : request.headers) headers = curl_slist_append(headers, h.c_str());
  // A PUT's body goes in one piece; waiting for "100 Continue" costs a round trip for nothing.
  headers = curl_slist_append(headers, "Expect:");
  char errorText[CURL_ERROR_SIZE] = {0};

  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect comes back to the caller as its 3xx status.
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for timeouts, which would be unsound with several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, request.timeoutMs);
  // Connecting gets at most 10 seconds of the whole time: 30000 gives 10000, 5000 stays 5000.
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, std::min(request.timeoutMs, 10000L));
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &got);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &got);
  if (request.cancel) {
    // Progress calls are off by default; without this OnProgress would not run.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(request.cancel));
  }
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!request.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, request.caFile.c_str());
  if (!request.user.empty()) {
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    curl_easy_setopt(c, CURLOPT_USERNAME, request.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, request.password.c_str());
  }
  if (request.method == "GET") {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  } else if (request.method == "PUT") {
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, OnUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    // With the size known, HTTP/1.1 sends a Content-Length instead of a chunked body.
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  } else {
    // Changes only the method word; request.body is not sent.
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }

  const CURLcode result = curl_easy_perform(c);
  curl_slist_free_all(headers);
  // Nothing of the request (the password) may stay set on the handle between requests.
  curl_easy_setopt(c, CURLOPT_PASSWORD, "");
  if (result != CURLE_OK) {
    out.error = got.tooLong ? "the answer was longer than " + std::to_string(request.maxBodyBytes) + " bytes"
                            : errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(result));
    return out;
  }
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &out.status);
  out.body = std::move(got.body);
  out.etag = std::move(got.etag);
  return out;
}

}  // namespace sf
