/*
 * Cuts a text into numbered lines once, on construction, and then cuts single lines into tokens on
 * request, as the caller's rules say. The stored lines are views into the caller's text, so that
 * text must outlive the reader, while tokens hold their own copies. A malformed line puts an error
 * in a shared, capped list and stops the tokens of that line only, so a caller can go on and
 * gather errors from the whole file. Taking the errors sorts them, hands them over and leaves the
 * reader with none.
 */
#include "platform/text_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/number_text.h"

namespace sf {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The cast matters where char is signed: a UTF-8 byte such as 0xC4 would be negative there and
// pass for a control character.
bool IsControl(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u < 0x20 && c != '\t') || u == 0x7f;
}

template <class T>
std::optional<T> Parse(std::string_view text) {
  // from_chars takes a leading '-' but no '+', so the '+' is removed here and "+5" reads as 5.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // A second sign ("+-1") is not a number.
  if (text.empty() || text.front() == '+') return std::nullopt;
  if constexpr (std::is_floating_point_v<T>) {
    // Floating-point from_chars is not in every standard library (number_text.h); finite numbers only.
    return ParseDouble(text);
  } else {
    T v{};
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    // Stopping before the end is a failure too: "12px" stops at 'p' and "1.5" read as an int stops
    // at the '.'.
    if (ec != std::errc() || p != end) return std::nullopt;
    return v;
  }
}

}  // namespace

TextReader::TextReader(std::string_view text, std::string file) : file_(std::move(file)) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark some editors write
  size_t pos = 0;
  int number = 0;
  while (pos <= text.size()) {
    // Lines end in LF, CRLF or a lone CR, as different editors write them.
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view s = text.substr(pos, end - pos);
    // Steps onto the LF of a CRLF pair so that it counts as one break; the line was already cut
    // before the CR.
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
    lines_.push_back({++number, s});
    if (end == text.size()) break;
    pos = end + 1;
  }
}

// Appends to `out` without clearing it. The lone '#' test below reads `out` to learn whether a
// token came before, so tokens left from another line would count.
bool TextReader::Tokens(const TextLine& line, const TokenRules& rules, std::vector<TextToken>& out) {
  const std::string_view s = line.text;
  const auto isMark = [&](char c) { return rules.marks.find(c) != std::string_view::npos; };
  const auto endsWord = [&](char c) {
    return IsBlank(c) || isMark(c) || (rules.quotes && c == '"') || (rules.groups && (c == '(' || c == ')')) ||
           (rules.comments == TokenRules::Comments::Anywhere && c == '#') || (rules.refuseControl && IsControl(c));
  };
  if (rules.comments == TokenRules::Comments::Alone) {
    const size_t first = s.find_first_not_of(" \t");
    if (first != std::string_view::npos && s[first] == '#') return true;
  }
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    const int col = static_cast<int>(i) + 1;
    if (IsBlank(c)) {
      ++i;
      continue;
    }
    if (c == '#' &&
        (rules.comments != TokenRules::Comments::Alone || ((i + 1 == s.size() || IsBlank(s[i + 1])) && !out.empty())))
      break;
    if (rules.refuseControl && IsControl(c)) {
      Error(line.number, col, "unexpected control character " + Quote(s.substr(i, 1)));
      return false;
    }
    TextToken t;
    t.column = col;
    if (rules.quotes && c == '"') {
      size_t j = i + 1;
      bool closed = false;
      while (j < s.size()) {
        const char d = s[j];
        if (d == '"') {
          closed = true;
          break;
        }
        if (rules.refuseControl && IsControl(d)) {
          Error(line.number, static_cast<int>(j) + 1, "unexpected control character inside the quoted text");
          return false;
        }
        // An escaped pair is consumed in one step, so its quote cannot close the text: "a\"b"
        // yields a"b. A backslash at the line's end is an error as well.
        if (d == '\\') {
          if (j + 1 < s.size() && (s[j + 1] == '"' || s[j + 1] == '\\')) {
            t.text += s[j + 1];
            j += 2;
            continue;
          }
          Error(line.number, static_cast<int>(j) + 1,
                "unknown escape in quoted text: write \\\" for a quote, \\\\ for a backslash");
          return false;
        }
        t.text += d;
        ++j;
      }
      if (!closed) {
        Error(line.number, col, "the quoted text that starts here has no closing '\"'");
        return false;
      }
      t.kind = TextToken::Quoted;
      i = j + 1;
    } else if (rules.groups && c == '(') {
      // Groups do not nest, the first ')' ends one: "(a(b)c)" gives the group "(a(b)", the word
      // "c" and then an error at the last ')'.
      const size_t j = s.find(')', i);
      if (j == std::string_view::npos) {
        Error(line.number, col, "expected ')' to close the '(' here");
        return false;
      }
      t.kind = TextToken::Group;
      t.text = std::string(s.substr(i, j - i + 1));
      i = j + 1;
    } else if (rules.groups && c == ')') {
      Error(line.number, col, "unexpected ')'");
      return false;
    } else if (isMark(c)) {
      t.kind = TextToken::Mark;
      t.text = std::string(1, c);
      ++i;
    } else {
      // The first character is taken untested, so each word moves `i` on by at least one.
      size_t j = i + 1;
      while (j < s.size() && !endsWord(s[j])) ++j;
      t.kind = TextToken::Word;
      t.text = std::string(s.substr(i, j - i));
      i = j;
    }
    out.push_back(std::move(t));
  }
  return true;
}

std::vector<TextToken> TextReader::Tokens(const TextLine& line, const TokenRules& rules) {
  std::vector<TextToken> out;
  // The result is dropped here; a caller of this form learns of a malformed line from failed().
  Tokens(line, rules, out);
  return out;
}

ContentError TextReader::At(int line, int column, std::string message) const {
  return {file_, line, column, std::move(message)};
}

void TextReader::Error(int line, int column, std::string message) { Error(At(line, column, std::move(message))); }

void TextReader::Error(ContentError error) {
  if (errors_.size() >= kMaxErrors) {
    ++overflow_;
    return;
  }
  errors_.push_back(std::move(error));
}

std::vector<ContentError> TextReader::TakeErrors() {
  std::vector<ContentError> out = std::move(errors_);
  errors_.clear();
  // A stable sort keeps errors at the same place in the order they were reported.
  std::stable_sort(out.begin(), out.end(), [](const ContentError& a, const ContentError& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  if (overflow_ > 0) out.push_back({file_, 0, 0, "too many errors; " + std::to_string(overflow_) + " more not shown"});
  overflow_ = 0;
  return out;
}

std::optional<int> TextReader::Int(std::string_view text) { return Parse<int>(text); }

std::optional<double> TextReader::Number(std::string_view text) { return Parse<double>(text); }

std::string TextReader::Quote(std::string_view text) {
  std::string out = "'";
  size_t n = 0;
  for (unsigned char c : text) {
    // Counts bytes of the input, so an escape such as \x1b uses up one of the 40, not four.
    if (++n > 40) {
      out += "...";
      break;
    }
    if (c < 0x20 || c == 0x7f) {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "'";
}

std::string_view TextReader::TrimEnd(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace sf
