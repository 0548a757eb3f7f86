// Resizes: ncurses' own handling, a flag that says one came, and the size
// message shown until the window holds the table again.

#include "console/resize.h"

#include <curses.h>

#include <algorithm>
#include <cstdio>

#include "console/screen.h"

namespace console {

// A volatile sig_atomic_t can be written in a signal handler and read by the code it interrupts.
volatile std::sig_atomic_t gResizeCame = 0;

namespace {

struct sigaction gCursesResize {};

void OnResizeSignal(int signo, siginfo_t* info, void* context) {
  gResizeCame = 1;
  // SA_SIGINFO tells which of the two handler fields is in use; they may share storage, so only
  // that one may be read.
  if (gCursesResize.sa_flags & SA_SIGINFO) {
    if (gCursesResize.sa_sigaction) gCursesResize.sa_sigaction(signo, info, context);
  } else if (gCursesResize.sa_handler != SIG_DFL && gCursesResize.sa_handler != SIG_IGN) {
    gCursesResize.sa_handler(signo);
  }
}

}  // namespace

void HearResizes() {
  // The old handler is saved before ours is installed, so a signal arriving in between still finds
  // a handler to pass on to.
  sigaction(SIGWINCH, nullptr, &gCursesResize);
  struct sigaction ours {};
  ours.sa_sigaction = OnResizeSignal;
  ours.sa_mask = gCursesResize.sa_mask;
  ours.sa_flags = SA_SIGINFO | (gCursesResize.sa_flags & SA_RESTART);
  sigaction(SIGWINCH, &ours, nullptr);
}

HeldResizeSignal::HeldResizeSignal() {
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, SIGWINCH);
  sigprocmask(SIG_BLOCK, &held, &oldMask);
  // The signal is taken out of the wait mask even if it was already blocked before, so a wait can
  // always be ended by a resize.
  waitMask = oldMask;
  sigdelset(&waitMask, SIGWINCH);
}

HeldResizeSignal::~HeldResizeSignal() { sigprocmask(SIG_SETMASK, &oldMask, nullptr); }

void DrawSizeMessage(short pair) {
  attr_t attr = A_NORMAL;
  wattrset(stdscr, attr);
  wcolor_set(stdscr, pair, nullptr);
  werase(stdscr);
  char need[80], have[80];
  std::snprintf(need, sizeof need, "Blackjack needs a terminal of at least %dx%d.", kCols, kRows);
  std::snprintf(have, sizeof have, "This one is %dx%d: please make it larger.", COLS, LINES);
  mvwaddstr(stdscr, 0, 0, need);
  // In a window of one or two rows the lines share the last row, and the later text overwrites the
  // earlier.
  mvwaddstr(stdscr, std::min(1, LINES - 1), 0, have);
  mvwaddstr(stdscr, std::min(2, LINES - 1), 0, "Press Q to leave the game.");
  wnoutrefresh(stdscr);
  doupdate();
}

}  // namespace console
