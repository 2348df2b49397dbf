// TextReader: the one reader of the project's own line-based text formats (level files, sprites and their palette,
// animation sets, sound and music files). It splits a text into numbered lines (a byte-order mark and Windows line
// ends are dropped), a line into tokens with their columns under the format's rules, reads numbers the same way for
// every format, and collects the errors as ContentError ("FILE:LINE:COL: message").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content_error.h"

namespace sf {

struct TextLine {
  int number = 0;         // 1-based
  std::string_view text;  // without its line break
};

struct TextToken {
  enum Kind {
    Word,    // a run of anything but blanks, marks and comment starts
    Quoted,  // "..." with \" and \\; `text` holds what is between the quotes, unescaped
    Group,   // (...) as written, brackets included
    Mark,    // one of the format's mark characters on its own
  };
  Kind kind = Word;
  std::string text;
  int column = 0;  // 1-based byte column of its first character
};

// How a format's lines break into tokens.
struct TokenRules {
  enum class Comments {
    WordStart,  // a word that starts with '#' ends the line ("F#4" stays a word)
    Alone,      // a line whose first character is '#' is a comment, and so is a lone '#' after a word ("#ff0000"
                // stays a word)
    Anywhere,   // '#' outside quotes ends the line
  };
  Comments comments = Comments::WordStart;
  std::string_view marks;      // characters that are tokens of their own
  bool quotes = false;         // "..." is one token
  bool groups = false;         // (...) is one token
  bool refuseControl = false;  // control characters (but tabs) are errors

  // Plain words between blanks, with comments as given.
  static TokenRules Words(Comments comments) {
    TokenRules rules;
    rules.comments = comments;
    return rules;
  }
};

class TextReader {
 public:
  // Far more than a person fixes in one go; more are counted, not listed.
  static constexpr size_t kMaxErrors = 100;

  TextReader(std::string_view text, std::string file);

  const std::string& file() const { return file_; }
  const std::vector<TextLine>& lines() const { return lines_; }
  // The number of the last line (1 for an empty text).
  int lastLine() const { return lines_.empty() ? 1 : lines_.back().number; }

  // The tokens of `line`; on a malformed line (an unclosed quote, a control character, ...) reports it and returns
  // false with the tokens read so far.
  bool Tokens(const TextLine& line, const TokenRules& rules, std::vector<TextToken>& out);
  std::vector<TextToken> Tokens(const TextLine& line, const TokenRules& rules);

  // An error at a place in this file, to return or record.
  ContentError At(int line, int column, std::string message) const;
  void Error(int line, int column, std::string message);
  void Error(ContentError error);
  bool failed() const { return !errors_.empty() || overflow_ > 0; }
  // The errors in line and column order, and a last one saying how many more there were.
  std::vector<ContentError> TakeErrors();

  // The whole of `text` as a number; a leading '+' is allowed, spaces are not. An integer out of its type's range is
  // none, as is a number that is not finite.
  static std::optional<int> Int(std::string_view text);
  static std::optional<double> Number(std::string_view text);
  // A piece of the file inside a message: quoted, control bytes escaped, long pieces cut.
  static std::string Quote(std::string_view text);
  // `text` without the blanks at its end.
  static std::string_view TrimEnd(std::string_view text);

 private:
  std::string file_;
  std::vector<TextLine> lines_;
  std::vector<ContentError> errors_;
  size_t overflow_ = 0;
};

}  // namespace sf
