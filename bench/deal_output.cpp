// Bytes the real terminal sends for whole deals, against repainting every
// cell of every frame.
//
// The game runs as it does for a player: the same game, console and ncurses
// terminal, drawing on a pseudo-terminal of 80x25 (TERM xterm-256color, a
// UTF-8 locale) whose other end this program reads, counting every byte.
// Only time is virtual: pauses and animation frames pass at once, which
// changes nothing that is drawn. The clock of the random seed is fixed, so
// every run deals the same cards.
//
// Usage: deal_output [DEALS]   (prints one line per deal, then the sums)

#include <pty.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "auto_player.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/curses_terminal.h"
#include "game/game.h"
#include "input/mouse_kit.h"

namespace {

// Everything the game has written to the pseudo-terminal so far.
class OutputCounter {
 public:
  explicit OutputCounter(int master) : master_(master), reader_([this] { Read(); }) {}
  ~OutputCounter() { reader_.join(); }

  // Exact at any moment: what was read plus what is still waiting.
  long Bytes() {
    std::lock_guard<std::mutex> lock(mutex_);
    int waiting = 0;
    ioctl(master_, FIONREAD, &waiting);
    return read_ + waiting;
  }

 private:
  void Read() {
    std::vector<char> buf(1 << 16);
    for (;;) {
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, -1) < 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      const ssize_t n = read(master_, buf.data(), buf.size());
      if (n <= 0) return;  // the game's side is closed
      read_ += n;
    }
  }

  int master_;
  std::mutex mutex_;
  long read_ = 0;
  std::thread reader_;
};

// What a renderer that repaints every cell would send for one screen: the
// cursor to the start of each row, a colour change wherever the colours
// change along the way, and every cell's glyph in UTF-8.
long FullRepaintBytes(const console::Screen& screen) {
  long bytes = 0;
  int fg = -1, bg = -1;
  for (int row = 1; row <= console::kRows; ++row) {
    bytes += std::snprintf(nullptr, 0, "\033[%d;1H", row);
    for (int col = 1; col <= console::kCols; ++col) {
      const console::Cell cell = screen.Visible(row, col);
      if (cell.fg != fg || cell.bg != bg) {
        fg = cell.fg;
        bg = cell.bg;
        // "\e[0;5;3Xm" style: reset, blink, foreground (3X or 9X), background
        bytes += std::snprintf(nullptr, 0, "\033[0%s;%d;%dm", (fg & 16) ? ";5" : "",
                               (fg & 8 ? 90 : 30) + (fg & 7), 40 + (bg & 7));
      }
      const char32_t cp = console::GlyphCodePoint(cell.ch);
      bytes += cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    }
  }
  return bytes;
}

// The real terminal with the benchmark player at the keyboard and a clock
// that skips every wait. It counts the frames that changed the screen.
class MeasuredTerminal : public console::Terminal {
 public:
  explicit MeasuredTerminal(console::Terminal& real) : real_(real) {}
  const game::Game* game = nullptr;
  long changedFrames = 0;
  long fullRepaintBytes = 0;

  std::string TakeKey() override {
    if (typed_.empty()) return real_.TakeKey();
    std::string key = typed_.front();
    typed_.pop_front();
    return key;
  }
  bool KeyWaiting() override { return !typed_.empty() || real_.KeyWaiting(); }
  void WaitUntil(double deadline) override { skipped_ += std::max(0.0, deadline - Now()); }
  void WaitIdle() override {
    if (!KeyWaiting()) typed_.push_back(bench::NextKey(*game));
  }
  void Sleep(double seconds) override { skipped_ += seconds; }
  void Frame(const console::Screen& screen, console::Pace) override { Present(screen); }
  void Present(const console::Screen& screen) override {
    Count(screen);
    real_.Present(screen);
  }
  double Now() override { return real_.Now() + skipped_; }
  double SecondsSinceMidnight() override { return 43200.0; }
  bool MouseAvailable() override { return real_.MouseAvailable(); }
  void SetMouseReporting(bool on) override { real_.SetMouseReporting(on); }
  console::MouseReport Mouse() override { return real_.Mouse(); }
  bool ExitRequested() override { return real_.ExitRequested(); }

 private:
  void Count(const console::Screen& screen) {
    bool changed = !haveShown_;
    for (int row = 1; row <= console::kRows && !changed; ++row)
      for (int col = 1; col <= console::kCols && !changed; ++col)
        changed = !(screen.Visible(row, col) == shown_.Visible(row, col));
    if (!changed) return;
    shown_ = screen;
    haveShown_ = true;
    ++changedFrames;
    fullRepaintBytes += FullRepaintBytes(screen);
  }

  console::Terminal& real_;
  std::deque<std::string> typed_;
  double skipped_ = 0;
  console::Screen shown_;
  bool haveShown_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  const int deals = argc > 1 ? std::atoi(argv[1]) : 3;
  int master = -1, slave = -1;
  winsize size{};
  size.ws_row = console::kRows;
  size.ws_col = console::kCols;
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    std::perror("openpty");
    return 1;
  }
  FILE* report = fdopen(dup(STDOUT_FILENO), "w");
  dup2(slave, STDIN_FILENO);
  dup2(slave, STDOUT_FILENO);
  close(slave);
  setenv("TERM", "xterm-256color", 1);
  setenv("LC_ALL", "C.UTF-8", 1);

  struct Deal {
    long bytes, frames, fullBytes;
  };
  std::vector<Deal> results;
  int status = 0;
  {
    OutputCounter output(master);
    status = console::RunOnTerminal([&](console::Terminal& real) {
      MeasuredTerminal terminal(real);
      console::Console console(terminal);
      input::MouseKit mouse(terminal, console);
      game::Game game(console, mouse);
      terminal.game = &game;
      game.StartUp();
      game.PauseSeconds = 1;
      for (int i = 0; i < deals; ++i) {
        bench::PrepareDeal(game);
        console.Refresh();
        const long bytes0 = output.Bytes();
        const long frames0 = terminal.changedFrames, full0 = terminal.fullRepaintBytes;
        game.PlayDeal();
        console.Refresh();  // what the deal left on the table is sent too
        results.push_back({output.Bytes() - bytes0, terminal.changedFrames - frames0,
                           terminal.fullRepaintBytes - full0});
      }
    });
    close(STDIN_FILENO);
    close(STDOUT_FILENO);
  }
  close(master);
  long bytes = 0, frames = 0, full = 0;
  for (size_t i = 0; i < results.size(); ++i) {
    const Deal& d = results[i];
    std::fprintf(report, "deal %zu: %ld bytes sent, %ld frames; repainting every cell: %ld bytes (%.0fx)\n",
                 i + 1, d.bytes, d.frames, d.fullBytes, d.bytes ? double(d.fullBytes) / d.bytes : 0.0);
    bytes += d.bytes;
    frames += d.frames;
    full += d.fullBytes;
  }
  std::fprintf(report, "all %zu deals: %ld bytes sent, %ld frames; repainting every cell: %ld bytes (%.0fx)\n",
               results.size(), bytes, frames, full, bytes ? double(full) / bytes : 0.0);
  std::fclose(report);
  return status;
}
