// Where the game keeps its files: the per-user persistent data, configuration and cache directories, after the XDG
// base directory rules (a variable that is empty or not an absolute path counts as unset).
#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sf {

class Storage {
 public:
  Storage() = default;
  Storage(std::filesystem::path dataDir, std::filesystem::path configDir, std::filesystem::path cacheDir = {})
      : dataDir_(std::move(dataDir)), configDir_(std::move(configDir)), cacheDir_(std::move(cacheDir)) {}

  // The per-user directories: data in $XDG_DATA_HOME/Sparkfield/sparkfield (where earlier versions kept it),
  // configuration in $XDG_CONFIG_HOME/sparkfield, cache in $XDG_CACHE_HOME/sparkfield, each under the home folder's
  // usual place when its variable is unset. `dataDirOverride` (the --data-dir option) replaces the data and the
  // configuration folders (the cache stays the user's). The folders are made when missing.
  static Storage ForUser(const std::filesystem::path& dataDirOverride = {});
  // The same folders without making any (for commands that only read).
  static Storage Locate(const std::filesystem::path& dataDirOverride = {});
  // Without a home folder the data goes to <temp>/sparkfield-<uid>, made with mode 0700. ForUser refuses one that is
  // not this user's own private folder (a link, another owner, open to others): the folders are then empty and
  // problem() says why.
  const std::string& problem() const { return problem_; }
  static bool IsPrivateFolder(const std::filesystem::path& dir, std::string* error);
  // Makes that folder when it is missing; returns it, or nothing (with `error`) when the one there is refused.
  static std::filesystem::path MakeNoHomeFolder(std::string* error);

  const std::filesystem::path& persistentDataPath() const { return dataDir_; }
  const std::filesystem::path& configPath() const { return configDir_; }
  // Empty when the user has no cache folder; what is kept there can always be made again.
  const std::filesystem::path& cachePath() const { return cacheDir_; }

  // Whole-file helpers. WriteFileAtomic writes a temporary file of a new, unique name in the same directory (never
  // one that is already there, so nothing planted at a name is followed), syncs it and renames it over the target,
  // so the old file survives any failure; the temporary is removed on failure.
  static std::optional<std::string> ReadFile(const std::filesystem::path& path);
  // The same for files from outside the game's own content: regular files only (a directory, FIFO or device, also
  // behind a symlink, is refused without waiting on it) and at most `maxBytes`. On failure `error` says why;
  // `missing` is set when there is no file at all.
  static std::optional<std::string> ReadFile(const std::filesystem::path& path, size_t maxBytes,
                                             std::string* error = nullptr, bool* missing = nullptr);
  static bool WriteFileAtomic(const std::filesystem::path& path, const std::string& bytes);
  // The same; on failure `error` says which step failed and why (for log lines).
  static bool WriteFileAtomic(const std::filesystem::path& path, const std::string& bytes, std::string* error);
  // The same, the file being `parts` one after another (a header and a large body need not be joined first).
  static bool WriteFileAtomic(const std::filesystem::path& path, std::initializer_list<std::string_view> parts,
                              std::string* error = nullptr);
  // Fills `parts`, one after another, from a regular file that is exactly as long as they are together; false
  // (nothing else known) when there is no such file or it is of another length.
  static bool ReadFileExactly(const std::filesystem::path& path, std::initializer_list<std::span<char>> parts);
  // Moves a file that cannot be used out of the way, keeping it for whoever wants to look at it: to PATH.corrupt,
  // or PATH.corrupt.2, .3, ... when that is taken, never replacing an earlier one. Returns where it went, or nothing
  // (with `error`) when it could not be moved.
  // Removes the temporaries WriteFileAtomic left beside `path` (PATH.tmp.XXXXXX) when a write was cut short by a
  // kill or a power cut. Only safe while no other writer of `path` is under way (hold the folder's FolderLock).
  static void RemoveStaleTemporaries(const std::filesystem::path& path);
  static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path, std::string* error = nullptr);

 private:
  std::filesystem::path dataDir_;
  std::filesystem::path configDir_;
  std::filesystem::path cacheDir_;
  std::string problem_;
};

}  // namespace sf
