#include "audio/sound_bank.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "audio/music_render.h"
#include "audio/sound_file.h"
#include "platform/background.h"
#include "platform/data_folder.h"
#include "platform/debug.h"
#include "platform/storage.h"

namespace sf {

namespace {

// Bumped whenever the synthesiser's output for the same definition changes, so old cache files are not read back.
constexpr const char* kSynthesisVersion = "sparkfield sound 2";
constexpr char kCacheMagic[8] = {'S', 'F', 'P', 'C', 'M', '1', 0, 0};
// 8 + 4 + 8 = 20 bytes: magic, sample rate, frame count. Two bytes per frame follow, so 1000
// frames make a file of 2020 bytes. ReadCached and WriteCached use the same offsets and must
// change together.
constexpr size_t kCacheHeader = sizeof kCacheMagic + 4 + 8;

// One thread makes every clip, the shortest asked for first; it stops between two stretches of a song when the game
// closes, so closing never waits for a long song. Without threads (the browser) the clips are made between two
// frames instead, the shortest waiting first, a song a few stretches at a time so that no frame waits for it. A job
// returns true once its clip is made.
class SynthesisQueue {
 public:
  static SynthesisQueue& Get() {
    static SynthesisQueue queue;
    return queue;
  }
  ~SynthesisQueue() {
    stopFlag_ = true;  // a long render in progress gives up at its next note
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  void Add(size_t frames, std::function<bool(const std::atomic<bool>&)> job) {
    std::lock_guard lock(mutex_);
    auto at = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.frames > frames; });
    jobs_.insert(at, Job{frames, std::move(job)});
    if constexpr (kJobsHaveThreads) {
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
      wake_.notify_one();
    } else {
      QueueBetweenFrames([this] { RunNext(); });
    }
  }

 private:
  struct Job {
    size_t frames;
    std::function<bool(const std::atomic<bool>&)> run;
  };
  void Run() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      while (!job.run(stopFlag_) && !stopFlag_) {
      }
    }
  }
  void RunNext() {
    Job job;
    {
      std::lock_guard lock(mutex_);
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    if (job.run(stopFlag_) || stopFlag_) return;
    // Not made yet: it goes on between the next two frames, before anything asked for later.
    {
      std::lock_guard lock(mutex_);
      jobs_.push_front(std::move(job));
    }
    QueueBetweenFrames([this] { RunNext(); });
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stop_ = false;
  std::atomic<bool> stopFlag_{false};
  std::thread thread_;
};

// Each byte is mixed in before the multiplication, so order counts, and the unsigned product wraps
// modulo 2^64. Changing the arithmetic renames every cache file.
uint64_t Fnv1a(const std::string& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::optional<std::vector<int16_t>> ReadCached(const std::filesystem::path& file, int rate, size_t frames) {
  // Anything but a whole, matching file is made again (and written over). The samples are read where they stay.
  char header[kCacheHeader];
  std::vector<int16_t> pcm(frames);
  if (!Storage::ReadFileExactly(file, {std::span<char>(header),
                                       std::span<char>(reinterpret_cast<char*>(pcm.data()), frames * 2)}))
    return std::nullopt;
  uint32_t fileRate = 0;
  uint64_t fileFrames = 0;
  std::memcpy(&fileRate, header + sizeof kCacheMagic, 4);
  std::memcpy(&fileFrames, header + sizeof kCacheMagic + 4, 8);
  if (std::memcmp(header, kCacheMagic, sizeof kCacheMagic) != 0 || fileRate != static_cast<uint32_t>(rate) ||
      fileFrames != frames)
    return std::nullopt;
  return pcm;
}

void WriteCached(const std::filesystem::path& file, int rate, const std::vector<int16_t>& pcm) {
  char header[kCacheHeader];
  const uint32_t fileRate = static_cast<uint32_t>(rate);
  const uint64_t frames = pcm.size();
  std::memcpy(header, kCacheMagic, sizeof kCacheMagic);
  std::memcpy(header + sizeof kCacheMagic, &fileRate, 4);
  std::memcpy(header + sizeof kCacheMagic + 4, &frames, 8);
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // A cache that cannot be written only means the sound is made again next time.
  Storage::WriteFileAtomic(file, {std::string_view(header, sizeof header),
                                  std::string_view(reinterpret_cast<const char*>(pcm.data()), pcm.size() * 2)});
}

// Makes a clip's samples in one or more calls: nothing until they are all made (or `stop` is set), then the samples.
using Render = std::function<std::optional<std::vector<int16_t>>(const std::atomic<bool>& stop)>;

// The clip's maker: from the cache when it holds this definition, else synthesised (on the queue's thread) and kept.
// `makeRender` gives a new render for each clip asked for.
AudioClip::Maker MakerFor(std::function<Render()> makeRender, std::filesystem::path cacheFile) {
  return [makeRender = std::move(makeRender), cacheFile = std::move(cacheFile)](std::shared_ptr<const AudioClip> clip) {
    auto render = std::make_shared<Render>();
    SynthesisQueue::Get().Add(clip->frames(), [makeRender, render, cacheFile, clip](const std::atomic<bool>& stop) {
      if (!*render) {
        if (!cacheFile.empty())
          if (auto pcm = ReadCached(cacheFile, clip->sampleRate(), clip->frames())) {
            clip->SetSamples(std::move(*pcm));
            return true;
          }
        *render = makeRender();
      }
      std::optional<std::vector<int16_t>> pcm = (*render)(stop);
      if (stop) return true;
      if (!pcm) return false;
      if (!cacheFile.empty()) WriteCached(cacheFile, clip->sampleRate(), *pcm);
      clip->SetSamples(std::move(*pcm));
      return true;
    });
  };
}

// Stretches of a song mixed at a call: all of it on a thread of its own (which stops between two when the game
// closes), a few milliseconds' worth between two frames.
constexpr size_t kStretchesPerCall = kJobsHaveThreads ? 1 : 4;

std::filesystem::path& SharedCache() {
  static std::filesystem::path dir;
  return dir;
}

}  // namespace

std::filesystem::path SoundBank::CacheFile(const std::filesystem::path& cacheDir, const std::string& name,
                                           const std::string& definition) {
  // Sixteen zero-padded hex digits and the terminating null.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx",
                static_cast<unsigned long long>(Fnv1a(std::string(kSynthesisVersion) + "\n" + definition)));
  return cacheDir / (name + "-" + hex + ".pcm");
}

std::optional<SoundAsset> SoundBank::LoadFile(const std::filesystem::path& file, std::vector<ContentError>& errors,
                                              const std::filesystem::path& cacheDir) {
  const std::string name = file.string();
  const auto text = Storage::ReadFile(file);
  if (!text) {
    errors.push_back({name, 0, 0, "cannot be read"});
    return std::nullopt;
  }
  const std::string stem = file.stem().string();
  const std::string ext = file.extension().string();
  const std::filesystem::path cached = cacheDir.empty() ? cacheDir : CacheFile(cacheDir, stem, ext + "\n" + *text);
  SoundAsset asset;
  if (ext == ".song") {
    ParsedMusic parsed = ParseMusicFile(*text, name);
    if (!parsed.errors.empty()) {
      errors.insert(errors.end(), parsed.errors.begin(), parsed.errors.end());
      return std::nullopt;
    }
    asset.volume = static_cast<float>(parsed.piece.volume);
    const size_t frames = SampleCount(parsed.piece.Length());
    auto piece = std::make_shared<const MusicPiece>(std::move(parsed.piece));
    auto makeRender = [piece]() -> Render {
      auto music = std::make_shared<MusicRender>(*piece);
      return [piece, music](const std::atomic<bool>& stop) -> std::optional<std::vector<int16_t>> {
        while (!music->Advance(kStretchesPerCall))
          if (!kJobsHaveThreads || stop) return std::nullopt;
        return music->TakeSamples();
      };
    };
    asset.clip = std::make_shared<AudioClip>(stem, SYNTH_SAMPLE_RATE, frames, MakerFor(makeRender, cached));
  } else if (ext == ".sfx") {
    ParsedEffect parsed = ParseEffectFile(*text, name);
    if (!parsed.errors.empty()) {
      errors.insert(errors.end(), parsed.errors.begin(), parsed.errors.end());
      return std::nullopt;
    }
    asset.volume = static_cast<float>(parsed.sound.volume);
    const size_t frames = SampleCount(parsed.sound.length);
    auto makeRender = [sound = std::move(parsed.sound)]() -> Render {
      return [sound](const std::atomic<bool>&) -> std::optional<std::vector<int16_t>> {
        return ToPcm16(RenderEffect(sound));
      };
    };
    asset.clip = std::make_shared<AudioClip>(stem, SYNTH_SAMPLE_RATE, frames, MakerFor(makeRender, cached));
  } else {
    errors.push_back({name, 0, 0, "not a sound file (.sfx or .song)"});
    return std::nullopt;
  }
  return asset;
}

SoundBank SoundBank::Load(const std::filesystem::path& dir, const std::filesystem::path& cacheDir) {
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
  // Sounds are keyed by stem, so "hit.sfx" and "hit.song" share one entry and the later in sorted
  // order, the song, replaces the effect.
  for (const auto& file : files)
    if (auto asset = LoadFile(file, bank.errors_, cacheDir)) bank.sounds_[file.stem().string()] = std::move(*asset);
  return bank;
}

void SoundBank::SetSharedCache(std::filesystem::path dir) { SharedCache() = std::move(dir); }

const SoundBank& SoundBank::Shared() {
  static const SoundBank bank = [] {
    SoundBank loaded = Load(DefaultDirectory(), SharedCache());
    for (const auto& error : loaded.errors()) Debug::LogError(error.ToString());
    return loaded;
  }();
  return bank;
}

std::filesystem::path SoundBank::DefaultDirectory() { return DataFolder::Find().folder / "assets" / "sounds"; }

// The pointer leads into the map and stays valid while the entry exists; adding the same name
// again overwrites the asset it points to.
const SoundAsset* SoundBank::Find(const std::string& name) const {
  const auto it = sounds_.find(name);
  return it == sounds_.end() ? nullptr : &it->second;
}

}  // namespace sf
