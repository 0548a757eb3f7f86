// Whatever byte the game puts on its screen, the terminal receives a glyph:
// never a control character that could move the cursor or start an escape
// sequence, and never a glyph that takes two cells or none.

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <string>

#include "console/cp437.h"
#include "table/card_backs.h"

namespace console {
namespace {

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

TEST(Cp437, EveryCodeIsAPrintableGlyphInBothTables) {
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<unsigned char>(code);
    const char32_t cp = GlyphCodePoint(c);
    EXPECT_FALSE(IsControl(cp)) << "code " << code << " is U+" << std::hex << static_cast<unsigned>(cp);
    EXPECT_FALSE(cp >= 0xD800 && cp <= 0xDFFF) << code;
    const char ascii = GlyphAscii(c);
    EXPECT_TRUE(ascii >= 0x20 && ascii <= 0x7E) << "code " << code << " is byte " << int(ascii);
  }
  // Every code at once, through the text conversion the tests read with.
  std::string all;
  for (int code = 0; code < 256; ++code) all += static_cast<char>(code);
  for (unsigned char byte : ToUtf8(all)) EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << int(byte);
}

TEST(Cp437, EveryGlyphTakesOneCell) {
  const std::string old = std::setlocale(LC_CTYPE, nullptr);
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
  for (int code = 0; code < 256; ++code) {
    const char32_t cp = GlyphCodePoint(static_cast<unsigned char>(code));
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(cp)), 1) << "code " << code;
  }
  std::setlocale(LC_CTYPE, old.c_str());
}

// In the chooser every back design must be told from the others, in ASCII
// as much as in the PC's glyphs.
TEST(Cp437, EveryCardBackDesignHasAnAsciiShapeOfItsOwn) {
  for (size_t a = 0; a < table::kBackDesignChars.size(); ++a)
    for (size_t b = a + 1; b < table::kBackDesignChars.size(); ++b)
      EXPECT_NE(GlyphAscii(static_cast<unsigned char>(table::kBackDesignChars[a])),
                GlyphAscii(static_cast<unsigned char>(table::kBackDesignChars[b])))
          << "designs " << a + 1 << " and " << b + 1;
}

}  // namespace
}  // namespace console
