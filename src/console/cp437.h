#pragma once
// Code page 437 and its Unicode glyphs.

#include <string>
#include <string_view>

namespace console {

// The Unicode glyph of a code page 437 code as UTF-8; codes 1 to 31 are the
// PC's symbols (smiling faces, card suits...), never control characters.
std::string GlyphUtf8(unsigned char code);
// The same, added to the end of `out`.
void AppendGlyphUtf8(std::string& out, unsigned char code);
char32_t GlyphCodePoint(unsigned char code);

// One Unicode character as UTF-8.
std::string Utf8(char32_t cp);
// How many bytes that takes.
constexpr int Utf8Bytes(char32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

// Calls `each` with every code point of UTF-8 text; a broken sequence ends
// the text.
template <typename Each>
void ForEachCodePoint(std::string_view utf8, Each each) {
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + static_cast<size_t>(length) > utf8.size()) return;
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
    each(cp);
    i += static_cast<size_t>(length);
  }
}

// The nearest plain ASCII shape, for terminals without UTF-8.
char GlyphAscii(unsigned char code);

// Converts UTF-8 text made of code page 437 glyphs into code page 437
// bytes, so that the game's texts can be written as they look: Cp("╡ Setup ╞").
// A character with no code page 437 glyph becomes '?'.
std::string Cp(std::string_view utf8);

// The reverse: code page 437 bytes as UTF-8 text.
std::string ToUtf8(std::string_view cp437);

}  // namespace console
