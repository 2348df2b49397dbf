// UTF-8 handling, script detection and Arabic shaping into presentation forms in display order.
#include <gtest/gtest.h>

#include "platform/text_shaping.h"

namespace sf {
namespace {

TEST(TextShaping, DecodesUtf8AndReplacesWhatIsBroken) {
  struct Case {
    std::string in;
    std::u32string out;
  };
  const Case cases[] = {
      {"A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"A\u00E9\u20AC\U0001F600"},
      {"\xC3", U"\uFFFD"},                     // cut short at the end
      {"\xE2\x82x", U"\uFFFD\uFFFDx"},          // cut short before a plain byte
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"\xFF", U"\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(DecodeUtf8(c.in), c.out);
  }
  EXPECT_EQ(EncodeUtf8(U"A\u00E9\u20AC\U0001F600"), "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

TEST(TextShaping, FindsTheScriptOfEachLanguage) {
  const std::pair<const char*, Script> cases[] = {
      {"Reset progress", Script::Latin},     {"Сбросить прогресс", Script::Latin},
      {"إعادة ضبط التقدم", Script::Arabic},  {"\uFE8D\uFEDF", Script::Arabic},
      {"प्रगति रीसेट करें", Script::Devanagari}, {"重置进度", Script::Cjk},
      {"進行状況をリセットする", Script::Cjk},     {"진행 상황 재설정", Script::Cjk},
      {"12 - 3", Script::Latin},             {"Level 3: 重置", Script::Cjk},
  };
  for (const auto& [text, script] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ScriptOfText(text), script);
  }
}

TEST(TextShaping, ArabicBecomesJoinedPresentationFormsInDisplayOrder) {
  // alef lam noon heh alef yeh teh-marbuta: isolated alef, then lam initial, noon and heh medial, alef final (it
  // does not join forward), yeh initial, teh marbuta final; shown right to left, so reversed.
  EXPECT_EQ(DecodeUtf8(ShapeArabic("النهاية")), U"\uFE94\uFEF3\uFE8E\uFEEC\uFEE8\uFEDF\uFE8D");
  // Lam and alef become one ligature; no filler is left behind.
  EXPECT_EQ(DecodeUtf8(ShapeArabic("لا")), U"\uFEFB");
  // Each line keeps its place; Latin runs keep their own order.
  EXPECT_EQ(DecodeUtf8(ShapeArabic("لا\nOK")), U"\uFEFB\nOK");
  EXPECT_FALSE(NeedsArabicShaping(ShapeArabic("إعادة ضبط التقدم")));
  EXPECT_TRUE(NeedsArabicShaping("إعادة ضبط التقدم"));
  EXPECT_EQ(ShapeArabic("Reset progress"), "Reset progress");
}

TEST(TextShaping, RightToLeftTextIsLaidOutFromTheRight) {
  const std::string year = ShapeArabic(" السنة");  // the shaped suffix: its leading blank now at its right end
  const std::string thanks = ShapeArabic("رجاء، اكتب تعليقا!");
  struct Case {
    std::string text;
    bool rightToLeft;
    std::string shown;
  };
  const Case cases[] = {
      // Pieces already shaped follow one another from the right: the number first, the shaped word to its left.
      {"11" + year, true, year + "11"},
      {"11" + year, false, "11" + year},
      // A shaped sentence, punctuation and all, stays one piece.
      {thanks, true, thanks},
      // Text without Arabic keeps its order, whichever way it runs.
      {"LOADED 45%", true, "LOADED 45%"},
      {"20 / 21", true, "20 / 21"},
      // Arabic in logical order is shaped; a right-to-left text puts a leading number at the right.
      {"11 السنة", true, ShapeArabic("11 السنة", true)},
      {"a\n11" + year, true, "a\n" + year + "11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DisplayText(c.text, c.rightToLeft), c.shown);
  }
  // In a right-to-left line the number ends up at the right of the word.
  EXPECT_EQ(DecodeUtf8(ShapeArabic("11 السنة", true)).back(), U'1');
}

TEST(TextShaping, EachRunOfALineGoesToAFontThatHasItsGlyphs) {
  // A stand-in for the fonts: Latin has ASCII and Cyrillic; Arabic has its letters, digits and a few signs; the
  // others have their scripts and ASCII.
  auto has = [](Script s, char32_t c) {
    const bool ascii = c < 0x80;
    switch (s) {
      case Script::Latin: return ascii || (c >= 0x400 && c <= 0x4FF);
      case Script::Arabic: return ScriptOf(c) == Script::Arabic || c == ' ' || (c >= '0' && c <= '9') || c == '!';
      case Script::Devanagari: return ScriptOf(c) == Script::Devanagari || ascii;
      case Script::Cjk: return ScriptOf(c) == Script::Cjk || ascii;
    }
    return false;
  };
  struct Case {
    std::u32string line;
    std::vector<std::pair<Script, std::string>> runs;
  };
  const Case cases[] = {
      {U"LOADED 45%", {{Script::Latin, "LOADED 45%"}}},
      {U"ГОД 11-Й", {{Script::Latin, "ГОД 11-Й"}}},
      {U"第 11年", {{Script::Cjk, "第 11年"}}},
      {U"वर्ष 11", {{Script::Devanagari, "वर्ष 11"}}},
      {U"\uFE94\uFEE8 11", {{Script::Arabic, "\uFE94\uFEE8 11"}}},
      // The Arabic font lacks '%': it goes to the Latin one.
      {U"\uFE94 50%", {{Script::Arabic, "\uFE94 50"}, {Script::Latin, "%"}}},
      {U"Level 3: 重置", {{Script::Latin, "Level 3: "}, {Script::Cjk, "重置"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EncodeUtf8(c.line));
    std::vector<std::pair<Script, std::string>> runs;
    for (const TextRun& r : SplitIntoFontRuns(c.line, has)) runs.emplace_back(r.script, r.utf8);
    EXPECT_EQ(runs, c.runs);
  }
}

}  // namespace
}  // namespace sf
