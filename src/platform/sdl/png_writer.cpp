/*
 * Encodes RGBA pixels as a PNG in memory and writes the result to a file. WritePngFile encodes
 * first and opens the path only afterwards, so a picture that cannot be encoded leaves an existing
 * file untouched. Both functions return false on failure, with the reason in error when the caller
 * gave one.
 */
#include "platform/sdl/png_writer.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sf {

bool EncodePng(const uint8_t* rgba, int width, int height, int stride, std::string* png, std::string* error) {
  if (width <= 0 || height <= 0 || stride < width * 4) {
    if (error) *error = "no picture to encode (" + std::to_string(width) + " x " + std::to_string(height) + ")";
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  // libpng counts the row stride in components, which for this 8-bit format are bytes, so stride
  // is passed on as it is.
  image.format = PNG_FORMAT_RGBA;
  // Asked for the size first, then written into a buffer that large.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba, stride, nullptr)) {
    if (error) *error = std::string("cannot encode the PNG: ") + image.message;
    return false;
  }
  png->resize(size);
  if (!png_image_write_to_memory(&image, png->data(), &size, 0, rgba, stride, nullptr)) {
    if (error) *error = std::string("cannot encode the PNG: ") + image.message;
    png_image_free(&image);
    return false;
  }
  png->resize(size);
  return true;
}

bool WritePngFile(const uint8_t* rgba, int width, int height, int stride, const std::filesystem::path& path,
                  std::string* error) {
  std::string png;
  std::string why;
  if (!EncodePng(rgba, width, height, stride, &png, &why)) {
    if (error) *error = "cannot write " + path.string() + ": " + why;
    return false;
  }
  // Straight to the named file (it may be a device or a pipe), every byte checked.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  for (size_t done = 0; ok && done < png.size();) {
    const ssize_t n = ::write(fd, png.data() + done, png.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // write may take only part of the data, so done advances by what it took; a result of zero
    // ends the loop as a failure instead of spinning.
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  const int err = errno;
  if (fd >= 0 && ::close(fd) != 0 && ok) ok = false;
  if (!ok && error) *error = "cannot write " + path.string() + ": " + std::strerror(ok ? errno : err);
  return ok;
}

}  // namespace sf
