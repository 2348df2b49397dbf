#include "audio/sound_bank.h"

#include <algorithm>
#include <future>

#include "audio/sound_file.h"
#include "platform/debug.h"
#include "platform/storage.h"

namespace sf {

std::optional<SoundAsset> SoundBank::LoadFile(const std::filesystem::path& file, std::vector<std::string>& errors,
                                              Synthesis synthesis) {
  const bool silent = synthesis == Synthesis::Silent;
  const std::string name = file.string();
  const auto text = Storage::ReadFile(file);
  if (!text) {
    errors.push_back(name + ": cannot be read");
    return std::nullopt;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = file.stem().string();
  clip->sampleRate = SYNTH_SAMPLE_RATE;
  SoundAsset asset;
  if (file.extension() == ".song") {
    ParsedMusic parsed = ParseMusicFile(*text, name);
    if (!parsed.errors.empty()) {
      errors.insert(errors.end(), parsed.errors.begin(), parsed.errors.end());
      return std::nullopt;
    }
    clip->samples = silent ? std::vector<float>(SampleCount(parsed.piece.Length())) : RenderMusic(parsed.piece);
    asset.volume = static_cast<float>(parsed.piece.volume);
  } else if (file.extension() == ".sfx") {
    ParsedEffect parsed = ParseEffectFile(*text, name);
    if (!parsed.errors.empty()) {
      errors.insert(errors.end(), parsed.errors.begin(), parsed.errors.end());
      return std::nullopt;
    }
    clip->samples = silent ? std::vector<float>(SampleCount(parsed.sound.length)) : RenderEffect(parsed.sound);
    asset.volume = static_cast<float>(parsed.sound.volume);
  } else {
    errors.push_back(name + ": not a sound file (.sfx or .song)");
    return std::nullopt;
  }
  asset.clip = std::move(clip);
  return asset;
}

SoundBank SoundBank::Load(const std::filesystem::path& dir, Synthesis synthesis) {
  SoundBank bank;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const auto ext = entry.path().extension();
    if (entry.is_regular_file() && (ext == ".sfx" || ext == ".song")) files.push_back(entry.path());
  }
  if (ec) {
    bank.errors_.push_back(dir.string() + ": cannot be read (" + ec.message() + ")");
    return bank;
  }
  // Sorted, so that messages come in the same order on every machine.
  std::sort(files.begin(), files.end());
  // The music takes most of the time; the files are independent, so they are made side by side.
  struct Job {
    std::vector<std::string> errors;
    std::optional<SoundAsset> asset;
  };
  std::vector<std::future<Job>> jobs;
  for (const auto& file : files)
    jobs.push_back(std::async(std::launch::async, [file, synthesis] {
      Job job;
      job.asset = LoadFile(file, job.errors, synthesis);
      return job;
    }));
  for (size_t i = 0; i < files.size(); ++i) {
    Job job = jobs[i].get();
    bank.errors_.insert(bank.errors_.end(), job.errors.begin(), job.errors.end());
    if (job.asset) bank.sounds_[files[i].stem().string()] = std::move(*job.asset);
  }
  return bank;
}

const SoundBank& SoundBank::Shared(Synthesis synthesis) {
  auto make = [](Synthesis how) {
    SoundBank loaded = Load(DefaultDirectory(), how);
    for (const auto& error : loaded.errors()) Debug::LogError(error);
    return loaded;
  };
  if (synthesis == Synthesis::Silent) {
    static const SoundBank silent = make(Synthesis::Silent);
    return silent;
  }
  static const SoundBank full = make(Synthesis::Full);
  return full;
}

std::filesystem::path SoundBank::DefaultDirectory() {
  return std::filesystem::path(SF_SOURCE_DIR) / "assets" / "sounds";
}

const SoundAsset* SoundBank::Find(const std::string& name) const {
  const auto it = sounds_.find(name);
  return it == sounds_.end() ? nullptr : &it->second;
}

}  // namespace sf
