// The progress store's scene settings (save file version, the level lists, the last regular level), kept as data
// in levels/progress.json and read at start-up.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content_error.h"

namespace sf {

struct ProgressSettingsResult;

struct ProgressSettings {
  std::string saveVersion;
  int lastLevelId = 0;
  std::vector<int> StrawberriesLevels;
  std::vector<int> WarpLevels;
  std::vector<int> easterLevels;
  std::vector<int> IntermissionLevels;

  // The settings, or every error of the file.
  static ProgressSettingsResult Parse(std::string_view text, const std::string& file);
  static ProgressSettingsResult LoadFile(const std::filesystem::path& path);
  // levels/progress.json of the game's content.
  static std::filesystem::path DefaultFile();
};

struct ProgressSettingsResult {
  std::optional<ProgressSettings> settings;
  std::vector<ContentError> errors;
  bool ok() const { return settings.has_value(); }
};

}  // namespace sf
