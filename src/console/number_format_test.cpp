/*
 * Checks number output, number input and rounding on fixed values, with no state shared between
 * cases. Tables pair each input with its expected result, and a failing row prints its input so it
 * can be found.
 */
#include "console/number_format.h"

#include <gtest/gtest.h>

#include <cmath>

namespace console {
namespace {

// A leading space stands where a minus would go, and -0.0f counts as unsigned. Plain digits end at
// seven: 9999999 stays whole, while 10000000 becomes 1E+07.
TEST(NumberFormat, PrintsLikeTheGame) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {500, " 500"}, {7, " 7"}, {10, " 10"}, {99, " 99"}, {101, " 101"}, {1005, " 1005"},
      {-25, "-25"}, {12.5f, " 12.5"},     {0.5f, " .5"},
      {0, " 0"},           {12345678, " 1.234568E+07"}, {10000000, " 1E+07"},
      {9999999, " 9999999"}, {-0.25f, "-.25"},    {2.5f, " 2.5"},       {0.1f, " .1"},
      {1000, " 1000"},     {1234.5678f, " 1234.568"}, {0.001f, " .001"}, {1e-8f, " 1E-08"},
      {1.5e-7f, " 1.5E-07"}, {-12345678, "-1.234568E+07"}, {3.4e38f, " 3.4E+38"},
      {-0.0f, " 0"},       {-1, "-1"},           {-9999999, "-9999999"}, {-10000000, "-1E+07"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

// Reading stops at the first character that cannot continue the number, and text without one gives
// 0. An exponent mark without digits is ignored, so "1e" is 1; d works like e.
TEST(NumberFormat, ParsesLeadingNumber) {
  const struct {
    const char* text;
    float value;
  } cases[] = {
      {"12abc", 12}, {"abc", 0},    {"", 0},       {" 25", 25},    {"-7", -7},   {"+3", 3},
      {"2.5", 2.5f}, {".5", 0.5f},  {"1e3", 1000}, {"1E+2x", 100}, {"0500", 500}, {"12.", 12},
      {"1e", 1},     {"  -.25", -0.25f}, {"-", 0}, {"1,5", 1},    {"1d2", 100},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(ParseNumber(c.text), c.value) << c.text;
}

// Both inputs exceed the largest float, about 3.4E+38.
TEST(NumberFormat, HugeNumbersStayFinite) {
  EXPECT_TRUE(std::isfinite(ParseNumber("1e99")));
  EXPECT_TRUE(std::isfinite(ParseNumber(std::string(60, '9'))));
}

TEST(NumberFormat, RoundsHalvesToEven) {
  EXPECT_EQ(RoundHalfEven(0.5), 0);
  EXPECT_EQ(RoundHalfEven(1.5), 2);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(2.6), 3);
  EXPECT_EQ(RoundHalfEven(-1.5), -2);
}

}  // namespace
}  // namespace console
