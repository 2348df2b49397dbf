#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace sf {
namespace {

struct Case {
  const char* text;
  std::optional<double> value;
};

// What level, sprite and sound files may hold, read alike by from_chars and by the C library's fallback.
const Case kCases[] = {
    {"1.5", 1.5},      {"-2", -2},          {"0", 0},          {".25", 0.25},     {"3.", 3},
    {"1.5e3", 1500},   {"-0.125", -0.125},  {"", std::nullopt}, {"+1", std::nullopt}, {" 1", std::nullopt},
    {"1 ", std::nullopt}, {"1e", std::nullopt}, {"-", std::nullopt}, {"0x10", std::nullopt}, {"nan", std::nullopt},
    {"inf", std::nullopt}, {"-inf", std::nullopt}, {"1e999", std::nullopt}, {"1,5", std::nullopt},
    {"abc", std::nullopt},
};

TEST(NumberText, WholeFiniteNumbersOnlyBothWays) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseDouble(c.text), c.value);
    EXPECT_EQ(number_text_detail::ParseWithCLibrary(c.text, false), c.value);
    if (c.value) {
      EXPECT_FLOAT_EQ(*ParseFloat(c.text), static_cast<float>(*c.value));
      EXPECT_FLOAT_EQ(static_cast<float>(*number_text_detail::ParseWithCLibrary(c.text, true)),
                      static_cast<float>(*c.value));
    } else {
      EXPECT_EQ(ParseFloat(c.text), std::nullopt);
      EXPECT_EQ(number_text_detail::ParseWithCLibrary(c.text, true), std::nullopt);
    }
  }
  // Past a float's range but within a double's.
  EXPECT_EQ(ParseFloat("1e39"), std::nullopt);
  EXPECT_EQ(number_text_detail::ParseWithCLibrary("1e39", true), std::nullopt);
  EXPECT_EQ(ParseDouble("1e39"), 1e39);
}

}  // namespace
}  // namespace sf
