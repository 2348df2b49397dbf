/*
 * Parses the line-based text of effects and songs into the structures the synthesiser and
 * sequencer render. Text is split into lines of tokens, Args checks the values of each line, and
 * both parsers share LayerKey for synth layers. Mistakes are collected in the reader and parsing
 * goes on, so one pass can report several; a result is usable only when its error list is empty.
 * Songs are parsed in two stages: the lines fill instruments, patterns and track definitions, then
 * the tracks are resolved by name and their steps turned into notes.
 */
#include "audio/sound_file.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <map>

#include "platform/text_reader.h"

namespace sf {

namespace {

// Limits that keep a mistyped file from asking for minutes of audio or inaudible nonsense.
constexpr double kMaxEffectSeconds = 60;
// Compared with the length worked out from tempo, meter and bars, since a song has no length key
// of its own.
constexpr double kMaxMusicSeconds = 120;
constexpr double kMaxHz = 20000;

// '#' starts a comment only at the start of a word, so that "F#4" stays a note.
const TokenRules kRules = TokenRules::Words(TokenRules::Comments::WordStart);

// SplitLines drops lines without tokens, so tokens[0] exists in every Line it returns; Args relies
// on that for the key.
struct Line {
  int number = 0;
  std::vector<TextToken> tokens;
};

// The lines that hold anything, with their tokens.
std::vector<Line> SplitLines(TextReader& reader) {
  std::vector<Line> lines;
  for (const TextLine& line : reader.lines()) {
    Line l{line.number, reader.Tokens(line, kRules)};
    if (!l.tokens.empty()) lines.push_back(std::move(l));
  }
  return lines;
}

std::optional<double> Number(std::string_view token) { return TextReader::Number(token); }

// Reads the values of one "key value..." line and reports what is wrong with them where they stand.
class Args {
 public:
  // Keeps references only, so the line and the reader must outlive it. Its methods are const yet
  // still add errors to the reader.
  Args(const Line& line, TextReader& reader) : line_(line), reader_(reader) {}

  std::string_view key() const { return line_.tokens[0].text; }
  // The key is token 0 and is not counted, so value i is token i + 1. Callers check the count
  // before they index.
  size_t count() const { return line_.tokens.size() - 1; }
  std::string_view operator[](size_t i) const { return line_.tokens[i + 1].text; }
  int number() const { return line_.number; }

  // At the line's key, or at value `i`.
  void Error(const std::string& message) const { ErrorAt(line_.tokens[0].column, message); }
  void ErrorAt(int column, const std::string& message) const { reader_.Error(line_.number, column, message); }
  int ColumnOf(size_t i) const { return line_.tokens[i + 1].column; }

  // True when the line has exactly `n` values; `usage` says what they are.
  bool Expect(size_t n, std::string_view usage) const {
    if (count() == n) return true;
    Error(fmt::format("'{}' takes {}, got {} value{}", key(), usage, count(), count() == 1 ? "" : "s"));
    return false;
  }
  // Both limits are allowed values. On failure the error is reported and `out` keeps what it had,
  // so a bad line leaves the default in place.
  bool Num(size_t i, double lo, double hi, double& out) const {
    const auto value = Number((*this)[i]);
    if (!value) {
      ErrorAt(ColumnOf(i), fmt::format("'{}' is not a number (for '{}')", (*this)[i], key()));
      return false;
    }
    if (*value < lo || *value > hi) {
      ErrorAt(ColumnOf(i), fmt::format("{} is out of range for '{}' ({} to {})", (*this)[i], key(), lo, hi));
      return false;
    }
    out = *value;
    return true;
  }
  bool Int(size_t i, int lo, int hi, int& out) const {
    double value = 0;
    if (!Num(i, lo, hi, value)) return false;
    // Tested before the cast, which would silently turn 2.5 into 2. The range was checked by Num,
    // so the cast cannot overflow.
    if (value != std::floor(value)) {
      ErrorAt(ColumnOf(i), fmt::format("'{}' takes a whole number, got {}", key(), (*this)[i]));
      return false;
    }
    out = static_cast<int>(value);
    return true;
  }
  // Value `i` as a frequency in Hz or a note name.
  bool Freq(size_t i, double& out) const { return Freq((*this)[i], ColumnOf(i), out); }
  bool Freq(std::string_view token, int column, double& out) const {
    // A number is tried first and anything else is taken as a note name. Zero is refused here,
    // which lets other code use 0 for "not given" and divide by a frequency.
    if (const auto hz = Number(token)) {
      if (*hz <= 0 || *hz > kMaxHz) {
        ErrorAt(column, fmt::format("{} Hz is out of range for '{}' (above 0, up to {})", token, key(), kMaxHz));
        return false;
      }
      out = *hz;
      return true;
    }
    if (const auto note = NoteFrequency(token)) {
      out = *note;
      return true;
    }
    ErrorAt(column, fmt::format("'{}' is neither a frequency in Hz nor a note name such as C4, F#5 or Bb3", token));
    return false;
  }
  // Value `i` as a note with an optional velocity: "E5" or "E5:0.6".
  bool Note(size_t i, NoteValue& out) const {
    const std::string_view token = (*this)[i];
    // Without a colon, find gives npos and substr(0, npos) is the whole token, so "E5" and
    // "E5:0.6" go through the same call.
    const size_t colon = token.find(':');
    if (!Freq(token.substr(0, colon), ColumnOf(i), out.freq)) return false;
    out.velocity = 1;
    if (colon == std::string_view::npos) return true;
    const auto velocity = Number(token.substr(colon + 1));
    if (!velocity || *velocity < 0 || *velocity > 1) {
      ErrorAt(ColumnOf(i), fmt::format("the velocity in '{}' must be a number from 0 to 1", token));
      return false;
    }
    out.velocity = *velocity;
    return true;
  }

 private:
  const Line& line_;
  TextReader& reader_;
};

std::optional<Waveform> ParseWave(std::string_view name) {
  if (name == "sine") return Waveform::Sine;
  if (name == "square") return Waveform::Square;
  if (name == "triangle") return Waveform::Triangle;
  if (name == "saw") return Waveform::Saw;
  if (name == "noise") return Waveform::Noise;
  return std::nullopt;
}

// "F" or "F -> G": a value with an optional glide to a second one.
bool GlideValues(const Args& a, std::string_view usage, double& from, double& to) {
  // Zero means no glide. Writing it first also clears the target left by an earlier line with the
  // same key.
  to = 0;
  if (a.count() == 1) return a.Freq(0, from);
  if (a.count() == 3 && a[1] == "->") return a.Freq(0, from) && a.Freq(2, to);
  a.Error(fmt::format("'{}' takes {}", a.key(), usage));
  return false;
}

// Done means the key was recognised, even when its values were bad and reported; Unknown leaves
// the caller to try its own keys or report it.
enum class LayerKeyResult { Done, Unknown };

// The keys of one synth layer. `effect` allows the keys that place a layer in time, which instruments get from notes.
LayerKeyResult LayerKey(SynthLayer& layer, const Args& a, bool effect) {
  const std::string_view key = a.key();
  // Returns Done after its own message, so the caller does not add an unknown key error for the
  // same line.
  if (!effect && (key == "at" || key == "hold" || key == "notes" || key == "step")) {
    a.Error(fmt::format("'{}' belongs to effects; an instrument's notes and lengths come from its patterns", key));
    return LayerKeyResult::Done;
  }
  if (key == "wave") {
    if (!a.Expect(1, "one waveform")) return LayerKeyResult::Done;
    if (auto wave = ParseWave(a[0])) layer.wave = *wave;
    else
      a.ErrorAt(a.ColumnOf(0), fmt::format("unknown wave '{}' (sine, square, triangle, saw or noise)", a[0]));
  } else if (key == "freq") {
    double from = 0, to = 0;
    if (!GlideValues(a, "a frequency or note, or a glide 'FROM -> TO'", from, to)) return LayerKeyResult::Done;
    layer.freq = from;
    // A glide is kept as a bend in semitones, 12 for each octave: 440 -> 880 gives 12, 440 -> 220
    // gives -12. A plain frequency sets it to 0, so a 'bend' line counts only after the 'freq'
    // line.
    layer.bend = to > 0 ? 12 * std::log2(to / from) : 0;
  } else if (key == "bend") {
    if (a.Expect(1, "semitones")) a.Num(0, -48, 48, layer.bend);
  } else if (key == "sweep") {
    if (a.Expect(1, "seconds")) a.Num(0, 0, kMaxEffectSeconds, layer.sweep);
  } else if (key == "transpose") {
    if (a.Expect(1, "semitones")) a.Num(0, -48, 48, layer.transpose);
  } else if (key == "detune") {
    if (a.Expect(1, "cents")) a.Num(0, -1200, 1200, layer.detune);
  } else if (key == "duty") {
    if (a.Expect(1, "a share of the cycle")) a.Num(0, 0.05, 0.95, layer.duty);
  } else if (key == "adsr") {
    if (!a.Expect(4, "4 values (attack decay sustain release)")) return LayerKeyResult::Done;
    Envelope& e = layer.envelope;
    // The && chain stops at the first bad value, so one line gives one message; the values before
    // it are already stored.
    a.Num(0, 0, 30, e.attack) && a.Num(1, 0, 30, e.decay) && a.Num(2, 0, 1, e.sustain) && a.Num(3, 0, 30, e.release);
  } else if (key == "attack" || key == "decay" || key == "release") {
    double& target = key == "attack" ? layer.envelope.attack
                     : key == "decay" ? layer.envelope.decay
                                      : layer.envelope.release;
    if (a.Expect(1, "seconds")) a.Num(0, 0, 30, target);
  } else if (key == "sustain") {
    if (a.Expect(1, "a level")) a.Num(0, 0, 1, layer.envelope.sustain);
  } else if (key == "gain") {
    if (a.Expect(1, "a level")) a.Num(0, 0, 4, layer.gain);
  } else if (key == "lowpass") {
    // Writes straight into the layer; a single cutoff leaves lowpassEnd at 0.
    GlideValues(a, "a cutoff in Hz, or a glide 'FROM -> TO'", layer.lowpass, layer.lowpassEnd);
  } else if (key == "highpass") {
    if (a.Expect(1, "a cutoff in Hz")) a.Freq(0, layer.highpass);
  } else if (key == "vibrato") {
    if (a.Expect(2, "2 values (rate in Hz, depth in semitones)"))
      a.Num(0, 0, 50, layer.vibratoRate) && a.Num(1, 0, 12, layer.vibratoDepth);
  } else if (key == "seed") {
    int seed = 0;
    // The upper limit of 2^30 fits an int, and the lower one of 0 keeps the conversion to unsigned
    // from wrapping.
    if (a.Expect(1, "a whole number") && a.Int(0, 0, 1 << 30, seed)) layer.seed = static_cast<uint32_t>(seed);
  } else if (key == "at") {
    if (a.Expect(1, "seconds")) a.Num(0, 0, kMaxEffectSeconds, layer.at);
  } else if (key == "hold") {
    if (a.Expect(1, "seconds")) a.Num(0, 0, kMaxEffectSeconds, layer.hold);
  } else if (key == "step") {
    if (a.Expect(1, "seconds")) a.Num(0, 0, 10, layer.step);
  } else if (key == "notes") {
    if (a.count() == 0 || a.count() > 64) {
      a.Error("'notes' takes 1 to 64 notes");
      return LayerKeyResult::Done;
    }
    // A second 'notes' line replaces the first instead of adding to it.
    layer.notes.clear();
    for (size_t i = 0; i < a.count(); ++i) {
      NoteValue note;
      if (!a.Note(i, note)) return LayerKeyResult::Done;
      layer.notes.push_back(note);
    }
  } else {
    return LayerKeyResult::Unknown;
  }
  return LayerKeyResult::Done;
}

// True means only that the key was 'echo', even with bad values. Callers test it last in their
// chains and report an unknown key when it is false.
bool IsEchoKey(const Args& a, double& delay, double& feedback) {
  if (a.key() != "echo") return false;
  if (a.Expect(2, "2 values (delay in seconds, feedback 0 to 0.9)")) a.Num(0, 0, 2, delay) && a.Num(1, 0, 0.9, feedback);
  return true;
}

}  // namespace

// Takes a letter in either case, an optional '#' or lower-case 'b', and an octave from -1 to 9.
// Anything left over makes it no note. Only the first character is the letter, so "b4" is B and
// "bb4" is B flat.
std::optional<double> NoteFrequency(std::string_view name) {
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2) return std::nullopt;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') return std::nullopt;
  // Semitones count from C, where an octave starts, although the table is ordered from A. An
  // accidental may step outside 0 to 11: Cb4 gives -1 and lands on the same pitch as B3.
  int semitone = kSemitone[letter - 'A'];
  size_t i = 1;
  if (name[i] == '#') ++semitone, ++i;
  else if (name[i] == 'b') --semitone, ++i;
  int octave = 0;
  const auto [end, ec] = std::from_chars(name.data() + i, name.data() + name.size(), octave);
  // The digits must reach the end of the name, so "C4x" fails, as does "C#", which has no octave.
  if (i == name.size() || ec != std::errc() || end != name.data() + name.size() || octave < -1 || octave > 9)
    return std::nullopt;
  // A4 gives 12 * 5 + 9 = 69, the reference, and so exactly 440 Hz. Bb3 gives 12 * 4 + 10 = 58,
  // eleven semitones lower, about 233.1 Hz.
  const int midi = 12 * (octave + 1) + semitone;
  return 440.0 * std::exp2((midi - 69) / 12.0);
}

ParsedEffect ParseEffectFile(std::string_view text, const std::string& fileName) {
  ParsedEffect result;
  EffectSound& sound = result.sound;
  TextReader reader(text, fileName);
  const auto lines = SplitLines(reader);
  bool haveLength = false;
  // Grows together with sound.layers, so the same index finds a layer and the place to report it;
  // the final check depends on that.
  std::vector<std::pair<int, int>> layerAt;  // the line and column of each 'layer'
  for (const Line& line : lines) {
    const Args a(line, reader);
    if (a.key() == "layer") {
      if (a.Expect(0, "no values")) {
        sound.layers.emplace_back();
        layerAt.emplace_back(line.number, line.tokens[0].column);
      }
      continue;
    }
    // Once a layer is open its keys are tried first. LayerKey does not know 'length', 'volume',
    // 'peak' or 'echo', so these still reach the sound when written below a layer.
    if (!sound.layers.empty() && LayerKey(sound.layers.back(), a, true) == LayerKeyResult::Done) continue;
    if (a.key() == "length") {
      haveLength = true;  // a bad value is reported once, not again as a missing length
      if (a.Expect(1, "seconds")) a.Num(0, 0.001, kMaxEffectSeconds, sound.length);
    } else if (a.key() == "volume") {
      if (a.Expect(1, "a level")) a.Num(0, 0, 1, sound.volume);
    } else if (a.key() == "peak") {
      if (a.Expect(1, "a level")) a.Num(0, 0.01, 1, sound.peak);
    } else if (!IsEchoKey(a, sound.echoDelay, sound.echoFeedback)) {
      // Tried on a throwaway layer to tell a layer key written too early from a plain typo.
      SynthLayer probe;
      // Takes the messages about the probe's values, so that only the one about the missing
      // 'layer' is reported.
      TextReader scratch("", fileName);
      if (sound.layers.empty() && LayerKey(probe, Args(line, scratch), true) == LayerKeyResult::Done)
        a.Error(fmt::format("'{}' is a layer key; start a layer with 'layer' first", a.key()));
      else
        a.Error(fmt::format("unknown key '{}'", a.key()));
    }
  }
  const int lastLine = lines.empty() ? 1 : lines.back().number;
  if (!haveLength) reader.Error(lastLine, 1, "no 'length' (seconds) for the sound");
  if (sound.layers.empty()) reader.Error(lastLine, 1, "no 'layer' in the sound");
  // Only when every line was fine: a bad 'freq' line is not reported a second time as a missing one.
  const bool linesFine = !reader.failed();
  for (size_t i = 0; linesFine && i < sound.layers.size(); ++i) {
    const SynthLayer& layer = sound.layers[i];
    // Noise is the only wave that may go without a pitch.
    const bool pitched = layer.freq > 0 || !layer.notes.empty();
    const auto [line, column] = layerAt[i];
    if (layer.freq > 0 && !layer.notes.empty())
      reader.Error(line, column, "a layer has either 'freq' or 'notes', not both");
    else if (!pitched && layer.wave != Waveform::Noise)
      reader.Error(line, column, "the layer needs a 'freq' or 'notes'");
  }
  result.errors = reader.TakeErrors();
  return result;
}

namespace {

// A velocity belongs to the whole step, so all notes of a chord share it. Rest and Hold leave
// freqs empty.
struct StepDef {
  enum Kind { Rest, Hold, Notes } kind = Rest;
  std::vector<double> freqs;
  double velocity = 1;
};

struct PatternDef {
  int line = 0;
  std::vector<StepDef> steps;
};

// One "NAME" or "NAME*COUNT" of a 'play' line. The pattern may be defined later in the file, so
// its name is kept with the place to report it if it never appears.
struct PlayDef {
  std::string pattern;
  int repeat = 1;
  int line = 0, column = 0;
};

// A track as written, with names instead of indices, until the end of ParseMusicFile resolves
// them.
struct TrackDef {
  std::string name;
  int line = 0, column = 0;
  std::string instrument;
  std::vector<PlayDef> plays;
};

// One step of a pattern, written at `column`: "." rest, "-" hold, or a note or chord "C4+E4+G4" with an optional
// ":velocity".
bool ParseStep(const Args& a, std::string_view token, int column, StepDef& step) {
  if (token == ".") return (step.kind = StepDef::Rest), true;
  if (token == "-") return (step.kind = StepDef::Hold), true;
  step.kind = StepDef::Notes;
  // The velocity is cut off before the chord is split: "C4+E4:0.5" gives two notes, both at 0.5.
  const size_t colon = token.find(':');
  std::string_view chord = token.substr(0, colon);
  if (colon != std::string_view::npos) {
    const auto velocity = Number(token.substr(colon + 1));
    if (!velocity || *velocity < 0 || *velocity > 1) {
      a.ErrorAt(column, fmt::format("the velocity in '{}' must be a number from 0 to 1", token));
      return false;
    }
    step.velocity = *velocity;
  }
  while (!chord.empty()) {
    const size_t plus = chord.find('+');
    const std::string_view name = chord.substr(0, plus);
    const auto freq = NoteFrequency(name);
    if (!freq) {
      a.ErrorAt(
          column,
          fmt::format("'{}' in a pattern is not a note (such as C4, F#5 or Bb3), '.' (rest) or '-' (hold)", name));
      return false;
    }
    step.freqs.push_back(*freq);
    // Drops the name just read and its '+'; without a further '+' the chord becomes empty and the
    // loop ends.
    chord = plus == std::string_view::npos ? std::string_view() : chord.substr(plus + 1);
  }
  return true;
}

// "TOKEN*N", written at `column`, repeats a token; returns false (reported) when the count is bad.
bool SplitRepeat(const Args& a, std::string_view token, int column, std::string_view& base, int& repeat) {
  // The last '*' separates the count, so "C4:0.5*3" gives the base "C4:0.5" and 3. Without a star,
  // base is the whole token and the count is 1.
  const size_t star = token.rfind('*');
  base = token.substr(0, star);
  repeat = 1;
  if (star == std::string_view::npos) return true;
  const std::optional<int> count = TextReader::Int(token.substr(star + 1));
  if (count) repeat = *count;
  if (!count || repeat < 1 || repeat > 512 || base.empty()) {
    a.ErrorAt(column, fmt::format("'{}': a repeat is written NAME*COUNT with a count from 1 to 512", token));
    return false;
  }
  return true;
}

}  // namespace

ParsedMusic ParseMusicFile(std::string_view text, const std::string& fileName) {
  ParsedMusic result;
  MusicPiece& piece = result.piece;
  TextReader reader(text, fileName);

  enum class Section { Top, Instrument, Pattern, Track } section = Section::Top;
  std::map<std::string, size_t> instrumentIndex;
  std::map<std::string, PatternDef> patterns;
  std::vector<TrackDef> tracks;
  // Points into the map. Adding to a std::map does not move its entries, so it stays valid while
  // later patterns are defined.
  PatternDef* pattern = nullptr;
  // Where a song that is too long is reported; the start of the file when there is no 'bars' line.
  int barsLine = 1, barsColumn = 1;

  const auto lines = SplitLines(reader);
  for (const Line& line : lines) {
    const Args a(line, reader);
    const std::string_view key = a.key();
    // In a track section the same word chooses the instrument to play, so there the line is left
    // for the switch below.
    if (key == "instrument" && section != Section::Track) {
      if (!a.Expect(1, "a name")) continue;
      const std::string name(a[0]);
      // The index is the size before the push_back below, hence the position the new instrument
      // takes. A duplicate adds nothing and leaves the section as it was.
      if (!instrumentIndex.emplace(name, piece.instruments.size()).second) {
        a.Error(fmt::format("instrument '{}' is defined twice", name));
        continue;
      }
      // Starts with one default layer, so layers.back() is valid at once and layer keys can follow
      // directly; a 'layer' line adds another.
      piece.instruments.push_back({name, {SynthLayer{}}});
      section = Section::Instrument;
      continue;
    }
    if (key == "pattern" || key == "track") {
      if (!a.Expect(1, "a name")) continue;
      const std::string name(a[0]);
      if (key == "pattern") {
        auto [it, fresh] = patterns.emplace(name, PatternDef{line.number, {}});
        if (!fresh) {
          a.Error(fmt::format("pattern '{}' is defined twice", name));
          continue;
        }
        pattern = &it->second;
        section = Section::Pattern;
      } else {
        tracks.push_back({name, line.number, line.tokens[0].column, {}, {}});
        section = Section::Track;
      }
      continue;
    }
    switch (section) {
      case Section::Top: {
        // Values pass through this so that a piece's field is written only after its check
        // succeeded.
        int number = 0;
        if (key == "tempo") {
          if (a.Expect(1, "beats per minute")) a.Num(0, 20, 400, piece.tempo);
        } else if (key == "meter") {
          if (a.Expect(1, "beats per bar") && a.Int(0, 1, 16, number)) piece.meter = number;
        } else if (key == "steps") {
          if (a.Expect(1, "steps per beat") && a.Int(0, 1, 16, number)) piece.stepsPerBeat = number;
        } else if (key == "bars") {
          barsLine = line.number;
          barsColumn = line.tokens[0].column;
          if (a.Expect(1, "a count of bars") && a.Int(0, 1, 256, number)) piece.bars = number;
        } else if (key == "loop") {
          if (!a.Expect(1, "yes or no")) continue;
          if (a[0] == "yes" || a[0] == "no") piece.loop = a[0] == "yes";
          else a.Error(fmt::format("'loop' takes yes or no, got '{}'", a[0]));
        } else if (key == "volume") {
          if (a.Expect(1, "a level")) a.Num(0, 0, 1, piece.volume);
        } else if (key == "peak") {
          if (a.Expect(1, "a level")) a.Num(0, 0.01, 1, piece.peak);
        } else if (!IsEchoKey(a, piece.echoDelay, piece.echoFeedback)) {
          a.Error(fmt::format("unknown key '{}' (before the first instrument, pattern or track)", key));
        }
        break;
      }
      case Section::Instrument: {
        auto& layers = piece.instruments.back().layers;
        MusicInstrument& instrument = piece.instruments.back();
        if (key == "layer") {
          if (a.Expect(0, "no values")) layers.emplace_back();
        } else if (IsEchoKey(a, instrument.echoDelay, instrument.echoFeedback)) {
        } else if (LayerKey(layers.back(), a, false) == LayerKeyResult::Unknown) {
          a.Error(fmt::format("unknown key '{}' in instrument '{}'", key, piece.instruments.back().name));
        }
        break;
      }
      case Section::Pattern:
        // Starts at token 0, since a pattern line has no key and its first token is a step too.
        // The first bad token ends the line, so it gives one message.
        for (size_t i = 0; i < line.tokens.size(); ++i) {
          std::string_view base;
          int repeat = 1;
          StepDef step;
          const TextToken& t = line.tokens[i];
          if (!SplitRepeat(a, t.text, t.column, base, repeat) || !ParseStep(a, base, t.column, step)) break;
          pattern->steps.insert(pattern->steps.end(), repeat, step);
        }
        break;
      case Section::Track: {
        TrackDef& track = tracks.back();
        if (key == "instrument") {
          if (!track.instrument.empty())
            a.Error(fmt::format("track '{}' already plays '{}' (instruments are defined before the tracks)",
                                track.name, track.instrument));
          else if (a.Expect(1, "an instrument's name"))
            track.instrument = std::string(a[0]);
        } else if (key == "play") {
          if (a.count() == 0) a.Error("'play' takes one or more pattern names (NAME or NAME*COUNT)");
          for (size_t i = 0; i < a.count(); ++i) {
            std::string_view base;
            int repeat = 1;
            if (!SplitRepeat(a, a[i], a.ColumnOf(i), base, repeat)) break;
            track.plays.push_back({std::string(base), repeat, line.number, a.ColumnOf(i)});
          }
        } else {
          a.Error(fmt::format("unknown key '{}' in track '{}' (instrument or play)", key, track.name));
        }
        break;
      }
    }
  }

  // Checked after all lines, because tempo, meter, steps and bars each count. The defaults give 8
  // * 4 * 4 = 128 steps of 60 / 96 / 4 = 0.15625 s, or 20 s.
  if (piece.Length() > kMaxMusicSeconds)
    reader.Error(barsLine, barsColumn,
                 fmt::format("the song is {:.1f} s long; at most {} s", piece.Length(), kMaxMusicSeconds));
  const int lastLine = lines.empty() ? 1 : lines.back().number;
  if (tracks.empty()) reader.Error(lastLine, 1, "no 'track' in the song");

  // Tracks may name instruments and patterns defined further down, so they are put together at the end.
  for (const TrackDef& def : tracks) {
    MusicTrack track;
    track.name = def.name;
    const auto instrument = instrumentIndex.find(def.instrument);
    if (def.instrument.empty()) {
      reader.Error(def.line, def.column, fmt::format("track '{}' has no 'instrument'", def.name));
    } else if (instrument == instrumentIndex.end()) {
      reader.Error(def.line, def.column,
                   fmt::format("track '{}' plays unknown instrument '{}'", def.name, def.instrument));
    } else {
      track.instrument = instrument->second;
    }
    // Pointers into the patterns, which no longer change here, so a repeated pattern is listed
    // several times without copying its steps.
    std::vector<const StepDef*> steps;
    bool known = true;
    for (const PlayDef& play : def.plays) {
      const auto it = patterns.find(play.pattern);
      if (it == patterns.end()) {
        reader.Error(play.line, play.column,
                     fmt::format("track '{}' plays unknown pattern '{}'", def.name, play.pattern));
        // An unknown pattern adds no steps, so the length check is skipped to avoid a second
        // message caused by the first.
        known = false;
        continue;
      }
      for (int r = 0; r < play.repeat; ++r)
        for (const StepDef& s : it->second.steps) steps.push_back(&s);
    }
    // The steps must fill the song exactly. A track without plays has 0 steps and is reported at
    // its own line, others at their last play.
    if (known && static_cast<long>(steps.size()) != piece.StepCount()) {
      const bool played = !def.plays.empty();
      reader.Error(played ? def.plays.back().line : def.line, played ? def.plays.back().column : def.column,
                   fmt::format("track '{}' is {} steps long; the song is {} (bars {} x meter {} x steps {})", def.name,
                               steps.size(), piece.StepCount(), piece.bars, piece.meter, piece.stepsPerBeat));
    }
    // A hold extends whatever sounds; across pattern boundaries too, so a note can be tied over a bar line.
    std::vector<size_t> sounding;
    for (size_t i = 0; i < steps.size(); ++i) {
      const StepDef& s = *steps[i];
      if (s.kind == StepDef::Rest) {
        sounding.clear();
      } else if (s.kind == StepDef::Hold) {
        // Indices and not pointers, because track.notes may move as it grows. After a rest nothing
        // sounds, so a hold there stays silent.
        for (size_t n : sounding) ++track.notes[n].steps;
      } else {
        sounding.clear();
        for (double freq : s.freqs) {
          sounding.push_back(track.notes.size());
          // Every note starts one step long and grows with each hold: "C4 - - ." becomes one note
          // at step 0, three steps long. A chord gives one entry per pitch, all extended together.
          track.notes.push_back({static_cast<long>(i), 1, freq, s.velocity});
        }
      }
    }
    // Added even when something was reported for it; the error list is what tells the caller not
    // to use the piece.
    piece.tracks.push_back(std::move(track));
  }
  result.errors = reader.TakeErrors();
  return result;
}

}  // namespace sf
