#include "store/webdav_place.h"

#include <algorithm>
#include <cctype>

namespace sf {

std::string WebDavAccount::Problem() const {
  std::string lower = url;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (url.empty()) return "no server address";
  if (url.find_first_of(" \t\r\n") != std::string::npos) return "the server address holds a space";
  // A password inside the address would show wherever the address does (the Sync page, the command's report).
  const size_t scheme = lower.find("://");
  const std::string authority =
      scheme == std::string::npos ? std::string() : url.substr(scheme + 3, url.find_first_of("/?#", scheme + 3) - scheme - 3);
  if (authority.find('@') != std::string::npos)
    return "the server address holds a user name or password: give them in their own fields";
  if (lower.rfind("https://", 0) == 0) return {};
  if (lower.rfind("http://", 0) == 0) {
    if (IsLoopbackUrl(url) || plainHttpAccepted) return {};
    return "the address starts with http://, which sends the password unencrypted to another machine: use "
           "https://, or accept plain HTTP for it";
  }
  return "the server address must start with https://";
}

WebDavPlace::WebDavPlace(WebDavAccount account) : account_(std::move(account)) {}

std::string WebDavPlace::Describe() const { return account_.url; }

std::string WebDavPlace::FolderUrl() const {
  std::string base = account_.url;
  if (base.empty() || base.back() != '/') base += '/';
  return base + kFolder + "/";
}

std::string WebDavPlace::FileUrl() const { return FolderUrl() + kFile; }

SyncAnswer WebDavPlace::Send(HttpRequest request) {
  SyncAnswer a;
  if (const std::string problem = account_.Problem(); !problem.empty()) {
    a.error = problem;
    return a;
  }
  request.user = account_.user;
  request.password = account_.password;
  request.caFile = account_.caFile;
  request.cancel = cancel_;
  HttpResponse r = http_.Send(request);
  a.status = r.status;
  a.etag = std::move(r.etag);
  a.body = std::move(r.body);
  a.error = std::move(r.error);
  return a;
}

SyncAnswer WebDavPlace::Fetch() {
  HttpRequest r;
  r.url = FileUrl();
  // A cache between the game and the server must not answer with an older copy.
  r.headers = {"Cache-Control: no-cache"};
  return Send(r);
}

SyncAnswer WebDavPlace::Store(const std::string& body, const std::string& ifMatch) {
  HttpRequest r;
  r.method = "PUT";
  r.url = FileUrl();
  r.body = body;
  r.headers = {"Content-Type: application/json"};
  if (ifMatch.empty()) {
    r.headers.push_back("If-None-Match: *");
  } else if (ifMatch.rfind("W/", 0) == 0) {
    // If-Match compares strongly, and a server that tags a file changed within the last second weakly (Apache) would
    // refuse every write then. WebDAV's own If header matches such a tag.
    r.headers.push_back("If: ([" + ifMatch + "])");
  } else {
    r.headers.push_back("If-Match: " + ifMatch);
  }
  return Send(r);
}

SyncAnswer WebDavPlace::MakeFolder() {
  HttpRequest r;
  r.method = "MKCOL";
  r.url = FolderUrl();
  return Send(r);
}

}  // namespace sf
