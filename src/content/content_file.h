// Errors in content files (levels, tower kinds, game settings), written "FILE:LINE:COL: message", and the careful
// whole-file read every content loader starts with.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sf {

struct ContentError {
  std::string file;
  int line = 0;    // 1-based; 0 when the message itself says where (a JSON path, the whole file)
  int column = 0;  // 1-based byte column
  std::string message;

  std::string ToString() const;
};

// Content files are small; anything above this is not one.
constexpr std::uintmax_t kMaxContentFileBytes = 1 << 20;

// Reads a whole content file into `text`; on failure returns the error (no such file, not a file, too large, ...).
std::optional<ContentError> ReadContentFile(const std::filesystem::path& path, std::string& text);

}  // namespace sf
