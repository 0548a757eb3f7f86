/*
 * Cuts the text first and escapes the kept bytes one by one, so the limit counts input bytes and
 * no escape is split.
 */
#include "console/visible_text.h"

namespace console {

std::string VisibleText(std::string_view text, std::size_t maxBytes) {
  std::string shown;
  const std::string_view kept = text.substr(0, maxBytes);
  for (const char c : kept) {
    // Where char is signed, bytes from 0x80 up would shift as negative numbers.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\\') {
      shown += "\\\\";
    } else if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      shown += '\\';
      // The top two bits, then three and three: 0x9B gives 2, 3, 3.
      shown += static_cast<char>('0' + (byte >> 6));
      shown += static_cast<char>('0' + ((byte >> 3) & 7));
      shown += static_cast<char>('0' + (byte & 7));
    }
  }
  if (kept.size() < text.size()) shown += "...";
  return shown;
}

}  // namespace console
