// Resizes: ncurses' own handling, a flag that says one came, and the size
// message shown until the window holds the table again.

#include "terminals/curses/resize.h"

#include <curses.h>
#include <signal.h>

#include <algorithm>
#include <string_view>

#include "console/screen.h"
#include "terminals/curses/signals.h"

namespace console {

volatile std::sig_atomic_t gResizeCame = 0;

namespace {

struct sigaction gCursesResize {};

void OnResizeSignal(int signo, siginfo_t* info, void* context) {
  gResizeCame = 1;
  WakeTheWait();
  if (gCursesResize.sa_flags & SA_SIGINFO) {
    if (gCursesResize.sa_sigaction) gCursesResize.sa_sigaction(signo, info, context);
  } else if (gCursesResize.sa_handler != SIG_DFL && gCursesResize.sa_handler != SIG_IGN) {
    gCursesResize.sa_handler(signo);
  }
}

}  // namespace

void HearResizes() {
  sigaction(SIGWINCH, nullptr, &gCursesResize);
  struct sigaction ours {};
  ours.sa_sigaction = OnResizeSignal;
  ours.sa_mask = gCursesResize.sa_mask;
  // Reads and writes go on through a resize: the wait hears of it from the
  // wake pipe, whenever it comes.
  ours.sa_flags = SA_SIGINFO | SA_RESTART;
  sigaction(SIGWINCH, &ours, nullptr);
}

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

void DrawSizeMessage(short pair) {
  attr_t attr = A_NORMAL;
  wattrset(stdscr, attr);
  wcolor_set(stdscr, pair, nullptr);
  werase(stdscr);
  const std::vector<std::string> lines = SizeMessageLines(COLS, LINES);
  for (size_t row = 0; row < lines.size(); ++row) mvwaddstr(stdscr, static_cast<int>(row), 0, lines[row].c_str());
  wnoutrefresh(stdscr);
  doupdate();
}

}  // namespace console
