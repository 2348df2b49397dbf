// A translation table written as one row of words in the options' language order, for the texts that live beside
// the parts that show them (lesson cards, notices): Arabic shaped once, long sentences broken into lines.
#pragma once

#include <string>
#include <string_view>

#include "presentation/language_manager.h"

namespace sf {

// The thirteen languages in the options' order (English, Italian, Spanish, German, Polish, French, Portuguese,
// Russian, Arabic, Hindi, Chinese, Korean, Japanese).
struct TableWords {
  const char *en, *it, *es, *de, *pl, *fr, *pt, *ru, *ar, *hi, *zh, *ko, *ja;
};

// The table: Arabic shaped (as the language manager's own tables are), the Chinese text also under the simplified
// code that some devices report. With `wrap` > 0 each text is first broken into lines of at most that many line
// heights, since the text drawer breaks lines only at '\n'.
LanguageManager::Dictionary TextTable(const TableWords& words, float wrap = 0);

// Breaks a text (in logical order) into lines of at most `maxWidth` line heights, at spaces or, in scripts written
// without them, between characters. Widths are guessed per script and err wide.
std::string WrapText(std::string_view text, float maxWidth);

}  // namespace sf
