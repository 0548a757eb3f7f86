// Bytes the real terminal sends for whole deals, against the price of each
// shown frame's changed cells (and, for scale, repainting every cell).
//
// The game runs as it does for a player: the same game, console and ncurses
// terminal, drawing on a pseudo-terminal of 80x25 (TERM xterm-256color, a
// UTF-8 locale) whose other end this program reads, counting every byte.
// Only time is virtual: pauses and animation frames pass at once, which
// changes nothing that is drawn. The clock of the random seed is fixed, so
// every run deals the same cards.
//
// The first deal enters its bet, shuffles the shoe and draws the whole
// table; the others keep the bet.
//
// The colours go in the form given (16, 256 or direct; 256 unless told),
// and the price counts the colour codes in that same form.
//
// Usage: deal_output [DEALS [FORM]]   (prints one line per deal, then the ratios)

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
#include "terminals/ansi_screen.h"
#include "console/console.h"
#include "console/cp437.h"
#include "terminals/curses/curses_terminal.h"
#include "game/game.h"
#include "input/mouse_kit.h"

namespace {

// Everything the game has written to the pseudo-terminal so far.
class OutputCounter {
 public:
  explicit OutputCounter(int master) : master_(master), reader_([this] { Read(); }) {}
  // Reads on until everything written has been read: the terminal may be
  // held open elsewhere (the game opens it again for its last resets), so
  // its end is not waited for.
  ~OutputCounter() {
    SettledBytes();
    stop_ = true;
    reader_.join();
  }

  // Everything written so far. A pseudo-terminal hands written bytes to
  // its other end a moment later, so this waits until the count stays the
  // same for 10 ms.
  long SettledBytes() {
    long before = Bytes();
    for (;;) {
      usleep(10000);
      const long now = Bytes();
      if (now == before) return now;
      before = now;
    }
  }

 private:
  // What was read plus what is waiting to be read.
  long Bytes() {
    std::lock_guard<std::mutex> lock(mutex_);
    int waiting = 0;
    ioctl(master_, FIONREAD, &waiting);
    return read_ + waiting;
  }

  void Read() {
    std::vector<char> buf(1 << 16);
    while (!stop_) {
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, 50) <= 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      const ssize_t n = read(master_, buf.data(), buf.size());
      if (n <= 0) return;  // the game's side is closed
      read_ += n;
    }
  }

  int master_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  long read_ = 0;
  std::thread reader_;
};

// The glyph a cell shows and the colours it shows in, as the terminal is
// sent it (a full block is a space on the block's colour).
struct Shown {
  char32_t glyph;
  int fg, bg;
  bool blink;
};

Shown ShownCell(const console::Cell& cell) {
  const console::CellLook look = console::LookOf(cell, true);
  return {console::GlyphCodePoint(look.ch), look.fg, look.bg, look.blink};
}

int Digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

// The form the colours are named in, for the renderer and the price alike.
console::ColourForm gForm = console::ColourForm::k256;

// The bytes that name one colour in that form (3X or 9X, 38;5;N, 38;2;R;G;B).
int ColourCodeBytes(int pc, bool background) {
  std::string code;
  console::AppendColour(code, pc, background, gForm);
  return static_cast<int>(code.size());
}

// The cheapest colour change an ANSI terminal understands: one code with
// only what differs (blink 5 or 25, the foreground, the background),
// separated by semicolons.
int ColourBytes(const Shown& from, const Shown& to, bool known) {
  int parts = 0, bytes = 0;
  if (!known || from.blink != to.blink) ++parts, bytes += to.blink ? 1 : 2;
  if (!known || from.fg != to.fg) ++parts, bytes += ColourCodeBytes(to.fg, false);
  if (!known || from.bg != to.bg) ++parts, bytes += ColourCodeBytes(to.bg, true);
  return parts ? 3 + bytes + parts - 1 : 0;  // ESC [ ... m
}

// What a renderer that repaints every cell would send for one screen: the
// cursor to the start of each row, a colour change wherever the colours
// change along the way, and every cell's glyph in UTF-8.
long FullRepaintBytes(const console::Screen& screen) {
  long bytes = 0;
  Shown colours{};
  bool known = false;
  for (int row = 1; row <= console::kRows; ++row) {
    bytes += 4 + Digits(row);  // ESC [ row ; 1 H
    for (int col = 1; col <= console::kCols; ++col) {
      const Shown cell = ShownCell(screen.Visible(row, col));
      bytes += ColourBytes(colours, cell, known) + console::Utf8Bytes(cell.glyph);
      colours = cell;
      known = true;
    }
  }
  return bytes;
}

// What the cells that changed from one shown screen to the next cost at
// the least, for a renderer that knows where the cursor is and which
// colours are set (and never resets them): a cursor move to each run of
// changed cells (ESC [ row ; col H, or ESC [ n C along the row, or the
// skipped cells written again when they are cheaper and in the same
// colours), the colour codes needed, and each glyph in UTF-8.
class ChangedCellsPrice {
 public:
  long Frame(const console::Screen& before, const console::Screen& after, bool first) {
    long bytes = 0;
    for (int row = 1; row <= console::kRows; ++row) {
      for (int col = 1; col <= console::kCols; ++col) {
        const Shown cell = ShownCell(after.Visible(row, col));
        if (!first) {
          const Shown old = ShownCell(before.Visible(row, col));
          if (old.glyph == cell.glyph && old.fg == cell.fg && old.bg == cell.bg && old.blink == cell.blink)
            continue;
        }
        if (row != row_ || col != col_) bytes += Move(after, row, col);
        bytes += ColourBytes(colours_, cell, known_) + console::Utf8Bytes(cell.glyph);
        colours_ = cell;
        known_ = true;
        row_ = row;
        col_ = col + 1;
        if (col_ > console::kCols) row_ = col_ = 0;  // the wrap is the terminal's affair
      }
    }
    return bytes;
  }

 private:
  long Move(const console::Screen& screen, int row, int col) const {
    long best = 4 + Digits(row) + Digits(col);  // ESC [ row ; col H
    if (row == row_ && col > col_) {
      best = std::min<long>(best, 3 + Digits(col - col_));  // ESC [ n C
      long again = 0;
      for (int c = col_; c < col && again < best; ++c) {
        const Shown skipped = ShownCell(screen.Visible(row, c));
        if (!known_ || skipped.fg != colours_.fg || skipped.bg != colours_.bg || skipped.blink != colours_.blink) {
          again = best;
          break;
        }
        again += console::Utf8Bytes(skipped.glyph);
      }
      best = std::min(best, again);
    }
    return best;
  }

  int row_ = 0, col_ = 0;
  Shown colours_{};
  bool known_ = false;
};

// The real terminal with the benchmark player at the keyboard and a clock
// that skips every wait. It counts the frames that changed the screen.
class MeasuredTerminal : public console::Terminal {
 public:
  explicit MeasuredTerminal(console::Terminal& real) : real_(real) {}
  const game::Game* game = nullptr;
  long changedFrames = 0;
  long fullRepaintBytes = 0;
  long changedCellsBytes = 0;
  // Keys typed first, one for each wait, before the player's own.
  std::deque<std::string> script;

  std::string TakeKey() override {
    if (typed_.empty()) return real_.TakeKey();
    std::string key = typed_.front();
    typed_.pop_front();
    return key;
  }
  bool KeyWaiting() override { return !typed_.empty() || real_.KeyWaiting(); }
  void WaitUntil(double deadline) override { skipped_ += std::max(0.0, deadline - Now()); }
  void WaitIdle() override {
    if (KeyWaiting()) return;
    if (script.empty()) {
      typed_.push_back(bench::NextKey(*game));
    } else {
      typed_.push_back(script.front());
      script.pop_front();
    }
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
    changedCellsBytes += price_.Frame(shown_, screen, !haveShown_);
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
  ChangedCellsPrice price_;
};

}  // namespace

int main(int argc, char** argv) {
  const int deals = argc > 1 ? std::atoi(argv[1]) : 3;
  const std::string form = argc > 2 ? argv[2] : "256";
  console::TerminalOptions options;
  if (form == "16") {
    gForm = console::ColourForm::kSixteen;
    options.pcPalette = false;
  } else if (form == "direct") {
    gForm = console::ColourForm::kDirect;
    setenv("COLORTERM", "truecolor", 1);
  } else if (form != "256") {
    std::fprintf(stderr, "usage: deal_output [DEALS [16|256|direct]]\n");
    return 2;
  }
  if (gForm != console::ColourForm::kDirect) unsetenv("COLORTERM");
  unsetenv("NO_COLOR");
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
    long bytes, frames, fullBytes, price;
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
      // The first deal enters its bet: B, then 10 and ENTER.
      terminal.script = {"B", "1", "0", "\r"};
      for (int i = 0; i < deals; ++i) {
        bench::PrepareDeal(game);
        console.Refresh();
        const long bytes0 = output.SettledBytes();
        const long frames0 = terminal.changedFrames, full0 = terminal.fullRepaintBytes;
        const long price0 = terminal.changedCellsBytes;
        game.PlayDeal();
        console.Refresh();  // what the deal left on the table is sent too
        results.push_back({output.SettledBytes() - bytes0, terminal.changedFrames - frames0,
                           terminal.fullRepaintBytes - full0, terminal.changedCellsBytes - price0});
      }
    }, options);
    close(STDIN_FILENO);
    close(STDOUT_FILENO);
  }
  close(master);
  auto ratio = [](long a, long b) { return b ? double(a) / double(b) : 0.0; };
  Deal later{0, 0, 0, 0};
  for (size_t i = 0; i < results.size(); ++i) {
    const Deal& d = results[i];
    std::fprintf(report,
                 "deal %zu: %ld bytes sent in %ld frames; the changed cells priced: %ld bytes (%.3f x); "
                 "repainting every cell: %ld bytes (%.0f times as many)\n",
                 i + 1, d.bytes, d.frames, d.price, ratio(d.bytes, d.price), d.fullBytes, ratio(d.fullBytes, d.bytes));
    if (i == 0) continue;
    later.bytes += d.bytes;
    later.frames += d.frames;
    later.price += d.price;
  }
  if (!results.empty())
    std::fprintf(report, "first deal (bet entry, shuffle, table): %.3f x the price of its changed cells (goal 1.1)\n",
                 ratio(results[0].bytes, results[0].price));
  if (results.size() > 1)
    std::fprintf(report,
                 "ordinary deals (%zu, colours %s): %.3f x the price of their changed cells (goal 1.0), %ld bytes a deal\n",
                 results.size() - 1, form.c_str(), ratio(later.bytes, later.price), later.bytes / long(results.size() - 1));
  std::fclose(report);
  return status;
}
