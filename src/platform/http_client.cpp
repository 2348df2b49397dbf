/*
 * Decides from a URL's text alone, with no name lookup, whether it is plain http to this machine;
 * https gives false too.
 */
#include "platform/http_client.h"

#include <algorithm>
#include <cctype>

namespace sf {

bool IsLoopbackUrl(const std::string& url) {
  std::string lower = url;
  // std::tolower needs a non-negative value, hence the unsigned char.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.rfind("http://", 0) != 0) return false;
  std::string rest = lower.substr(7);
  // user:password@ before the host would hide another host behind a loopback-looking start.
  const size_t end = rest.find_first_of("/?#");
  std::string authority = rest.substr(0, end);
  if (authority.find('@') != std::string::npos) return false;
  std::string host;
  if (!authority.empty() && authority[0] == '[') {
    const size_t close = authority.find(']');
    if (close == std::string::npos) return false;
    host = authority.substr(1, close - 1);
    // Only a port may follow the bracket: [::1]:80 yields the host ::1, while [::1]x is refused.
    if (close + 1 < authority.size() && authority[close + 1] != ':') return false;
  } else {
    host = authority.substr(0, authority.find(':'));
  }
  return host == "127.0.0.1" || host == "localhost" || host == "::1";
}

}  // namespace sf
