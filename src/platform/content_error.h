// ContentError: what is wrong in a content file (a level, a sprite, an animation set, a sound, the game's settings),
// and where, written "FILE:LINE:COL: message" by every reader; and the careful whole-file read every reader starts
// with.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace sf {

struct ContentError {
  std::string file;
  int line = 0;    // 1-based; 0 when the message itself says where (a JSON path, the whole file)
  int column = 0;  // 1-based byte column
  std::string message;

  std::string ToString() const;
  friend std::ostream& operator<<(std::ostream& os, const ContentError& e) { return os << e.ToString(); }
};

// Content files are small; anything above this is not one.
constexpr std::uintmax_t kMaxContentFileBytes = 1 << 20;

// Reads a whole content file into `text`; on failure returns the error (no such file, not a file, too large, ...).
std::optional<ContentError> ReadContentFile(const std::filesystem::path& path, std::string& text);

// Reads a content file and hands its text and name to `parse`, whose result (any struct with `errors`) it returns; a
// file that cannot be read gives a result holding that error alone.
template <class Result, class Parse>
Result LoadContentFile(const std::filesystem::path& path, Parse&& parse) {
  std::string text;
  if (auto e = ReadContentFile(path, text)) {
    Result r;
    r.errors.push_back(*e);
    return r;
  }
  return parse(text, path.string());
}

}  // namespace sf
