// The browser's Deflate: pako (which the page loads before the game, see scripts/web) does what zlib does on the
// desktop, in the same format (web_library.js, sf_web_deflate).
#include <cstdlib>

#include "platform/deflate.h"
#include "platform/web/web_page.h"

namespace sf {

namespace {

std::optional<std::string> Run(std::string_view data, bool inflate, size_t maxBytes) {
  int length = 0;
  char* r = sf_web_deflate(data.data(), static_cast<int>(data.size()), inflate ? 1 : 0, static_cast<double>(maxBytes),
                           &length);
  if (!r) return std::nullopt;
  std::string out(r, static_cast<size_t>(length));
  std::free(r);
  return out;
}

}  // namespace

std::string Deflate::Compress(std::string_view data) { return Run(data, false, 0).value_or(std::string()); }

std::optional<std::string> Deflate::Decompress(std::string_view stream, size_t maxBytes) {
  return Run(stream, true, maxBytes);
}

}  // namespace sf
