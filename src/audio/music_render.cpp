#include "audio/music_render.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "audio/synth.h"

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

  // One run of the mix from a start to the piece's end, a stretch at a time. `echoes`, when given, are the echoes
  // as a run before kept them at the piece's start.
  class Pass {
   public:
    Pass(Mixdown& mixdown, long long from, const std::vector<RunningEcho>* echoes)
        : m_(mixdown), at_(from), queue_(mixdown.Soundings(from)), out_(kChunk) {
      if (echoes) {
        running_ = *echoes;
      } else {
        for (const Mix& mix : m_.mixes_) running_.push_back(mix.echo);
        running_.emplace_back(m_.piece_.echoDelay, m_.piece_.echoFeedback);
      }
    }
    bool done() const { return at_ >= static_cast<long long>(m_.size_); }
    // The echoes as they are now (at the piece's start, before the first stretch from there).
    const std::vector<RunningEcho>& echoes() const { return running_; }
    long long position() const { return at_; }

    // Mixes the next stretch and hands it to `take(samples, position)` when it lies in the piece itself.
    template <typename Take>
    void Step(Take take) {
      const long long end = static_cast<long long>(m_.size_);
      const long long to = std::min({at_ + static_cast<long long>(kChunk), at_ < 0 ? 0 : end, end});
      const size_t count = static_cast<size_t>(to - at_);
      std::fill_n(out_.begin(), count, 0.0f);
      for (size_t m = 1; m < m_.mixes_.size(); ++m) std::fill_n(m_.mixes_[m].buffer.begin(), count, 0.0f);
      for (; next_ < queue_.size() && queue_[next_].start < to; ++next_) {
        const Sounding& s = queue_[next_];
        playing_.push_back({SynthVoice(*s.layer, s.freq, s.gate, s.velocity, s.seed), s.start, s.mix});
        if (s.start < at_) playing_.back().voice.Skip(static_cast<size_t>(at_ - s.start));
      }
      for (Playing& p : playing_) {
        const long long from = std::max(p.start + static_cast<long long>(p.voice.position()), at_);
        std::span<float> target(p.mix == 0 ? out_.data() : m_.mixes_[p.mix].buffer.data(), count);
        p.voice.Add(target.subspan(static_cast<size_t>(from - at_)));
      }
      std::erase_if(playing_, [](const Playing& p) { return p.voice.done(); });
      for (size_t m = 1; m < m_.mixes_.size(); ++m) {
        std::span<float> mix(m_.mixes_[m].buffer.data(), count);
        running_[m].Process(mix);
        for (size_t i = 0; i < count; ++i) out_[i] += mix[i];
      }
      running_.back().Process(std::span(out_.data(), count));
      if (at_ >= 0) take(std::span<float>(out_.data(), count), static_cast<size_t>(at_));
      at_ = to;
    }

   private:
    struct Playing {
      SynthVoice voice;
      long long start;
      size_t mix;
    };
    Mixdown& m_;
    long long at_;
    std::vector<Sounding> queue_;
    size_t next_ = 0;
    std::vector<Playing> playing_;
    std::vector<RunningEcho> running_;
    std::vector<float> out_;
  };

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

}  // namespace

struct MusicRender::State {
  explicit State(const MusicPiece& p)
      : piece(p), mixdown(p), size(mixdown.size()), fade(p.loop ? 0 : std::min(SampleCount(0.05), size)) {
    loudestPass.emplace(mixdown, mixdown.Lead(), nullptr);
  }

  // The fade at a cut end, as FadeOutEnd makes it.
  void Finish(std::span<float> samples, size_t position) const {
    if (position + samples.size() + fade <= size) return;
    for (size_t i = 0; i < samples.size(); ++i) {
      const size_t fromEnd = size - 1 - (position + i);
      if (fromEnd < fade) samples[i] *= static_cast<float>(fromEnd) / static_cast<float>(fade);
    }
  }

  void Step() {
    if (loudestPass) {
      // The echoes as they are at the start are kept, so the second run starts there instead of settling them again.
      if (loudestPass->position() == 0 && !atStart) atStart = loudestPass->echoes();
      loudestPass->Step([&](std::span<float> samples, size_t position) {
        Finish(samples, position);
        loudest = std::max(loudest, PeakOf(samples));
      });
      if (!loudestPass->done()) return;
      if (!atStart) atStart = loudestPass->echoes();  // a piece of no samples
      loudestPass.reset();
      pcm.assign(size, 0);
      samplesPass.emplace(mixdown, 0, &*atStart);
      return;
    }
    const float factor = loudest > 0 ? static_cast<float>(piece.peak / loudest) : 1.0f;
    const float limit = static_cast<float>(piece.peak);
    samplesPass->Step([&](std::span<float> samples, size_t position) {
      Finish(samples, position);
      for (size_t i = 0; i < samples.size(); ++i) {
        const float s = loudest > 0 ? std::clamp(samples[i] * factor, -limit, limit) : samples[i];
        pcm[position + i] = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
      }
    });
  }

  bool Done() const { return !loudestPass && samplesPass && samplesPass->done(); }

  const MusicPiece& piece;
  Mixdown mixdown;
  size_t size, fade;
  float loudest = 0;
  std::optional<Mixdown::Pass> loudestPass, samplesPass;
  std::optional<std::vector<RunningEcho>> atStart;
  std::vector<int16_t> pcm;
};

MusicRender::MusicRender(const MusicPiece& piece) : state_(std::make_unique<State>(piece)) {}

MusicRender::~MusicRender() = default;

bool MusicRender::Advance(size_t stretches) {
  for (size_t i = 0; i < stretches && !state_->Done(); ++i) state_->Step();
  return state_->Done();
}

bool MusicRender::done() const { return state_->Done(); }

std::vector<int16_t> MusicRender::TakeSamples() { return done() ? std::move(state_->pcm) : std::vector<int16_t>{}; }

}  // namespace sf
