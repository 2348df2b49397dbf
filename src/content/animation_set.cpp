/*
 * Reads animation sets from text and keeps them by name. Each text gets a Parser of its own, which
 * goes line by line, turns clip lines into flat lists of frame names and the other lines into
 * rules, and stops at the first error. Clip names used in rules are checked after the last line,
 * so a rule may stand before its clip. A set joins the library only when its whole text has parsed
 * and its name is new.
 */
#include "content/animation_set.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "content/sprite_library.h"
#include "platform/text_reader.h"

namespace sf {

namespace {

// Far more than any clip needs; it keeps a mistyped range from filling memory.
constexpr size_t kMaxFrames = 10000;

// '#' at the start of a word ends the line.
const TokenRules kRules = TokenRules::Words(TokenRules::Comments::WordStart);

// The cast matters: std::isalnum is undefined for a negative char. ':' and '*' are refused, so a
// sprite's name cannot run into its frame range or hold count.
bool IsName(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/';
  });
}

std::optional<float> Number(const std::string& s) {
  const std::optional<double> v = TextReader::Number(s);
  return v ? std::optional<float>(static_cast<float>(*v)) : std::nullopt;
}

// Zero passes here because frames count from 0; the hold count after '*' refuses it separately.
std::optional<int> Count(const std::string& s) {
  const std::optional<int> v = TextReader::Int(s);
  return v && *v >= 0 ? v : std::nullopt;
}

std::optional<AnimationCondition::Op> Operator(const std::string& s) {
  using Op = AnimationCondition::Op;
  if (s == "==") return Op::Eq;
  if (s == "!=") return Op::Ne;
  if (s == "<") return Op::Lt;
  if (s == "<=") return Op::Le;
  if (s == ">") return Op::Gt;
  if (s == ">=") return Op::Ge;
  return std::nullopt;
}

// Serves one text only: references_ and setLine_ gather over the whole text and are not cleared,
// while line_ and tokens_ describe the current line.
class Parser {
 public:
  Parser(const std::string& fileName, const SpriteLibrary* sprites) : file_(fileName), sprites_(sprites) {}

  // Fills `set` as it goes, so after an error the set is half built and the caller has to drop it,
  // as AddSet does.
  std::optional<ContentError> Parse(const std::string& text, AnimationSet& set) {
    set.file = file_;
    TextReader reader(text, file_);
    for (const TextLine& line : reader.lines()) {
      // Both must be set before Line runs, because Error and EndColumn take their position from
      // them.
      line_ = line.number;
      tokens_ = reader.Tokens(line, kRules);
      // Blank and comment lines have no tokens. Skipping them is what lets the methods below use
      // tokens_[0] and tokens_.back() unchecked.
      if (!tokens_.empty())
        if (auto e = Line(set)) return e;
    }
    // Line refuses any other word before 'set', so the name is still empty here only if the text
    // held nothing but blanks and comments.
    if (set.name.empty()) return ContentError{file_, 1, 1, "the file names no set (expected 'set NAME' first)"};
    if (set.clips.empty()) return ContentError{file_, setLine_, 1, "set '" + set.name + "' has no clip"};
    // By now line_ is that of the last line, so each reference brings its own line and column for
    // the message.
    for (const Reference& r : references_)
      if (!set.FindClip(r.clip))
        return ContentError{file_, r.line, r.column, "no clip named '" + r.clip + "' in this set"};
    return std::nullopt;
  }

 private:
  struct Reference {
    std::string clip;
    int line, column;
  };

  ContentError Error(int column, std::string message) const { return {file_, line_, column, std::move(message)}; }
  ContentError Error(const TextToken& t, std::string message) const { return Error(t.column, std::move(message)); }
  // Where a missing word would have stood: just after the last one.
  int EndColumn() const {
    const TextToken& t = tokens_.back();
    // With "fps" at column 10 as the last word this gives 10 + 3 + 1 = 14, leaving column 13 for
    // the space.
    return t.column + static_cast<int>(t.text.size()) + 1;
  }

  std::optional<ContentError> Line(AnimationSet& set) {
    const std::string& word = tokens_[0].text;
    if (set.name.empty() && word != "set")
      return Error(tokens_[0], "expected 'set NAME' before anything else, not '" + word + "'");
    if (word == "set") {
      if (!set.name.empty()) return Error(tokens_[0], "the set is named twice");
      if (tokens_.size() != 2 || !IsName(tokens_[1].text))
        return Error(tokens_.size() > 1 ? tokens_[1].column : EndColumn(),
                     "expected 'set NAME' (letters, digits, '_', '-', '/')");
      set.name = tokens_[1].text;
      setLine_ = line_;
      return std::nullopt;
    }
    if (word == "renderer") {
      if (tokens_.size() != 2 || !IsName(tokens_[1].text))
        return Error(tokens_.size() > 1 ? tokens_[1].column : EndColumn(), "expected 'renderer CHILD/PATH'");
      // A second renderer line replaces the first; only 'set' is refused when repeated.
      set.renderer = tokens_[1].text;
      return std::nullopt;
    }
    if (word == "clip") return Clip(set);
    if (word == "when" || word == "state" || word == "on" || word == "otherwise") return Rule(set);
    return Error(tokens_[0], "unknown line '" + word + "' (expected set, renderer, clip, when, state, on or otherwise)");
  }

  // Reads the options up to 'frames', then takes every later word as a frame. The options may come
  // in any order, and the last of a repeated one counts. The clip is added to the set only once
  // all its frames are accepted.
  std::optional<ContentError> Clip(AnimationSet& set) {
    if (tokens_.size() < 2 || !IsName(tokens_[1].text))
      return Error(tokens_.size() > 1 ? tokens_[1].column : EndColumn(), "expected 'clip NAME ... frames ...'");
    AnimationClip clip;
    clip.name = tokens_[1].text;
    clip.line = line_;
    if (const AnimationClip* old = set.FindClip(clip.name))
      return Error(tokens_[1], "clip '" + clip.name + "' is already defined on line " + std::to_string(old->line));
    size_t i = 2;
    bool framesSeen = false;
    // The ++i still runs after 'frames' is seen, so the loop leaves i on the first frame word.
    for (; i < tokens_.size() && !framesSeen; ++i) {
      const TextToken& t = tokens_[i];
      if (t.text == "loop") {
        clip.loop = true;
      } else if (t.text == "once") {
        clip.loop = false;
      } else if (t.text == "fps") {
        if (i + 1 >= tokens_.size()) return Error(EndColumn(), "expected frames per second after 'fps'");
        auto v = Number(tokens_[i + 1].text);
        if (!v || *v <= 0 || *v > 1000)
          return Error(tokens_[i + 1], "frames per second is a number above 0, not '" + tokens_[i + 1].text + "'");
        clip.fps = *v;
        // Steps over the number; the loop's own ++i then moves on to the next option.
        ++i;
      } else if (t.text == "frames") {
        framesSeen = true;
      } else {
        return Error(t, "expected loop, once, fps N or frames, not '" + t.text + "'");
      }
    }
    if (!framesSeen) return Error(EndColumn(), "expected 'frames' and the clip's frames");
    if (i >= tokens_.size()) return Error(EndColumn(), "clip '" + clip.name + "' lists no frames");
    // The clip's own list is passed along, so the frame limit covers the whole clip and not each
    // word.
    for (; i < tokens_.size(); ++i)
      if (auto e = Frames(tokens_[i], clip.frames)) return e;
    set.clips.push_back(std::move(clip));
    return std::nullopt;
  }

  // One frame word: "-", "sprite", "sprite:N", "sprite:A-B", each with an optional "*K".
  std::optional<ContentError> Frames(const TextToken& t, std::vector<std::string>& out) {
    std::string s = t.text;
    int repeat = 1;
    if (const size_t star = s.rfind('*'); star != std::string::npos) {
      auto k = Count(s.substr(star + 1));
      if (!k || *k < 1 || *k > 1000)
        return Error(t.column + static_cast<int>(star) + 1, "expected a hold count from 1 to 1000 after '*'");
      repeat = *k;
      // With the "*K" cut off, the rest reads the same with or without a hold.
      s.erase(star);
    }
    std::vector<std::string> frames;
    // An empty frame has no range, so its limit is checked here, apart from the one for sprites
    // below.
    if (s == "-" && out.size() + repeat > kMaxFrames)
      return Error(t, "a clip holds at most " + std::to_string(kMaxFrames) + " frames");
    if (s == "-") {
      // A "-" is stored as an empty name, which no sprite frame can have.
      frames.push_back("");
    } else {
      const size_t colon = s.find(':');
      const std::string sprite = s.substr(0, colon);
      if (!IsName(sprite)) return Error(t, "'" + t.text + "' is not a frame (expected sprite, sprite:N or sprite:A-B)");
      const SpriteSheet* sheet = sprites_ ? sprites_->Find(sprite) : nullptr;
      if (sprites_ && !sheet) return Error(t, "no sprite named '" + sprite + "'");
      // Without a sprite library the count stays 0 and is not used: frame numbers are then taken
      // as written.
      const int count = sheet ? static_cast<int>(sheet->frames.size()) : 0;
      int from = 0, to = 0;
      if (colon == std::string::npos) {
        if (!sheet) return Error(t, "'" + sprite + "' alone needs the sprites loaded; write " + sprite + ":N");
        to = count - 1;
      } else {
        const std::string range = s.substr(colon + 1);
        const size_t dash = range.find('-');
        auto a = Count(range.substr(0, dash));
        // A single number is a range of one: "hero:3" gives from = to = 3.
        auto b = dash == std::string::npos ? a : Count(range.substr(dash + 1));
        if (!a || !b) return Error(t.column + static_cast<int>(colon) + 1, "expected a frame number or A-B after ':'");
        from = *a;
        to = *b;
        if (sheet && std::max(from, to) >= count)
          return Error(t.column + static_cast<int>(colon) + 1,
                       "sprite '" + sprite + "' has " + std::to_string(count) + " frame" + (count == 1 ? "" : "s") +
                           " (0 to " + std::to_string(count - 1) + ")");
      }
      // Counts the holds and the frames already in the clip before anything is built: "hero:0-4*3"
      // after 10 frames makes 5 * 3 + 10 = 25.
      if (static_cast<size_t>(std::abs(to - from) + 1) * repeat + out.size() > kMaxFrames)
        return Error(t, "a clip holds at most " + std::to_string(kMaxFrames) + " frames");
      // A range may run backwards: "hero:3-1" gives frames 3, 2, 1.
      const int step = to >= from ? 1 : -1;
      // The end is tested after the push, so the last frame is included in either direction and a
      // range of one still gives its frame.
      for (int f = from;; f += step) {
        // Frame 0 is stored under the bare sprite name. In the text a bare name means all the
        // sprite's frames, so stored names and frame words are not interchangeable.
        frames.push_back(f == 0 ? sprite : sprite + ":" + std::to_string(f));
        if (f == to) break;
      }
    }
    // Each frame is held before the next one comes: "hero:0-1*2" gives hero, hero, hero:1, hero:1.
    for (const std::string& f : frames)
      for (int k = 0; k < repeat; ++k) out.push_back(f);
    return std::nullopt;
  }

  // Each kind of rule reads its own beginning and leaves i on the word where '->' should stand;
  // the part from there on is shared. Rules keep the order of the text.
  std::optional<ContentError> Rule(AnimationSet& set) {
    AnimationRule rule;
    rule.line = line_;
    const std::string& word = tokens_[0].text;
    size_t i = 1;
    // Has to come before a token is read by index, as tokens_ is not checked otherwise. Calls with
    // ++i also move on to the word they check.
    auto need = [&](size_t k, const char* what) -> std::optional<ContentError> {
      if (k >= tokens_.size()) return Error(EndColumn(), std::string("expected ") + what);
      return std::nullopt;
    };
    if (word == "otherwise") {
      rule.kind = AnimationRule::Kind::Otherwise;
    } else if (word == "state") {
      rule.kind = AnimationRule::Kind::State;
      if (auto e = need(1, "the state's name")) return e;
      rule.name = tokens_[1].text;
      i = 2;
    } else if (word == "on") {
      rule.kind = AnimationRule::Kind::Trigger;
      if (auto e = need(1, "'trigger NAME'")) return e;
      if (tokens_[1].text != "trigger") return Error(tokens_[1], "expected 'on trigger NAME -> CLIP'");
      if (auto e = need(2, "the trigger's name")) return e;
      if (!IsName(tokens_[2].text)) return Error(tokens_[2], "a trigger's name uses letters, digits, '_', '-', '/'");
      rule.name = tokens_[2].text;
      i = 3;
    } else {
      rule.kind = AnimationRule::Kind::When;
      // One condition each time round, joined by 'and': "when bool on and int lvl > 2 -> glow"
      // gives two conditions and leaves i on '->'.
      while (true) {
        AnimationCondition c;
        if (auto e = need(i, "a condition: [not] bool NAME, int NAME OP N or float NAME OP X")) return e;
        bool negate = false;
        if (tokens_[i].text == "not") {
          negate = true;
          if (auto e = need(++i, "'bool NAME' after 'not'")) return e;
          if (tokens_[i].text != "bool") return Error(tokens_[i], "'not' goes with bool parameters only");
        }
        const TextToken& kind = tokens_[i];
        if (kind.text == "bool") c.kind = AnimationCondition::Kind::Bool;
        else if (kind.text == "int") c.kind = AnimationCondition::Kind::Int;
        else if (kind.text == "float") c.kind = AnimationCondition::Kind::Float;
        else return Error(kind, "expected bool, int or float, not '" + kind.text + "'");
        if (auto e = need(++i, "the parameter's name")) return e;
        if (!IsName(tokens_[i].text)) return Error(tokens_[i], "'" + tokens_[i].text + "' is not a parameter name");
        c.parameter = tokens_[i].text;
        ++i;
        // A bool has no operator in the text; 'not' is kept as the value to match, so "not bool
        // on" stores 0 and "bool on" stores 1.
        if (c.kind == AnimationCondition::Kind::Bool) {
          c.value = negate ? 0 : 1;
        } else {
          if (auto e = need(i, "a comparison (==, !=, <, <=, >, >=)")) return e;
          auto op = Operator(tokens_[i].text);
          if (!op) return Error(tokens_[i], "expected ==, !=, <, <=, > or >=, not '" + tokens_[i].text + "'");
          c.op = *op;
          if (auto e = need(++i, "a number to compare with")) return e;
          auto v = Number(tokens_[i].text);
          // Numbers are read as floats for both kinds, so an int condition needs this extra test:
          // 2 passes, 2.5 is refused.
          if (!v || (c.kind == AnimationCondition::Kind::Int && std::floor(*v) != *v))
            return Error(tokens_[i], std::string("expected ") +
                                         (c.kind == AnimationCondition::Kind::Int ? "a whole number" : "a number") +
                                         ", not '" + tokens_[i].text + "'");
          c.value = *v;
          ++i;
        }
        rule.conditions.push_back(c);
        if (i < tokens_.size() && tokens_[i].text == "and") {
          ++i;
          continue;
        }
        break;
      }
    }
    if (auto e = need(i, "'-> CLIP'")) return e;
    if (tokens_[i].text != "->") return Error(tokens_[i], "expected '-> CLIP', not '" + tokens_[i].text + "'");
    if (auto e = need(++i, "the clip's name after '->'")) return e;
    rule.clip = tokens_[i].text;
    // The clip may be defined further down, so its name is only noted here and Parse looks it up
    // at the end.
    references_.push_back({rule.clip, line_, tokens_[i].column});
    ++i;
    // Only triggers take a second clip; after any other rule 'then' falls through to the error for
    // leftover words.
    if (rule.kind == AnimationRule::Kind::Trigger && i < tokens_.size() && tokens_[i].text == "then") {
      if (auto e = need(++i, "the clip's name after 'then'")) return e;
      rule.thenClip = tokens_[i].text;
      references_.push_back({rule.thenClip, line_, tokens_[i].column});
      ++i;
    }
    if (i < tokens_.size()) return Error(tokens_[i], "unexpected '" + tokens_[i].text + "' after the clip");
    set.rules.push_back(std::move(rule));
    return std::nullopt;
  }

  std::string file_;
  // Not owned, and may be null; it has to outlive the parse.
  const SpriteLibrary* sprites_;
  int line_ = 0;
  // Where a set without clips is reported, since that is noticed only after the last line.
  int setLine_ = 1;
  std::vector<TextToken> tokens_;
  std::vector<Reference> references_;
};

}  // namespace

// The pointer leads into `clips`, so adding a clip may invalidate it. Names are unique in a parsed
// set, as Clip refuses a second definition.
const AnimationClip* AnimationSet::FindClip(const std::string& clip) const {
  for (const AnimationClip& c : clips)
    if (c.name == clip) return &c;
  return nullptr;
}

std::optional<ContentError> AnimationLibrary::AddSet(const std::string& text, const std::string& fileName,
                                                     const SpriteLibrary* sprites) {
  AnimationSet set;
  if (auto e = Parser(fileName, sprites).Parse(text, set)) return e;
  // The name is known only after parsing, so a clash is found here; the set added first stays.
  if (auto it = sets_.find(set.name); it != sets_.end())
    return ContentError{fileName, 1, 1, "set '" + set.name + "' is already defined in " + it->second.file};
  // The key is copied first so that it does not depend on the set being moved from.
  const std::string name = set.name;
  sets_.emplace(name, std::move(set));
  return std::nullopt;
}

// Reads the .txt files directly in `dir`, not those in its subdirectories. A file that fails adds
// its error and the rest still load, so the library may be partly filled when errors come back.
std::vector<ContentError> AnimationLibrary::LoadDirectory(const std::filesystem::path& dir,
                                                          const SpriteLibrary* sprites) {
  std::vector<ContentError> errors;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
  // A directory that cannot be opened gives no entries and sets `ec`, so it is told apart from an
  // empty one only here.
  if (ec) {
    errors.push_back({dir.string(), 0, 0, "cannot list the animation directory: " + ec.message()});
    return errors;
  }
  // The order of directory entries is unspecified. Sorting fixes which of two files with the same
  // set name is kept, and the order of the errors.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::string text;
    if (auto e = ReadContentFile(f, text)) {
      errors.push_back(*e);
      continue;
    }
    if (auto e = AddSet(text, f.string(), sprites)) errors.push_back(*e);
  }
  return errors;
}

// Gives the library's own set and not a copy, or null for an unknown name.
const AnimationSet* AnimationLibrary::Find(const std::string& name) const {
  auto it = sets_.find(name);
  return it == sets_.end() ? nullptr : &it->second;
}

std::vector<std::string> AnimationLibrary::Names() const {
  std::vector<std::string> out;
  for (const auto& [name, set] : sets_) out.push_back(name);
  return out;
}

}  // namespace sf
