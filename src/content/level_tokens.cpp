/*
 * Splits a line of a level file into typed tokens and turns their text into checked values.
 * ReadTokens comes first; the Read functions then take a token, or one half of a pair, and return
 * either a value within its limits or nothing. Before returning nothing they report the error at
 * the token's column, so callers need not report it again. The remaining functions describe
 * tokens, cells and contents as text, and check UTF-8.
 */
#include "content/level_tokens.h"

#include <cmath>
#include <fmt/format.h>

namespace sf::level {

namespace {

// The marks listed here must match the ones ReadTokens tells apart.
const TokenRules kRules{
    .comments = TokenRules::Comments::Anywhere, .marks = ":;=,", .quotes = true, .groups = true, .refuseControl = true};

std::string Trim(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
  return std::string(v);
}

// Written as a whole number, whatever its size.
bool LooksWhole(std::string_view text) {
  // One sign is allowed and dropped, so "-12" passes, while "-" alone and the empty text do not.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

// The wording fits into an error message, after "expected" for instance.
const char* Describe(Token::Type type) {
  switch (type) {
    case Token::Word:
      return "a word";
    case Token::String:
      return "a quoted text";
    case Token::Pair:
      return "a pair";
    case Token::Colon:
      return "':'";
    case Token::Semicolon:
      return "';'";
    case Token::Equals:
      return "'='";
    case Token::Comma:
      return "','";
  }
  return "?";
}

// Tokens are added to `out`, which is not cleared first. On false the error has been reported for
// a bad pair, and tokens before it are already in `out`.
bool ReadTokens(TextReader& reader, const TextLine& line, std::vector<Token>& out) {
  std::vector<TextToken> read;
  if (!reader.Tokens(line, kRules, read)) return false;
  for (TextToken& r : read) {
    Token t;
    t.column = r.column;
    t.text = std::move(r.text);
    switch (r.kind) {
      case TextToken::Word:
        t.type = Token::Word;
        break;
      case TextToken::Quoted:
        t.type = Token::String;
        break;
      case TextToken::Mark:
        // The comma is what remains after the other three, so a mark added to kRules would be read
        // as a comma until it gets a test here.
        t.type = t.text == ":"   ? Token::Colon
                 : t.text == ";" ? Token::Semicolon
                 : t.text == "=" ? Token::Equals
                                 : Token::Comma;
        break;
      case TextToken::Group: {
        t.type = Token::Pair;
        // The group's text includes its parentheses; "( 2, 1 )" leaves " 2, 1 ", which splits into
        // "2" and "1".
        const std::string_view inner = std::string_view(t.text).substr(1, t.text.size() - 2);
        const size_t comma = inner.find(',');
        // Exactly one comma is required, so "(2)" and "(1,2,3)" are refused. Whether the halves
        // are numbers is left to the functions that read them.
        if (comma == std::string_view::npos || inner.find(',', comma + 1) != std::string_view::npos) {
          reader.Error(line.number, t.column,
                       "expected a pair of two numbers like (2,1), got " + TextReader::Quote(t.text));
          return false;
        }
        t.first = Trim(inner.substr(0, comma));
        t.second = Trim(inner.substr(comma + 1));
        break;
      }
    }
    // `inner` points into `t.text` and must not be used after this move; `first` and `second` are
    // copies of their own.
    out.push_back(std::move(t));
  }
  return true;
}

// `text` is passed apart from `at` so that half of a pair can be read while the error points to
// the pair's column.
std::optional<int> ReadInt(TextReader& reader, int line, const Token& at, std::string_view text, int min, int max,
                           const std::string& what) {
  const std::optional<int> v = TextReader::Int(text);
  // Separates two mistakes: "1.5" is not a whole number at all, while a run of digits for which
  // Int gives no value falls through to the range message below.
  if (!v && !LooksWhole(text)) {
    reader.Error(line, at.column, what + " is a whole number, not " + TextReader::Quote(text));
    return std::nullopt;
  }
  if (!v || *v < min || *v > max) {
    reader.Error(
        line, at.column,
        what + " is " + std::to_string(min) + " to " + std::to_string(max) + ", not " + TextReader::Quote(text));
    return std::nullopt;
  }
  return v;
}

std::optional<int> ReadInt(TextReader& reader, int line, const Token& at, int min, int max, const std::string& what) {
  return ReadInt(reader, line, at, at.text, min, max, what);
}

std::optional<float> ReadWorldUnit(TextReader& reader, int line, const Token& at, std::string_view text,
                                   const std::string& what) {
  const std::optional<double> v = TextReader::Number(text);
  if (!v) {
    reader.Error(line, at.column, what + " is a number like 1.5, not " + TextReader::Quote(text));
    return std::nullopt;
  }
  // Both limits are allowed. The check is made on the double, before it is narrowed to float.
  if (std::fabs(*v) > 100.0) {
    reader.Error(line, at.column, what + " is -100 to 100 world units, not " + TextReader::Quote(text));
    return std::nullopt;
  }
  return static_cast<float>(*v);
}

std::optional<Cell> ReadCell(TextReader& reader, int line, const Token& at) {
  if (at.type != Token::Pair) {
    reader.Error(line, at.column, "expected a cell like (2,1), got " + TextReader::Quote(at.text));
    return std::nullopt;
  }
  auto x = ReadInt(reader, line, at, at.first, 0, kWidth - 1, "a cell's x");
  // y is read only if x was good, so a cell with two bad halves gives one error, not two.
  auto y = x ? ReadInt(reader, line, at, at.second, 0, kHeight - 1, "a cell's y") : std::nullopt;
  if (!x || !y) return std::nullopt;
  return Cell{*x, *y};
}

std::string CellText(Cell cell) { return fmt::format("({},{})", cell.x, cell.y); }

// Checks the whole text, one code point at a time, and stops at the first bad sequence. Empty text
// is valid.
bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      i++;
      continue;
    }
    // The lead byte's high bits tell how many bytes follow, and its low bits begin the code point.
    // A continuation byte in this place, or one from 0xf8 up, matches no pattern.
    if ((c & 0xe0) == 0xc0)
      extra = 1, cp = c & 0x1f;
    else if ((c & 0xf0) == 0xe0)
      extra = 2, cp = c & 0x0f;
    else if ((c & 0xf8) == 0xf0)
      extra = 3, cp = c & 0x07;
    else
      return false;
    // i + extra is the index of the sequence's last byte, so a sequence cut off by the end of the
    // text is refused before it is read.
    if (i + extra >= s.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xc0) != 0x80) return false;
      // Each further byte adds six bits: for C3 A9, 3 becomes (3 << 6) | 0x29 = 0xe9.
      cp = (cp << 6) | (d & 0x3f);
    }
    // The smallest code point that needs this many bytes. C0 80 would decode to 0, below 0x80, and
    // is refused as overlong; surrogates and values above 0x10ffff are refused too.
    const uint32_t least = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
    if (cp < least || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    i += extra + 1;
  }
  return true;
}

// Letter case or shape shows the state where one kind has two: '^' for blocking toggle rocks and
// 'v' for open ones, 'W' for a worm's head and 'w' for a segment.
char ObjectGlyph(const Content& c) {
  switch (c.kind()) {
    case ContentKind::House:
      return 'H';
    case ContentKind::WarpSwitch:
      return 'S';
    case ContentKind::Tower:
      return 'T';
    case ContentKind::Mine:
      return 'M';
    case ContentKind::Rocks:
      return 'R';
    case ContentKind::ToggleRocks:
      return c.as<ToggleRocks>()->areBlocking ? '^' : 'v';
    case ContentKind::EnemyCrystal:
      return 'X';
    case ContentKind::Creep:
      return 'c';
    case ContentKind::Worm:
      return c.as<Worm>()->isHead ? 'W' : 'w';
    case ContentKind::Strawberry:
      return 's';
    case ContentKind::WarpGate:
      return '@';
    case ContentKind::Stone:
      return 'o';
    case ContentKind::FinalSwitch:
      return 'F';
    case ContentKind::EnergyField:
    case ContentKind::WaterField:
      // Fields have no glyph; the 0 is the null character, not the digit, so callers must test for
      // it before adding it to text.
      return 0;
  }
  return 0;
}

}  // namespace sf::level
