// The message shown while the window is too small for the table, the same
// on every device that has windows of its own size.

#include "terminals/size_message.h"

#include <algorithm>
#include <string_view>

#include "console/screen.h"

namespace console {
namespace {

// `text` broken into lines of `width` at most, between words; false when a
// word is longer than a line.
bool Wrap(std::string_view text, int width, std::vector<std::string>& lines) {
  std::string line;
  while (!text.empty()) {
    const size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    if (static_cast<int>(word.size()) > width) return false;
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return true;
}

}  // namespace

std::vector<std::string> SizeMessageLines(int cols, int rows) {
  const std::string need = std::to_string(kCols) + "x" + std::to_string(kRows);
  const std::string have = std::to_string(cols) + "x" + std::to_string(rows);
  // From the whole message to the fewest words, each a list of paragraphs;
  // the first that fits is shown.
  const std::vector<std::vector<std::string>> forms = {
      {"Blackjack needs a terminal of at least " + need + ".", "This one is " + have + ": please make it larger.",
       "Press Q to leave the game."},
      {"Blackjack needs " + need + ".", "This one is " + have + ".", "Press Q to leave."},
      {"Blackjack needs " + need + ".", "Press Q to leave."},
      {"Needs " + need + ".", "Q quits."},
      {need + " Q quits"},
      {need + " Q"},
      {need},
  };
  for (const auto& form : forms) {
    // Each paragraph on lines of its own, or all run together when the
    // window has few rows.
    std::string together;
    for (const std::string& paragraph : form) together += (together.empty() ? "" : " ") + paragraph;
    for (const std::vector<std::string>& paragraphs : {form, std::vector<std::string>{together}}) {
      std::vector<std::string> lines;
      bool fits = true;
      for (const std::string& paragraph : paragraphs) fits = fits && Wrap(paragraph, cols, lines);
      if (fits && static_cast<int>(lines.size()) <= std::max(rows, 1)) return lines;
    }
  }
  // Narrower than the size itself: as much of it as there is room for.
  return {need.substr(0, static_cast<size_t>(std::max(cols, 0)))};
}

}  // namespace console
