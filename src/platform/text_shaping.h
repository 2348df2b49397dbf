// What the text drawer needs to know about a string before it picks a font: UTF-8 decoding, the script a text is
// written in, and Arabic shaping into presentation forms in display order (the form the language tables keep).
// The browser build has no fribidi and needs none: the browser shapes and orders text as it draws it, so there
// ShapeArabic leaves a text as it is (web/web_text_shaping.cpp), and DisplayText and SplitIntoFontRuns, which only
// the desktop's text drawer uses, are not built.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sf {

enum class Script { Latin, Arabic, Devanagari, Cjk };  // Latin covers Cyrillic and Greek too

// Invalid UTF-8 bytes become U+FFFD, so text from files never stops the drawing.
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);

Script ScriptOf(char32_t c);
// The script of the first character that is not Latin or common (digits, punctuation); Latin when there is none.
Script ScriptOfText(std::string_view utf8);

// True when the text holds Arabic letters in logical order that still need shaping (presentation forms, and the
// block's punctuation, digits and lone hamza, don't).
bool NeedsArabicShaping(std::string_view utf8);
// Joins Arabic letters into their presentation forms and puts every line into display order (left to right), so a
// renderer that knows nothing of bidirectional text draws it right. Lines are shaped one by one; a line's direction
// follows its first strong letter unless `rightToLeft` makes every line right to left.
std::string ShapeArabic(std::string_view utf8, bool rightToLeft = false);

// A text as it is drawn, from left to right, line by line. Arabic in logical order is shaped as above. Text that
// already holds shaped Arabic (the form the language tables keep) is taken as pieces each in display order: in a
// right-to-left text they follow one another from right to left, so a number put before a shaped word ("11" + " السنة")
// stands at the right of it. Spaces and punctuation go with the shaped piece beside them.
std::string DisplayText(std::string_view utf8, bool rightToLeft);

// A line cut into runs that one font draws each: letters take their script's font, and digits, spaces and
// punctuation the font of the run they stand in when it has their glyph (`has`), else the first script whose font has
// it (Latin first). A character no font has stays in its run and draws as that font's missing-glyph box.
struct TextRun {
  Script script;
  std::string utf8;
};
std::vector<TextRun> SplitIntoFontRuns(std::u32string_view line, const std::function<bool(Script, char32_t)>& has);

}  // namespace sf
