// What the text drawer needs to know about a string before it picks a font: UTF-8 decoding, the script a text is
// written in, and Arabic shaping into presentation forms in display order (the form the language tables keep).
#pragma once

#include <string>
#include <string_view>

namespace sf {

enum class Script { Latin, Arabic, Devanagari, Cjk };  // Latin covers Cyrillic and Greek too

// Invalid UTF-8 bytes become U+FFFD, so text from files never stops the drawing.
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);

Script ScriptOf(char32_t c);
// The script of the first character that is not Latin or common (digits, punctuation); Latin when there is none.
Script ScriptOfText(std::string_view utf8);

// True when the text holds Arabic letters in logical order that still need shaping (presentation forms don't).
bool NeedsArabicShaping(std::string_view utf8);
// Joins Arabic letters into their presentation forms and puts every line into display order (left to right), so a
// renderer that knows nothing of bidirectional text draws it right. Lines are shaped one by one. In the browser, which
// shapes and orders text itself as it draws it, the text comes back as it is.
std::string ShapeArabic(std::string_view utf8);

}  // namespace sf
