#include "presentation/text_table.h"

#include "platform/text_shaping.h"

namespace sf {

namespace {

// The text drawer breaks lines only at '\n', so a sentence is broken here, before Arabic is shaped (shaping puts each
// line into display order on its own). Widths are guessed per script in parts of the line height; the guess errs
// wide, so a line never runs past the card.
float WidthOf(char32_t c) {
  if (c == U' ') return 0.3f;
  switch (ScriptOf(c)) {
    case Script::Cjk: return 1.0f;
    case Script::Devanagari: return 0.48f;
    case Script::Arabic: return 0.4f;
    case Script::Latin: break;
  }
  if (c >= 0x0400 && c <= 0x04FF) return 0.46f;  // Cyrillic letters run wider than Latin ones
  return c >= 0x3000 ? 1.0f : 0.4f;             // full-width punctuation draws as wide as an ideograph
}

// Characters that never start a line (closing punctuation), as CJK typesetting keeps them.
bool ClosesLine(char32_t c) {
  return std::u32string_view(U"。、，．：；！？）」』】〕.,:;!?)").find(c) != std::u32string_view::npos;
}

}  // namespace

std::string WrapText(std::string_view text, float maxWidth) {
  const std::u32string in = DecodeUtf8(text);
  // Break points: after a space, or between two characters of a script written without spaces.
  std::u32string out;
  std::u32string line;
  float width = 0;
  size_t lastBreak = std::u32string::npos;  // in `line`: where the line may end
  for (char32_t c : in) {
    const bool cjk = ScriptOf(c) == Script::Cjk && !(c >= 0xAC00 && c <= 0xD7A3);  // Hangul keeps its spaces
    if (cjk && !ClosesLine(c) && !line.empty()) lastBreak = line.size();
    line.push_back(c);
    width += WidthOf(c);
    if (c == U' ') lastBreak = line.size();
    if (width > maxWidth && lastBreak != std::u32string::npos && lastBreak > 0) {
      std::u32string head = line.substr(0, lastBreak);
      while (!head.empty() && head.back() == U' ') head.pop_back();
      out += head;
      out += U'\n';
      line.erase(0, lastBreak);
      width = 0;
      for (char32_t k : line) width += WidthOf(k);
      lastBreak = std::u32string::npos;
    }
  }
  out += line;
  return EncodeUtf8(out);
}

// A table from one row of words: Arabic shaped once here, as the language manager's own tables are, and the Chinese
// text also under the simplified code that some devices report. A sentence (`wrap` > 0) is broken into lines of at
// most that many line heights.
LanguageManager::Dictionary TextTable(const TableWords& w, float wrap) {
  const std::pair<SystemLanguage, const char*> rows[] = {
      {SystemLanguage::English, w.en},    {SystemLanguage::Italian, w.it}, {SystemLanguage::Spanish, w.es},
      {SystemLanguage::German, w.de},     {SystemLanguage::Polish, w.pl},  {SystemLanguage::French, w.fr},
      {SystemLanguage::Portuguese, w.pt}, {SystemLanguage::Russian, w.ru}, {SystemLanguage::Arabic, w.ar},
      {SystemLanguage::Chinese, w.zh},    {SystemLanguage::Korean, w.ko},  {SystemLanguage::Japanese, w.ja}};
  auto lines = [wrap](const char* text) { return wrap > 0 ? WrapText(text, wrap) : std::string(text); };
  LanguageManager::Dictionary table;
  for (const auto& [language, text] : rows)
    table[LanguageCodeOf(language)] = language == SystemLanguage::Arabic ? ShapeArabic(lines(text)) : lines(text);
  table[LanguageCodeOf(SystemLanguage::ChineseSimplified)] = lines(w.zh);
  table[LanguageManager::HINDI] = lines(w.hi);
  return table;
}

}  // namespace sf
