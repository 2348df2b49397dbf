// The game's sounds: each parameter file in assets/sounds/ is a clip, with the volume of the sound source that plays
// it. Nothing binary is shipped. Loading reads the definitions only: a clip's samples are made the first time it is
// played, on one background thread (short sounds first), and kept in the user's cache folder under a name made from
// the definition's content, so the next run reads them back and a changed definition is made anew.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/content_error.h"

namespace sf {

struct SoundAsset {
  std::shared_ptr<const AudioClip> clip;
  float volume = 1;
};

class SoundBank {
 public:
  // Every ".sfx" and ".song" file in `dir`, named by its file name without the extension, with `cacheDir` for the
  // made samples (empty: none kept). A file that cannot be read or has mistakes is left out and its messages
  // ("FILE:LINE:COL: ...") are in errors().
  static SoundBank Load(const std::filesystem::path& dir, const std::filesystem::path& cacheDir = {});
  // One file; nothing (and messages in `errors`) when it could not be read or has mistakes.
  static std::optional<SoundAsset> LoadFile(const std::filesystem::path& file, std::vector<ContentError>& errors,
                                            const std::filesystem::path& cacheDir = {});
  // The game's own sounds from DefaultDirectory(), read on first use and kept for the run; their errors are logged.
  // Their samples are cached in the folder given to SetSharedCache before that first use.
  static const SoundBank& Shared();
  static void SetSharedCache(std::filesystem::path dir);
  static std::filesystem::path DefaultDirectory();
  // The cache file of a definition: the sound's name and a hash of what the samples are made from.
  static std::filesystem::path CacheFile(const std::filesystem::path& cacheDir, const std::string& name,
                                         const std::string& definition);

  const SoundAsset* Find(const std::string& name) const;
  void Add(const std::string& name, SoundAsset asset) { sounds_[name] = std::move(asset); }
  const std::map<std::string, SoundAsset>& sounds() const { return sounds_; }
  const std::vector<ContentError>& errors() const { return errors_; }

 private:
  std::map<std::string, SoundAsset> sounds_;
  std::vector<ContentError> errors_;
};

}  // namespace sf
