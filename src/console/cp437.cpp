/*
 * Converts between code page 437 bytes and Unicode, and picks ASCII shapes for the same codes.
 * Bytes are turned into glyphs by indexing two tables, and glyphs into bytes by searching those
 * same tables, so an edit to an entry changes both directions. Printable ASCII stands for itself
 * and is in neither glyph table. The text functions apply these lookups one character at a time.
 */
#include "console/cp437.h"

#include <array>

namespace console {
namespace {

// Glyphs of codes 0 to 31, 127 and 128 to 255.
constexpr std::array<char32_t, 32> kLow = {
    U' ',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

// The index is the code minus 128, so the order is fixed: '█' at index 91 is code 219. No glyph
// may appear twice, or the search would return the first code for both. The last entry is an
// escape because a no-break space looks like a plain one.
constexpr std::array<char32_t, 128> kHigh = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0'};

// ASCII stand-ins for codes 0 to 31 and 128 to 255. The white smiling face
// is hollow and the black one solid, so the two card backs of them differ.
constexpr char kLowAscii[] = " O@hdcs*ooo?+??*><|!PS-|^v><L-^v";
// Sixteen codes to a row, in the order of kHigh: '═' is code 205, index 77, and gives '='.
constexpr char kHighAscii[] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--24!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#_||~"
    "aBGpSsmtFTOdoeen"
    "=+><()/=o..vn2# ";

// The first byte carries the length and the top bits, and each byte after it six more bits: U+2665
// becomes E2 99 A5. The limits must agree with Utf8Bytes in the header.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

int CodeOf(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp);
  // The search starts at 1 because entry 0 is a space, which has already been returned as 32.
  for (int i = 1; i < 32; ++i)
    if (kLow[i] == cp) return i;
  // Code 127 lies between the ranges of the two tables, so its glyph is matched by hand, as in
  // GlyphCodePoint.
  if (cp == U'\u2302') return 127;
  for (int i = 0; i < 128; ++i)
    if (kHigh[i] == cp) return 128 + i;
  return '?';
}

}  // namespace

char32_t GlyphCodePoint(unsigned char code) {
  if (code < 32) return kLow[code];
  // This test must come before the next one, which would return the DEL control character itself.
  if (code == 127) return U'\u2302';
  if (code < 128) return code;
  return kHigh[code - 128];
}

std::string Utf8(char32_t cp) {
  std::string out;
  AppendUtf8(out, cp);
  return out;
}

std::string GlyphUtf8(unsigned char code) { return Utf8(GlyphCodePoint(code)); }

void AppendGlyphUtf8(std::string& out, unsigned char code) { AppendUtf8(out, GlyphCodePoint(code)); }

char GlyphAscii(unsigned char code) {
  if (code < 32) return kLowAscii[code];
  if (code == 127) return '^';
  if (code < 128) return static_cast<char>(code);
  // The code is at least 128 here, so the index runs from 0 to 127.
  char c = kHighAscii[code - 128];
  return c ? c : '?';
}

// Each code point gives one byte, so "♥A" shrinks from four bytes to two. Broken UTF-8 cuts the
// result off at that point.
std::string Cp(std::string_view utf8) {
  std::string out;
  ForEachCodePoint(utf8, [&out](char32_t cp) {
    // Plain ASCII, control bytes included, stays as it is.
    out += static_cast<char>(cp < 0x80 ? static_cast<int>(cp) : CodeOf(cp));
  });
  return out;
}

// Control bytes become symbols too: a newline, code 10, comes out as '◙'. Text that went through
// Cp with its line breaks intact therefore loses them here.
std::string ToUtf8(std::string_view cp437) {
  std::string out;
  for (char c : cp437) AppendUtf8(out, GlyphCodePoint(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace console
