// The progress store's scene settings (save file version, the level lists, the last regular level), kept as data
// in levels/progress.json and read at start-up.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sf {

struct ProgressSettings {
  std::string saveVersion;
  int lastLevelId = 0;
  std::vector<int> StrawberriesLevels;
  std::vector<int> WarpLevels;
  std::vector<int> easterLevels;
  std::vector<int> IntermissionLevels;

  // The settings, or nullopt with `error` naming the file and what was wrong in it.
  static std::optional<ProgressSettings> Parse(const std::string& text, const std::string& fileName,
                                               std::string* error);
  static std::optional<ProgressSettings> LoadFile(const std::filesystem::path& path, std::string* error);
  // levels/progress.json of the game's content.
  static std::filesystem::path DefaultFile();
};

}  // namespace sf
