// Reads a level file (levels/<scene name>.lvl) into a LevelDescription, or into the list of everything wrong with it.
// A level with any error is refused as a whole; the format is described in README.md.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/level_description.h"
#include "platform/content_error.h"

namespace sf {

struct LevelParseResult {
  std::optional<LevelDescription> level;  // set only when errors is empty
  std::vector<ContentError> errors;       // in file order
  bool ok() const { return level.has_value(); }
};

// `file` names the text in messages; a file named "LVL<n>.lvl" must describe level n.
LevelParseResult ParseLevel(std::string_view text, const std::string& file);
LevelParseResult LoadLevelFile(const std::filesystem::path& path);

}  // namespace sf
