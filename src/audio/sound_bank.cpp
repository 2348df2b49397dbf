#include "audio/sound_bank.h"

#include <chrono>
#include <future>
#include <utility>

#include <algorithm>
#include <future>

#include "audio/sound_file.h"
#include "platform/data_folder.h"
#include "platform/debug.h"
#include "platform/storage.h"

namespace sf {

std::optional<SoundAsset> SoundBank::LoadFile(const std::filesystem::path& file, std::vector<ContentError>& errors,
                                              Synthesis synthesis) {
  const bool silent = synthesis == Synthesis::Silent;
  const std::string name = file.string();
  const auto text = Storage::ReadFile(file);
  if (!text) {
    errors.push_back({name, 0, 0, "cannot be read"});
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
    errors.push_back({name, 0, 0, "not a sound file (.sfx or .song)"});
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
    bank.errors_.push_back({dir.string(), 0, 0, "cannot be read (" + ec.message() + ")"});
    return bank;
  }
  // Sorted, so that messages come in the same order on every machine.
  std::sort(files.begin(), files.end());
  // The music takes most of the time; the files are independent, so they are made side by side.
  struct Job {
    std::vector<ContentError> errors;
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

namespace {

// The full bank is made at most once: in the background when asked early, else on first use.
std::shared_future<std::shared_ptr<const SoundBank>>& FullBank() {
  static std::shared_future<std::shared_ptr<const SoundBank>> bank;
  return bank;
}

void LogErrors(const SoundBank& bank) {
  for (const auto& error : bank.errors()) Debug::LogError(error.ToString());
}

}  // namespace

void SoundBank::StartBackgroundSynthesis() {
  auto& bank = FullBank();
  if (bank.valid()) return;
  bank = std::async(std::launch::async, [] {
           return std::make_shared<const SoundBank>(Load(DefaultDirectory(), Synthesis::Full));
         }).share();
}

const SoundBank* SoundBank::FullIfReady() {
  auto& bank = FullBank();
  if (!bank.valid() || bank.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
  static bool logged = false;
  if (!std::exchange(logged, true)) LogErrors(*bank.get());
  return bank.get().get();
}

const SoundBank& SoundBank::Shared(Synthesis synthesis) {
  if (synthesis == Synthesis::Silent) {
    static const SoundBank silent = [] {
      SoundBank loaded = Load(DefaultDirectory(), Synthesis::Silent);
      LogErrors(loaded);
      return loaded;
    }();
    return silent;
  }
  StartBackgroundSynthesis();
  FullBank().wait();
  return *FullIfReady();
}

std::filesystem::path SoundBank::DefaultDirectory() { return DataFolder::Find().folder / "assets" / "sounds"; }

const SoundAsset* SoundBank::Find(const std::string& name) const {
  const auto it = sounds_.find(name);
  return it == sounds_.end() ? nullptr : &it->second;
}

}  // namespace sf
