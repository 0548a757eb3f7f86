// Which locale names ask for UTF-8: the first of LC_ALL, LC_CTYPE and LANG
// that is set and not empty decides.

#include <gtest/gtest.h>

#include "terminals/curses/charset.h"

namespace console {
namespace {

TEST(LocaleNames, TheFirstSetVariableNamesTheCharset) {
  const struct {
    const char *lcAll, *lcCtype, *lang;
    bool utf8;
  } kCases[] = {
      {nullptr, nullptr, "xx_YY.UTF-8", true},
      {nullptr, nullptr, "C.utf8", true},
      {nullptr, nullptr, "de_DE.UTF-8@euro", true},
      {"", "", "en_GB.UTF-8", true},
      {nullptr, "en_US.UTF-8", "C", true},
      {"C", nullptr, "en_GB.UTF-8", false},
      {"POSIX", "en_US.UTF-8", "en_US.UTF-8", false},
      {nullptr, nullptr, "en_GB.ISO-8859-1", false},
      {nullptr, nullptr, "en_GB", false},
      {nullptr, nullptr, "UTF-8", false},
      {nullptr, nullptr, nullptr, false},
      {nullptr, nullptr, "", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcCtype ? c.lcCtype : "-") + " " +
                 (c.lang ? c.lang : "-"));
    EXPECT_EQ(LocaleNamesUtf8(c.lcAll, c.lcCtype, c.lang), c.utf8);
  }
}

}  // namespace
}  // namespace console
