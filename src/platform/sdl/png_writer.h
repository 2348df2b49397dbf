// PNG files from RGBA pixels through libpng, which the game links: screenshots and the headless backend's frames.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace sf {

// Encodes `height` rows of `width` RGBA pixels, each row `stride` bytes apart, into `png`. False with the reason.
bool EncodePng(const uint8_t* rgba, int width, int height, int stride, std::string* png, std::string* error);
// Writes the encoded file to `path` and makes sure every byte arrived (a full disk is a failure, not a short file).
bool WritePngFile(const uint8_t* rgba, int width, int height, int stride, const std::filesystem::path& path,
                  std::string* error);

}  // namespace sf
