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

}  // namespace
}  // namespace sf
