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

// The nearest plain ASCII shape, for terminals without UTF-8.
char GlyphAscii(unsigned char code);

// Converts UTF-8 text made of code page 437 glyphs into code page 437
// bytes, so that the game's texts can be written as they look: Cp("╡ Setup ╞").
// A character with no code page 437 glyph becomes '?'.
std::string Cp(std::string_view utf8);

// The reverse: code page 437 bytes as UTF-8 text.
std::string ToUtf8(std::string_view cp437);

}  // namespace console
