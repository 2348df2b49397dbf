// Level files as tokens: a line of a level file read into words, quoted texts, cell pairs and punctuation, and the
// values the grammar takes from them (numbers in a range, cells, world points), each refused with a message at its
// place. The line splitting and number reading are the project's one text reader's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/level_description.h"
#include "platform/text_reader.h"

namespace sf::level {

struct Token {
  enum Type { Word, String, Pair, Colon, Semicolon, Equals, Comma };
  Type type = Word;
  std::string text;           // a word, the contents of a string, or a pair as written
  std::string first, second;  // the two halves of a pair, trimmed
  int column = 0;
};

// "a word", "':'", ... for messages.
const char* Describe(Token::Type type);

// The tokens of one line; false, with the line's problem reported, when the line cannot be read.
bool ReadTokens(TextReader& reader, const TextLine& line, std::vector<Token>& out);

// A whole number from `min` to `max` written at `at` (as `text`, by default the token's own); none, reported as
// `what`, otherwise.
std::optional<int> ReadInt(TextReader& reader, int line, const Token& at, std::string_view text, int min, int max,
                           const std::string& what);
std::optional<int> ReadInt(TextReader& reader, int line, const Token& at, int min, int max, const std::string& what);
// A coordinate of a scene point in world units.
std::optional<float> ReadWorldUnit(TextReader& reader, int line, const Token& at, std::string_view text,
                                   const std::string& what);
// A board cell written as a pair, "(2,1)".
std::optional<Cell> ReadCell(TextReader& reader, int line, const Token& at);

// The board picture's symbol for an object on a tile (its first character: 'H' a house, '^' a blocking toggle rock,
// ...), or 0 for a field, which the second character shows.
char ObjectGlyph(const Content& c);

// "(2,1)" for messages.
std::string CellText(Cell cell);
bool ValidUtf8(std::string_view text);

}  // namespace sf::level
