// The window grown to the table's size, and given its size back.

#include "terminals/curses/window_size.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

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

bool SaysItGrewAndDidNot(std::string_view terminalEnvironment) {
  // Konsole, measured: asked for 25 rows its grid grows, its window keeps 24 rows' height, the top row hidden.
  // It puts its version, its D-Bus name and the tab's session into the environment of the shell it starts; a
  // terminal started from that shell (an xterm) carries them on unchanged in its own environment, Konsole does not.
  const char* version = std::getenv("KONSOLE_VERSION");
  if (!version || !*version) return false;
  const std::string terminal = '\0' + std::string(terminalEnvironment);
  for (const char* name : {"KONSOLE_VERSION", "KONSOLE_DBUS_SERVICE", "KONSOLE_DBUS_SESSION"}) {
    const char* value = std::getenv(name);
    if (value && terminal.find('\0' + std::string(name) + '=' + value + '\0') == std::string::npos) return true;
  }
  return false;
}

std::string TerminalEnvironment() {
  std::ifstream leader("/proc/" + std::to_string(getsid(0)) + "/stat");
  std::string stat;
  std::getline(leader, stat);
  const std::size_t end = stat.rfind(')');
  if (end == std::string::npos) return "";
  std::istringstream rest(stat.substr(end + 1));
  char state = 0;
  long parent = 0;
  if (!(rest >> state >> parent) || parent <= 1) return "";
  std::ifstream environment("/proc/" + std::to_string(parent) + "/environ", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(environment), std::istreambuf_iterator<char>());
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
  if (InsideMultiplexer(std::getenv("TMUX"), std::getenv("STY"), std::getenv("TERM")) || SaysItGrewAndDidNot(TerminalEnvironment()) ||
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
