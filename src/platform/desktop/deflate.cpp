/*
 * Packs and unpacks whole zlib streams in memory: Compress in one call into a buffer of worst-case
 * size, Decompress chunk by chunk under the caller's limit.
 */
#include "platform/deflate.h"

#include <zlib.h>

#include <climits>

namespace sf {

std::string Deflate::Compress(std::string_view data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                static_cast<uLong>(data.size()), Z_BEST_COMPRESSION) != Z_OK)
    return {};
  // compress2 has replaced the bound in `size` with the length really written.
  out.resize(size);
  return out;
}

std::optional<std::string> Deflate::Decompress(std::string_view stream, size_t maxBytes) {
  // avail_in is an unsigned int, so the cast below would cut a longer length.
  if (stream.size() > UINT_MAX) return std::nullopt;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return std::nullopt;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
  z.avail_in = static_cast<uInt>(stream.size());
  std::string out;
  char chunk[16384];
  int status = Z_OK;
  // Inflated a chunk at a time, so that a small stream that would unpack to gigabytes stops at the limit.
  while (status == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(chunk);
    z.avail_out = sizeof chunk;
    status = inflate(&z, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    out.append(chunk, sizeof chunk - z.avail_out);
    // Exactly maxBytes passes; one byte more fails, even when the stream has just ended.
    if (out.size() > maxBytes) status = Z_BUF_ERROR;
    else if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0) status = Z_DATA_ERROR;  // cut short
  }
  const bool whole = status == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  if (!whole) return std::nullopt;
  return out;
}

}  // namespace sf
