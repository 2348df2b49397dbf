#include "platform/text_shaping.h"

#include <optional>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <fribidi.h>
#endif

namespace sf {

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t c = 0;
    if (b0 < 0x80) {
      c = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
      c = b0 & 0x1F;
      extra = 1;
    } else if ((b0 & 0xF0) == 0xE0) {
      c = b0 & 0x0F;
      extra = 2;
    } else if ((b0 & 0xF8) == 0xF0) {
      c = b0 & 0x07;
      extra = 3;
    } else {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are as invalid as broken sequences.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (!ok || c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

Script ScriptOf(char32_t c) {
  if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
      (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE))
    return Script::Arabic;
  if ((c >= 0x0900 && c <= 0x097F) || (c >= 0xA8E0 && c <= 0xA8FF)) return Script::Devanagari;
  if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
      (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
      (c >= 0x20000 && c <= 0x3FFFF))
    return Script::Cjk;
  return Script::Latin;
}

Script ScriptOfText(std::string_view utf8) {
  for (char32_t c : DecodeUtf8(utf8))
    if (Script s = ScriptOf(c); s != Script::Latin) return s;
  return Script::Latin;
}

// Shaping and ordering need fribidi, which the browser build does without: the browser shapes and orders text as it
// draws it (web/web_text_shaping.cpp has that build's NeedsArabicShaping and ShapeArabic).
#ifndef __EMSCRIPTEN__

bool NeedsArabicShaping(std::string_view utf8) {
  for (char32_t c : DecodeUtf8(utf8)) {
    if (!((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF))) continue;
    // Joining letters, which shaping turns into presentation forms; the block's punctuation, digits, marks and the
    // lone hamza stay as they are, so a shaped text still holds them (the comma and hamza of "رجاء، ...").
    const FriBidiJoiningType j = fribidi_get_joining_type(static_cast<FriBidiChar>(c));
    if (j == FRIBIDI_JOINING_TYPE_D || j == FRIBIDI_JOINING_TYPE_R || j == FRIBIDI_JOINING_TYPE_L ||
        j == FRIBIDI_JOINING_TYPE_C)
      return true;
  }
  return false;
}

namespace {

std::u32string ShapeLine(const std::u32string& line, bool rightToLeft) {
  if (line.empty()) return line;
  const auto n = static_cast<FriBidiStrIndex>(line.size());
  std::vector<FriBidiChar> str(line.begin(), line.end());
  std::vector<FriBidiCharType> types(line.size());
  std::vector<FriBidiBracketType> brackets(line.size());
  std::vector<FriBidiLevel> levels(line.size());
  std::vector<FriBidiArabicProp> joining(line.size());
  fribidi_get_bidi_types(str.data(), n, types.data());
  fribidi_get_bracket_types(str.data(), n, types.data(), brackets.data());
  FriBidiParType base = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0) return line;
  fribidi_get_joining_types(str.data(), n, joining.data());
  fribidi_join_arabic(types.data(), n, levels.data(), joining.data());
  const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
  fribidi_shape(flags, levels.data(), n, joining.data(), str.data());
  if (fribidi_reorder_line(flags, types.data(), n, 0, base, levels.data(), str.data(), nullptr) == 0) return line;
  std::u32string out;
  out.reserve(str.size());
  // A lam-alef ligature leaves a filler where its second letter was; it has no glyph to draw.
  for (FriBidiChar c : str)
    if (c != FRIBIDI_CHAR_FILL) out.push_back(static_cast<char32_t>(c));
  return out;
}

// Each line of `text` through `fn`, joined again.
template <class Fn>
std::u32string EachLine(const std::u32string& text, Fn fn) {
  std::u32string out;
  size_t start = 0;
  while (true) {
    const size_t nl = text.find(U'\n', start);
    out += fn(text.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start));
    if (nl == std::u32string::npos) break;
    out.push_back(U'\n');
    start = nl + 1;
  }
  return out;
}

enum class Strength { Ltr, Rtl, Neutral };

Strength StrengthOf(char32_t c) {
  const FriBidiCharType t = fribidi_get_bidi_type(static_cast<FriBidiChar>(c));
  if (FRIBIDI_IS_RTL(t)) return Strength::Rtl;
  if (FRIBIDI_IS_LETTER(t) || FRIBIDI_IS_NUMBER(t)) return Strength::Ltr;
  return Strength::Neutral;
}

// A right-to-left line of pieces already in display order: the pieces laid out from right to left.
std::u32string PiecesRightToLeft(const std::u32string& line) {
  const size_t n = line.size();
  std::vector<Strength> s(n);
  for (size_t i = 0; i < n; ++i) s[i] = StrengthOf(line[i]);
  // Neutrals join a right-to-left piece beside them, else the left-to-right text they stand in.
  for (size_t i = 0; i < n;) {
    if (s[i] != Strength::Neutral) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < n && s[j] == Strength::Neutral) ++j;
    const bool rtl = (i > 0 && s[i - 1] == Strength::Rtl) || (j < n && s[j] == Strength::Rtl);
    for (size_t k = i; k < j; ++k) s[k] = rtl ? Strength::Rtl : Strength::Ltr;
    i = j;
  }
  std::vector<std::u32string> pieces;
  for (size_t i = 0; i < n;) {
    size_t j = i;
    while (j < n && s[j] == s[i]) ++j;
    pieces.push_back(line.substr(i, j - i));
    i = j;
  }
  std::u32string out;
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) out += *it;
  return out;
}

}  // namespace

std::string ShapeArabic(std::string_view utf8, bool rightToLeft) {
  return EncodeUtf8(EachLine(DecodeUtf8(utf8), [&](const std::u32string& line) { return ShapeLine(line, rightToLeft); }));
}

std::string DisplayText(std::string_view utf8, bool rightToLeft) {
  if (NeedsArabicShaping(utf8)) return ShapeArabic(utf8, rightToLeft);
  if (!rightToLeft) return std::string(utf8);
  return EncodeUtf8(EachLine(DecodeUtf8(utf8), PiecesRightToLeft));
}

std::vector<TextRun> SplitIntoFontRuns(std::u32string_view line, const std::function<bool(Script, char32_t)>& has) {
  const size_t n = line.size();
  // Letters name their script; the others (Latin-script letters too) are settled after.
  std::vector<Script> script(n, Script::Latin);
  std::vector<bool> letter(n, false);
  for (size_t i = 0; i < n; ++i) {
    const FriBidiCharType t = fribidi_get_bidi_type(static_cast<FriBidiChar>(line[i]));
    letter[i] = FRIBIDI_IS_LETTER(t) && !FRIBIDI_IS_NUMBER(t);
    script[i] = ScriptOf(line[i]);
  }
  // Digits, spaces and punctuation take the script of the letter before them; those before the first letter take
  // the first letter's.
  std::optional<Script> last;
  size_t firstLetter = n;
  for (size_t i = 0; i < n; ++i) {
    if (letter[i]) {
      if (!last) firstLetter = i;
      last = script[i];
    } else if (last) {
      script[i] = *last;
    }
  }
  for (size_t i = 0; i < firstLetter && firstLetter < n; ++i) script[i] = script[firstLetter];
  constexpr Script kFallbacks[] = {Script::Latin, Script::Arabic, Script::Devanagari, Script::Cjk};
  for (size_t i = 0; i < n; ++i) {
    if (has(script[i], line[i])) continue;
    for (Script s : kFallbacks)
      if (has(s, line[i])) {
        script[i] = s;
        break;
      }
  }
  std::vector<TextRun> runs;
  for (size_t i = 0; i < n;) {
    size_t j = i;
    while (j < n && script[j] == script[i]) ++j;
    runs.push_back({script[i], EncodeUtf8(line.substr(i, j - i))});
    i = j;
  }
  return runs;
}

#endif  // __EMSCRIPTEN__

}  // namespace sf
