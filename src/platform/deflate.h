// Deflate: compression in the zlib format (RFC 1950), what a level link carries its text in. The desktop has zlib
// itself (desktop/deflate.cpp); the browser build has the same format from pako, zlib's port to JavaScript
// (web/web_deflate.cpp), so a link made on one reads on the other.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sf {

class Deflate {
 public:
  // The data as one zlib stream, at the best compression.
  static std::string Compress(std::string_view data);
  // The data of one whole zlib stream; nullopt when it is not one (damaged, cut short, followed by more bytes) or
  // when it would give more than `maxBytes`.
  static std::optional<std::string> Decompress(std::string_view stream, size_t maxBytes);
};

}  // namespace sf
