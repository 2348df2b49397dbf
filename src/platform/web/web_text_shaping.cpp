// The browser build's Arabic: the browser joins the letters and lays lines out right to left by itself, from the
// logical order, so nothing is shaped here and the language tables keep Arabic as written.
#include "platform/text_shaping.h"

namespace sf {

namespace {

// The Arabic letters that join their neighbours (dual-, right- and join-causing, after Unicode's ArabicShaping.txt);
// the block's punctuation, digits, marks and the lone hamza do not.
bool IsJoiningArabicLetter(char32_t c) {
  return c == 0x0620 || (c >= 0x0622 && c <= 0x064A) || c == 0x066E || c == 0x066F || (c >= 0x0671 && c <= 0x0673) ||
         (c >= 0x0675 && c <= 0x06D3) || c == 0x06D5 || c == 0x06EE || c == 0x06EF || (c >= 0x06FA && c <= 0x06FC) ||
         c == 0x06FF || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08C9);
}

}  // namespace

bool NeedsArabicShaping(std::string_view utf8) {
  for (char32_t c : DecodeUtf8(utf8))
    if (IsJoiningArabicLetter(c)) return true;
  return false;
}

std::string ShapeArabic(std::string_view utf8, bool) { return std::string(utf8); }

}  // namespace sf
