// The window grown to the table's size, and given its size back.

#include "terminals/curses/window_size.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "console/screen.h"
#include "terminals/curses/resize.h"
#include "terminals/curses/signals.h"

namespace console {
namespace {

// How long the start waits for a window asked to grow: a terminal that
// honours the request resizes within a few milliseconds.
constexpr int kGrowWaitMs = 150;

std::string gGiveBack;
// The size asked for.
int gAskedRows = 0;
int gAskedCols = 0;

std::string SizeRequest(int rows, int cols) {
  return "\033[8;" + std::to_string(rows) + ';' + std::to_string(cols) + 't';
}

// The window's size now, from the terminal; false where it says none.
bool WindowSize(int& rows, int& cols) {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return false;
  rows = size.ws_row;
  cols = size.ws_col;
  return true;
}

}  // namespace

bool SaysItGrewAndDidNot() {
  // Konsole, measured: asked for 25 rows its grid grows, its window keeps 24 rows' height, the top row hidden.
  const char* konsole = std::getenv("KONSOLE_VERSION");
  return konsole && *konsole;
}

void FollowWindowSize() {
  int rows = 0, cols = 0;
  if (WindowSize(rows, cols) && (rows != LINES || cols != COLS)) resizeterm(rows, cols);
}

bool InsideMultiplexer(const char* tmux, const char* sty, const char* term) {
  auto set = [](const char* value) { return value && *value; };
  return set(tmux) || set(sty) ||
         (term && (std::strncmp(term, "screen", 6) == 0 || std::strncmp(term, "tmux", 4) == 0));
}

std::string GrowRequest(int rows, int cols) {
  if (rows >= kRows && cols >= kCols) return "";
  return SizeRequest(std::max(rows, kRows), std::max(cols, kCols));
}

bool AskToGrow() {
  int rows = 0, cols = 0;
  if (InsideMultiplexer(std::getenv("TMUX"), std::getenv("STY"), std::getenv("TERM")) || SaysItGrewAndDidNot() ||
      !WindowSize(rows, cols))
    return false;
  const std::string request = GrowRequest(rows, cols);
  if (request.empty()) return false;
  gGiveBack = SizeRequest(rows, cols);
  gAskedRows = std::max(rows, kRows);
  gAskedCols = std::max(cols, kCols);
  SetFinalReset(FinalReset::kSize, gGiveBack.c_str());
  // The resize signal wakes this wait through the wake pipe; what an
  // earlier signal left there is taken first (its flag stays set).
  DrainWakePipe();
  WriteToTerminal(request);
  pollfd wake = {gWakePipe[0], POLLIN, 0};
  if (gWakePipe[0] >= 0 && poll(&wake, 1, kGrowWaitMs) > 0 && gResizeCame) FollowWindowSize();
  return true;
}

const std::string& SizeToGiveBack() { return gGiveBack; }

void GiveSizeBack() {
  if (gGiveBack.empty()) return;
  // A window the player has made larger than the game asked is theirs.
  int rows = 0, cols = 0;
  if (!WindowSize(rows, cols) || (rows <= gAskedRows && cols <= gAskedCols)) WriteToTerminal(gGiveBack);
  gGiveBack.clear();
}

}  // namespace console
