// The game's sounds: each parameter file in assets/sounds/ synthesised once into a clip, with the volume of the sound
// source that plays it. Nothing binary is shipped; the clips are made at start-up.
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

// Silent clips have the length the parameters give but no sound: for runs without a sound device and for tests, which
// need the lengths (a cue may wait for its sound to end) but not the second or so that synthesis takes.
enum class Synthesis { Full, Silent };

class SoundBank {
 public:
  // Every ".sfx" and ".song" file in `dir`, named by its file name without the extension. A file that cannot be read
  // or has mistakes is left out and its messages ("FILE:LINE:COL: ...") are in errors().
  static SoundBank Load(const std::filesystem::path& dir, Synthesis synthesis = Synthesis::Full);
  // One file; nothing (and messages in `errors`) when it could not be read or has mistakes.
  static std::optional<SoundAsset> LoadFile(const std::filesystem::path& file, std::vector<ContentError>& errors,
                                            Synthesis synthesis = Synthesis::Full);
  // The game's own sounds from DefaultDirectory(), made on first use and kept for the run; their errors are logged.
  static const SoundBank& Shared(Synthesis synthesis = Synthesis::Full);
  static std::filesystem::path DefaultDirectory();
  // Starts making the full shared bank on another thread, so the first frames need not wait for it (once).
  static void StartBackgroundSynthesis();
  // The full shared bank once the background synthesis has finished (or if it was made some other way), else null.
  // Never blocks. Its messages are logged, on the calling thread, when it is first handed out.
  static const SoundBank* FullIfReady();

  const SoundAsset* Find(const std::string& name) const;
  void Add(const std::string& name, SoundAsset asset) { sounds_[name] = std::move(asset); }
  const std::map<std::string, SoundAsset>& sounds() const { return sounds_; }
  const std::vector<ContentError>& errors() const { return errors_; }

 private:
  std::map<std::string, SoundAsset> sounds_;
  std::vector<ContentError> errors_;
};

}  // namespace sf
