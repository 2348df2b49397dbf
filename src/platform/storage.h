// Where the game keeps its files: the per-user persistent data directory and configuration directory.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sf {

class Storage {
 public:
  Storage() = default;
  Storage(std::filesystem::path dataDir, std::filesystem::path configDir)
      : dataDir_(std::move(dataDir)), configDir_(std::move(configDir)) {}

  // The system's per-user directories (system::UserFolders); `dataDirOverride` (the --data-dir option) replaces both.
  static Storage ForUser(const std::filesystem::path& dataDirOverride = {});

  const std::filesystem::path& persistentDataPath() const { return dataDir_; }
  const std::filesystem::path& configPath() const { return configDir_; }

  // Whole-file helpers. WriteFileAtomic writes a temporary file in the same directory, syncs it and renames it over
  // the target, so the old file survives any failure; the temporary is removed on failure.
  static std::optional<std::string> ReadFile(const std::filesystem::path& path);
  static bool WriteFileAtomic(const std::filesystem::path& path, const std::string& bytes);
  // The same; on failure `error` says which step failed and why (for log lines).
  static bool WriteFileAtomic(const std::filesystem::path& path, const std::string& bytes, std::string* error);

 private:
  std::filesystem::path dataDir_;
  std::filesystem::path configDir_;
};

}  // namespace sf
