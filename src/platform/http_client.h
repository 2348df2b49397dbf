// HttpClient: blocking HTTP(S) requests for the progress sync, one connection kept between requests. Meant for a
// worker thread: a request may take as long as its timeout. Only http and https are spoken, redirects are not
// followed (the password would go along), and certificates are checked against the system's (or one given file).
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace sf {

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::string> headers;  // "Name: value"
  std::string body;
  std::string user, password;        // basic authentication when user is not empty
  std::string caFile;                // a certificate file to trust instead of the system's (a self-signed server)
  long timeoutMs = 20000;
  size_t maxBodyBytes = 4 << 20;     // a longer answer is cut off and fails
  const std::atomic<bool>* cancel = nullptr;  // set: the request stops as soon as it can (the game quits)
};

struct HttpResponse {
  long status = 0;        // 0: no answer (error says why)
  std::string etag;
  std::string body;
  std::string error;
};

class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpResponse Send(const HttpRequest& request);
  // Whether this build can make requests at all.
  static bool Available();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// http:// to this machine itself (127.0.0.1, ::1, localhost), where nothing crosses a network.
bool IsLoopbackUrl(const std::string& url);

}  // namespace sf
