#include "audio/sequencer.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace sf {

namespace {

// Samples mixed at a time.
constexpr size_t kChunk = 4096;
// An echo is taken as settled once what is left of where it started is this small against the signal: far below
// what 16-bit samples can show.
constexpr double kSettled = 1e-9;

bool Echoed(double delay, double feedback) { return SampleCount(delay) > 0 && feedback > 0; }

// A feedback echo along a signal, a stretch at a time: y[i] = x[i] + feedback * y[i - delay], with the last
// `delay` outputs kept between stretches.
class RunningEcho {
 public:
  RunningEcho(double delaySeconds, double feedback)
      : feedback_(feedback), history_(Echoed(delaySeconds, feedback) ? SampleCount(delaySeconds) : 0) {}
  void Process(std::span<float> samples) {
    if (history_.empty()) return;
    for (float& s : samples) {
      float& past = history_[at_];
      s = static_cast<float>(s + feedback_ * past);
      past = s;
      if (++at_ == history_.size()) at_ = 0;
    }
  }
  // Samples after which the echo no longer depends on where it started.
  size_t Settling() const {
    if (history_.empty()) return 0;
    // A feedback of 1 or more never settles; a thousand echoes is then as far as it is taken.
    const double echoes = feedback_ < 1 ? std::ceil(std::log(kSettled) / std::log(feedback_)) : 1000;
    return history_.size() * static_cast<size_t>(std::clamp(echoes, 1.0, 1000.0));
  }

 private:
  double feedback_;
  std::vector<float> history_;
  size_t at_ = 0;
};

// One layer of one note, where it starts in the piece, and the mix it goes into.
struct Sounding {
  const SynthLayer* layer;
  double freq, gate, velocity;
  uint32_t seed;
  long long start;
  size_t length;
  size_t mix;
};

// The piece as a run of stretches from a start, which may lie before the piece's own start for a loop: the loop's
// end comes first there, so every echo and note tail that wraps round is already sounding when the piece starts.
// The tracks with an echo of their own are mixed apart, one mix per echo (an echo adds up as the tracks do).
class Mixdown {
 public:
  explicit Mixdown(const MusicPiece& piece) : piece_(piece), size_(SampleCount(piece.Length())) {
    mixes_.push_back({RunningEcho(0, 0), {}});
    std::vector<std::pair<double, double>> echoes{{0, 0}};
    const double stepSeconds = piece.StepSeconds();
    for (const MusicTrack& track : piece.tracks) {
      if (track.instrument >= piece.instruments.size()) continue;
      const MusicInstrument& instrument = piece.instruments[track.instrument];
      size_t mix = 0;
      if (Echoed(instrument.echoDelay, instrument.echoFeedback)) {
        const std::pair<double, double> echo{instrument.echoDelay, instrument.echoFeedback};
        mix = std::find(echoes.begin(), echoes.end(), echo) - echoes.begin();
        if (mix == echoes.size()) {
          echoes.push_back(echo);
          mixes_.push_back({RunningEcho(echo.first, echo.second), std::vector<float>(kChunk)});
        }
      }
      for (size_t n = 0; n < track.notes.size(); ++n) {
        const MusicNote& note = track.notes[n];
        const long long start = static_cast<long long>(SampleCount(static_cast<double>(note.step) * stepSeconds));
        // A noise layer in an instrument is white, whatever the note, unless it has a pitch of its own.
        for (const SynthLayer& layer : instrument.layers) {
          Sounding s{&layer, layer.wave == Waveform::Noise ? 0 : note.freq, note.steps * stepSeconds, note.velocity,
                     layer.seed + static_cast<uint32_t>(n), start, 0, mix};
          s.length = SynthVoice(layer, s.freq, s.gate, s.velocity, s.seed).length();
          soundings_.push_back(s);
        }
      }
    }
  }

  size_t size() const { return size_; }

  // Where a loop's mix starts so that its echoes have settled by the piece's start.
  long long Lead() const {
    if (!piece_.loop) return 0;
    size_t settling = 0;
    for (const Mix& mix : mixes_) settling = std::max(settling, mix.echo.Settling());
    return -static_cast<long long>(settling + RunningEcho(piece_.echoDelay, piece_.echoFeedback).Settling());
  }

  // Mixes from `from` to the piece's end, handing every stretch from the start on to `take(samples, position)`;
  // false when `stop` was set. `atStart`, when given, keeps the echoes as they are at the piece's start, and `echoes`
  // starts from such a keeping.
  template <typename Take>
  bool Run(long long from, Take take, const std::atomic<bool>* stop, std::vector<RunningEcho>* atStart = nullptr,
           const std::vector<RunningEcho>* echoes = nullptr) {
    std::vector<RunningEcho> running;
    if (echoes) {
      running = *echoes;
    } else {
      for (const Mix& mix : mixes_) running.push_back(mix.echo);
      running.emplace_back(piece_.echoDelay, piece_.echoFeedback);
    }
    std::vector<Sounding> queue = Soundings(from);
    size_t next = 0;
    struct Playing {
      SynthVoice voice;
      long long start;
      size_t mix;
    };
    std::vector<Playing> playing;
    std::vector<float> out(kChunk);
    const long long end = static_cast<long long>(size_);
    for (long long at = from; at < end;) {
      if (stop && stop->load(std::memory_order_relaxed)) return false;
      if (at == 0 && atStart) *atStart = running;
      const long long to = std::min({at + static_cast<long long>(kChunk), at < 0 ? 0 : end, end});
      const size_t count = static_cast<size_t>(to - at);
      std::fill_n(out.begin(), count, 0.0f);
      for (size_t m = 1; m < mixes_.size(); ++m) std::fill_n(mixes_[m].buffer.begin(), count, 0.0f);
      for (; next < queue.size() && queue[next].start < to; ++next) {
        const Sounding& s = queue[next];
        playing.push_back({SynthVoice(*s.layer, s.freq, s.gate, s.velocity, s.seed), s.start, s.mix});
        if (s.start < at) playing.back().voice.Skip(static_cast<size_t>(at - s.start));
      }
      for (Playing& p : playing) {
        const size_t offset = static_cast<size_t>(std::max(p.start + static_cast<long long>(p.voice.position()), at) - at);
        std::span<float> target(p.mix == 0 ? out.data() : mixes_[p.mix].buffer.data(), count);
        p.voice.Add(target.subspan(offset));
      }
      std::erase_if(playing, [](const Playing& p) { return p.voice.done(); });
      for (size_t m = 1; m < mixes_.size(); ++m) {
        std::span<float> mix(mixes_[m].buffer.data(), count);
        running[m].Process(mix);
        for (size_t i = 0; i < count; ++i) out[i] += mix[i];
      }
      running.back().Process(std::span(out.data(), count));
      if (at >= 0) take(std::span<float>(out.data(), count), static_cast<size_t>(at));
      at = to;
    }
    return true;
  }

 private:
  struct Mix {
    RunningEcho echo;
    std::vector<float> buffer;  // a stretch of the mix's dry tracks
  };

  // Every sounding that is heard from `from` on, at the place it starts (a loop's repeats each at their own), in
  // the order they start. A sounding that does not loop is cut at the piece's end.
  std::vector<Sounding> Soundings(long long from) const {
    std::vector<Sounding> queue;
    const long long size = static_cast<long long>(size_);
    for (const Sounding& s : soundings_) {
      if (!piece_.loop) {
        if (s.start < size && s.length > 0) queue.push_back(s);
        continue;
      }
      // Repeats a whole loop apart, from the first still heard at `from` to the last starting before the end.
      const long long length = static_cast<long long>(s.length);
      long long first = s.start;
      if (first + length <= from) first += ((from - first - length) / size + 1) * size;
      while (first - size + length > from) first -= size;
      for (long long start = first; start < size; start += size) {
        Sounding repeat = s;
        repeat.start = start;
        queue.push_back(repeat);
      }
    }
    std::stable_sort(queue.begin(), queue.end(), [](const Sounding& a, const Sounding& b) { return a.start < b.start; });
    return queue;
  }

  const MusicPiece& piece_;
  size_t size_;
  std::vector<Mix> mixes_;  // the first is the piece's own mix, whose stretch is the output
  std::vector<Sounding> soundings_;
};

// The fade at a cut end, as FadeOutEnd makes it.
float FadeAt(size_t position, size_t size, size_t fade) {
  const size_t fromEnd = size - 1 - position;
  return fromEnd < fade ? static_cast<float>(fromEnd) / static_cast<float>(fade) : 1.0f;
}

}  // namespace

std::vector<int16_t> RenderMusic(const MusicPiece& piece, const std::atomic<bool>* stop) {
  Mixdown mixdown(piece);
  const size_t size = mixdown.size();
  const size_t fade = piece.loop ? 0 : std::min(SampleCount(0.05), size);
  auto finish = [&](std::span<float> samples, size_t position) {
    if (position + samples.size() + fade > size)
      for (size_t i = 0; i < samples.size(); ++i) samples[i] *= FadeAt(position + i, size, fade);
  };
  // First the loudest sample, which sets the scale; the echoes as they are at the start are kept, so the second
  // run starts there instead of settling them again.
  float loudest = 0;
  std::vector<RunningEcho> atStart;
  const bool done = mixdown.Run(
      mixdown.Lead(),
      [&](std::span<float> samples, size_t position) {
        finish(samples, position);
        loudest = std::max(loudest, PeakOf(samples));
      },
      stop, &atStart);
  if (!done) return {};
  std::vector<int16_t> pcm(size);
  const float factor = loudest > 0 ? static_cast<float>(piece.peak / loudest) : 1.0f;
  const float limit = static_cast<float>(piece.peak);
  auto store = [&](std::span<float> samples, size_t position) {
    finish(samples, position);
    for (size_t i = 0; i < samples.size(); ++i) {
      const float s = loudest > 0 ? std::clamp(samples[i] * factor, -limit, limit) : samples[i];
      pcm[position + i] = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    }
  };
  if (!mixdown.Run(0, store, stop, nullptr, atStart.empty() ? nullptr : &atStart)) return {};
  return pcm;
}

}  // namespace sf
