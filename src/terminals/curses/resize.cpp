// Resizes: ncurses' own handling, a flag that says one came, and the size
// message shown until the window holds the table again.

#include "terminals/curses/resize.h"

#include <curses.h>
#include <signal.h>

#include <string>
#include <vector>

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
