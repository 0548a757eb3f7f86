// The real terminal on ncursesw: the alternate screen, PC colours and code
// page 437 glyphs, keys and mouse reports decoded into the game's key texts,
// and a terminal that is restored however the program ends.

#include "console/curses_terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/time.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/ansi_screen.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/key_decoder.h"
#include "console/visible_text.h"

namespace console {
namespace {

// ---- Signals: a flag and a self-pipe, so that a wait wakes at once ----

volatile std::sig_atomic_t gExitSignal = 0;
// Set by Ctrl-Z: the game stops at its next wait, not in the middle of a write.
volatile std::sig_atomic_t gSuspendAsked = 0;
int gWakePipe[2] = {-1, -1};

void WakeTheWait() {
  if (gWakePipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = write(gWakePipe[1], &byte, 1);
  }
}

// ---- The last writes: a terminal nobody reads cannot hold the program ----
//
// A frozen ssh session stops reading, and every write to it blocks. Once the
// game is ending, its last writes get a deadline; when it passes, what waits
// to be sent is thrown away, the resets are sent without waiting, the shell's
// settings come back and the program ends.

constexpr long kFinalWritesMs = 500;
termios gShellModes{};
bool gHaveShellModes = false;
// The terminal opened a second time, not blocking, for the resets alone (the
// shell's own descriptor stays as it was).
int gResetFd = -1;
char gResetBytes[256];
std::size_t gResetLength = 0;
volatile std::sig_atomic_t gFinalStatus = 0;
volatile std::sig_atomic_t gDeadlineArmed = 0;

void OnFinalDeadline(int) {
  if (gResetFd >= 0) {
    tcflush(gResetFd, TCOFLUSH);
    [[maybe_unused]] ssize_t n = write(gResetFd, gResetBytes, gResetLength);
  }
  if (gHaveShellModes) tcsetattr(STDIN_FILENO, TCSANOW, &gShellModes);
  _exit(gFinalStatus);
}

void ArmFinalDeadline(int status) {
  gFinalStatus = status;
  if (gDeadlineArmed) return;
  gDeadlineArmed = 1;
  itimerval deadline{};
  deadline.it_value.tv_sec = kFinalWritesMs / 1000;
  deadline.it_value.tv_usec = (kFinalWritesMs % 1000) * 1000;
  setitimer(ITIMER_REAL, &deadline, nullptr);
}

void DisarmFinalDeadline() {
  itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
  gDeadlineArmed = 0;
}

void AppendReset(const char* text) {
  // Padding ("$<5>") is a delay, not a byte to send.
  for (const char* c = text; c && *c && gResetLength < sizeof gResetBytes; ++c) {
    if (c[0] == '$' && c[1] == '<') {
      while (*c && *c != '>') ++c;
      if (!*c) break;
      continue;
    }
    gResetBytes[gResetLength++] = *c;
  }
}

// What the terminal needs to be the shell's again, from the terminal's own
// description, read while the game starts.
void PrepareFinalResets(bool mouse) {
  if (mouse) AppendReset("\033[?1003l\033[?1006l\033[?1002l\033[?1000l");
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
    char* text = tigetstr(const_cast<char*>(name));
    if (text && text != reinterpret_cast<char*>(-1)) AppendReset(text);
  }
  if (const char* tty = ttyname(STDOUT_FILENO)) gResetFd = open(tty, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

void OnExitSignal(int signo) {
  gExitSignal = signo;
  WakeTheWait();
  ArmFinalDeadline(128 + signo);
}

void OnSuspendSignal(int) {
  gSuspendAsked = 1;
  WakeTheWait();
}

void InstallSignalHandlers() {
  if (pipe(gWakePipe) == 0) {
    for (int fd : gWakePipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  struct sigaction action {};
  action.sa_handler = OnExitSignal;
  sigemptyset(&action.sa_mask);
  for (int signo : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(signo, &action, nullptr);
  action.sa_handler = OnFinalDeadline;
  sigaction(SIGALRM, &action, nullptr);
  // Ours rather than ncurses' own, which would leave the reports of every
  // motion on while the shell has the terminal.
  action.sa_handler = OnSuspendSignal;
  sigaction(SIGTSTP, &action, nullptr);
  // A vanished terminal must not kill the program before it restores itself.
  std::signal(SIGPIPE, SIG_IGN);
}

// ---- Resizes: ncurses' own handling, and a flag that says one came ----

volatile std::sig_atomic_t gResizeCame = 0;
struct sigaction gCursesResize {};

void OnResizeSignal(int signo, siginfo_t* info, void* context) {
  gResizeCame = 1;
  if (gCursesResize.sa_flags & SA_SIGINFO) {
    if (gCursesResize.sa_sigaction) gCursesResize.sa_sigaction(signo, info, context);
  } else if (gCursesResize.sa_handler != SIG_DFL && gCursesResize.sa_handler != SIG_IGN) {
    gCursesResize.sa_handler(signo);
  }
}

// After ncurses has set up its own handler: the game reads the terminal
// itself, and goes through ncurses only when there is a resize to learn.
void HearResizes() {
  sigaction(SIGWINCH, nullptr, &gCursesResize);
  struct sigaction ours {};
  ours.sa_sigaction = OnResizeSignal;
  ours.sa_mask = gCursesResize.sa_mask;
  ours.sa_flags = SA_SIGINFO | (gCursesResize.sa_flags & SA_RESTART);
  sigaction(SIGWINCH, &ours, nullptr);
}

// The terminal's input opened a second time, not blocking, so that a read
// takes what has come and never waits (the shell's own descriptor stays as
// it was); -1 when it cannot be.
int OpenKeyboard() {
  constexpr int kFlags = O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  const char* tty = ttyname(STDIN_FILENO);
  const int fd = tty ? open(tty, kFlags) : -1;
  return fd >= 0 ? fd : open("/proc/self/fd/0", kFlags);
}

// ncurses keeps the eighth bit of what is typed when the shell's line is
// eight bits wide and does not strip it, as every terminal's is.
bool EightBitLine() {
  return gHaveShellModes && (gShellModes.c_cflag & CSIZE) == CS8 && !(gShellModes.c_iflag & ISTRIP);
}

void DrainWakePipe() {
  char buf[64];
  while (gWakePipe[0] >= 0 && read(gWakePipe[0], buf, sizeof buf) > 0) {
  }
}

double MonotonicSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// The screen the game plays on, while it is open.
SCREEN* gGameScreen = nullptr;

// The PC's colour order (1 blue, 4 red, 6 brown) on the terminal's.
constexpr std::array<short, 8> kPcToCurses = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN, COLOR_CYAN,
                                              COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The colour pairs beyond the PC's 128 (foreground times 8 plus background),
// with sixteen colours: black on black, and the eight bright colours on
// themselves for solid blocks.
constexpr short kBlackPair = 128;
// White on black, for the size message.
constexpr short kSizeMessagePair = 15 * 8;
constexpr short kSolidBrightPair = 129;

// How long the rest of an escape sequence may take to come. The game has no
// use for Escape alone, so a long wait costs nothing, and a key's or a mouse
// report's sequence split on a slow link still arrives whole.
constexpr int kEscapeDelayMs = 150;

// The mouse reports the game asks for: the three buttons' presses and
// releases, and the pointer's moves.
constexpr mmask_t kMouseEvents = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON2_PRESSED |
                                 BUTTON2_RELEASED | BUTTON3_PRESSED | BUTTON3_RELEASED |
                                 REPORT_MOUSE_POSITION;

// The input modes of the game's screen: single keys without echo, and every
// byte as the terminal sent it, for the game's own decoding: keys, mouse
// reports and the sequences to drop are told apart there.
void ConfigureScreen() {
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  curs_set(0);
  leaveok(stdscr, TRUE);
  scrollok(stdscr, FALSE);
  mouseinterval(0);
}

bool Utf8Locale() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

// The sequences this terminal type sends for the keys the game knows.
void AddTerminalKeys(InputDecoder& decoder) {
  static constexpr struct {
    const char* capability;
    int code;
  } kKeys[] = {
      {"kcuu1", KEY_UP},    {"kcud1", KEY_DOWN},  {"kcub1", KEY_LEFT},  {"kcuf1", KEY_RIGHT},
      {"khome", KEY_HOME},  {"kend", KEY_END},    {"kpp", KEY_PPAGE},   {"knp", KEY_NPAGE},
      {"kich1", KEY_IC},    {"kdch1", KEY_DC},    {"kf1", KEY_F(1)},    {"kf2", KEY_F(2)},
      {"kf3", KEY_F(3)},    {"kf4", KEY_F(4)},    {"kf5", KEY_F(5)},    {"kf6", KEY_F(6)},
      {"kf7", KEY_F(7)},    {"kf8", KEY_F(8)},    {"kf9", KEY_F(9)},    {"kf10", KEY_F(10)},
      {"kf11", KEY_F(11)},  {"kf12", KEY_F(12)},  {"kbs", KEY_BACKSPACE}, {"kent", KEY_ENTER},
  };
  for (const auto& key : kKeys) {
    const char* sequence = tigetstr(key.capability);
    if (sequence && sequence != reinterpret_cast<char*>(-1))
      decoder.AddKey(sequence, KeyTextForCode(key.code));
  }
}

void DecodeMouse(bool on) { mousemask(on ? kMouseEvents : 0, nullptr); }

// What the terminal has sent, decoded into key texts and the pointer's state.
// The game's terminal and DecodeTerminalInput both read through this: the
// bytes straight from a descriptor that never blocks, a few thousand at a
// read, and through ncurses only when a resize is to be learned.
class InputReader {
 public:
  // `eightBits`: the line passes all eight bits of a byte, as ncurses takes
  // it to when the shell's line is CS8 and does not strip.
  InputReader(int fd, bool pollFirst, bool eightBits)
      : decoder_(Utf8Locale()), fd_(fd), pollFirst_(pollFirst), eightBits_(eightBits) {
    AddTerminalKeys(decoder_);
  }

  std::deque<std::string>& Keys() { return decoder_.keys; }
  Pointer& Mouse() { return decoder_.pointer; }

  // Reads everything that has arrived. Once a read has left the terminal
  // empty, nothing new can be read before the next wait: what arrives
  // meanwhile ends that wait at once, so the terminal is not asked again.
  void Read() {
    bool any = false;
    while (!drained_) {
      if (pollFirst_) {
        pollfd fd = {fd_, POLLIN, 0};
        if (poll(&fd, 1, 0) <= 0 || !(fd.revents & POLLIN)) {
          drained_ = true;
          break;
        }
      }
      const ssize_t n = read(fd_, buffer_.data(), buffer_.size());
      if (n < 0 && errno == EINTR) continue;
      // A read that does not fill the buffer has taken all there was.
      if (n < static_cast<ssize_t>(buffer_.size())) drained_ = true;
      if (n <= 0) break;
      Feed(std::string_view(buffer_.data(), static_cast<size_t>(n)));
      any = true;
    }
    Settle(any);
  }

  // A resize has come: ncurses learns of it at its next read, resizes its
  // screens and reports it before the keys that follow it (true, those keys
  // still waiting to be read).
  bool ReadThroughCurses() {
    std::string bytes;
    bool resized = false;
    for (;;) {
      wtimeout(stdscr, 0);
      const int ch = wgetch(stdscr);
      if (ch == ERR) {
        drained_ = true;
        break;
      }
      if (ch == KEY_RESIZE) {
        resized = true;
        drained_ = false;
        break;
      }
      if (ch >= 0 && ch <= 0xff) bytes += static_cast<char>(ch);
    }
    Feed(bytes);
    Settle(!bytes.empty());
    return resized;
  }

  // The game has waited or drawn: the terminal may have sent more since.
  void Waited() { drained_ = false; }

  // The input has ended: a sequence cut short is not waiting for its rest.
  void EndOfInput() { decoder_.Flush(); }

  // When the start of a sequence read so far is taken for what it is (an
  // Escape alone) if its rest has not come; negative when none waits.
  double FlushAt() const { return decoder_.Pending() ? lastByte_ + kEscapeDelayMs / 1000.0 : -1.0; }

 private:
  void Feed(std::string_view bytes) {
    if (eightBits_) return decoder_.Feed(bytes);
    for (char c : bytes) {
      const char seven = static_cast<char>(c & 0x7f);
      decoder_.Feed(std::string_view(&seven, 1));
    }
  }

  void Settle(bool anyBytes) {
    const double now = MonotonicSeconds();
    if (anyBytes) {
      lastByte_ = now;
    } else if (decoder_.Pending() && now - lastByte_ >= kEscapeDelayMs / 1000.0) {
      // Escape alone, or the start of a sequence whose rest never came.
      decoder_.Flush();
    }
  }

  InputDecoder decoder_;
  int fd_;
  bool pollFirst_;
  bool eightBits_;
  bool drained_ = false;
  double lastByte_ = 0;
  std::array<char, 4096> buffer_{};
};

class CursesTerminal : public Terminal {
 public:
  CursesTerminal(SCREEN* screen, bool utf8, bool offerMouse)
      : screen_(screen), utf8_(utf8), keyboard_(OpenKeyboard()),
        input_(keyboard_ >= 0 ? keyboard_ : STDIN_FILENO, keyboard_ < 0, EightBitLine()) {
    // A terminal that cannot hide its cursor (a VT100) gets it parked in
    // the last cell of the screen, out of the way of every text.
    const char* hide = tigetstr(const_cast<char*>("civis"));
    parkCursor_ = hide == nullptr || hide == reinterpret_cast<char*>(-1);
    if (parkCursor_) leaveok(stdscr, FALSE);
    SetUpColours();
    if (ansi_) {
      // ncurses clears the screen at its first update; that update is made
      // now, before the table, and never again while the game draws.
      wnoutrefresh(stdscr);
      doupdate();
    }
    shown_.fill(Cell{0, 255, 255});
    int present = 0;
    mmask_t old = 0;
    // A terminal offers a mouse when ncurses accepts a mask for it; a
    // keyboard player's terminal is not even asked.
    if (offerMouse) {
      if (mousemask(kMouseEvents, &old) != 0 && has_mouse()) present = 1;
      mousemask(0, nullptr);
    }
    mouseAvailable_ = present != 0;
  }

  ~CursesTerminal() override {
    HandOver();
    SetMouseReporting(false);
    curs_set(1);
    endwin();
    delscreen(screen_);
    gGameScreen = nullptr;
    if (keyboard_ >= 0) close(keyboard_);
  }

  std::string TakeKey() override {
    // Keys already read go first; the terminal is read when none is left.
    if (input_.Keys().empty()) ReadInput();
    if (input_.Keys().empty()) return "";
    std::string key = std::move(input_.Keys().front());
    input_.Keys().pop_front();
    return key;
  }

  bool KeyWaiting() override {
    ReadInput();
    return !input_.Keys().empty();
  }

  void WaitUntil(double deadline) override {
    for (;;) {
      ReadInput();
      if (!input_.Keys().empty() || gExitSignal) return;
      const double left = deadline - Now();
      if (left <= 0) return;
      const int flush = FlushWait();
      const int until = MillisecondsTo(deadline);
      if (BlockForInput(flush < 0 ? until : std::min(until, flush))) return;
    }
  }

  void WaitIdle() override {
    ReadInput();
    if (!input_.Keys().empty() || gExitSignal) return;
    BlockForInput(FlushWait());
    ReadInput();
  }

  void Sleep(double seconds) override { SleepMs(static_cast<int>(seconds * 1000.0)); }

  void Frame(const Screen& screen, Pace pace) override {
    Present(screen);
    SleepMs(FrameMilliseconds(pace));
  }

  void Present(const Screen& screen) override {
    input_.Waited();
    last_ = &screen;
    WaitWhileTooSmall();
    Draw();
  }

  double Now() override { return MonotonicSeconds(); }

  double SecondsSinceMidnight() override {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    localtime_r(&ts.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ts.tv_nsec / 1e9;
  }

  bool MouseAvailable() override { return mouseAvailable_; }

  void SetMouseReporting(bool on) override {
    if (!mouseAvailable_ || on == reporting_) return;
    reporting_ = on;
    DecodeMouse(on);
    ReportEveryMotion(on);
    if (!on) input_.Mouse().LetGo();
  }

  MouseReport Mouse() override {
    ReadInput();
    return input_.Mouse().Report();
  }

  void MousePolled() override { input_.Mouse().Polled(); }

  int MouseVersionMajor() override { return NCURSES_VERSION_MAJOR; }
  int MouseVersionMinor() override { return NCURSES_VERSION_MINOR; }

  bool ExitRequested() override { return gExitSignal != 0 || leaving_; }

 private:
  void SetUpColours() {
    if (!has_colors()) return;
    start_color();
    brightColours_ = COLORS >= 16 && COLOR_PAIRS > kSolidBrightPair + 8;
    if (!brightColours_) {
      // Eight colours need all 64 pairs, pair 0 too, as black on black.
      assume_default_colors(COLOR_BLACK, COLOR_BLACK);
    } else {
      use_default_colors();
    }
    // With sixteen colours pair 0 stays the terminal's own colours, which
    // ncurses goes back to after every update at the least cost; black on
    // black and the bright colours as backgrounds (solid blocks) get pairs
    // of their own. A terminal sent the table in ANSI codes needs only the
    // pair of the size message.
    if (SpeaksAnsiColours()) {
      ansi_.emplace(utf8_);
      init_pair(kSizeMessagePair, CursesColour(15), COLOR_BLACK);
      return;
    }
    const int foregrounds = brightColours_ ? 16 : 8;
    for (int fg = 0; fg < foregrounds; ++fg) {
      for (int bg = 0; bg < 8; ++bg) {
        const int pair = fg * 8 + bg;
        if (pair == 0 || pair >= COLOR_PAIRS) continue;
        init_pair(static_cast<short>(pair), CursesColour(fg), kPcToCurses[bg]);
      }
    }
    if (!brightColours_) return;
    init_pair(kBlackPair, COLOR_BLACK, COLOR_BLACK);
    for (int colour = 8; colour < 16; ++colour)
      init_pair(static_cast<short>(kSolidBrightPair + colour - 8), CursesColour(colour), CursesColour(colour));
  }

  static short CursesColour(int pc) {
    return static_cast<short>(kPcToCurses[pc & 7] + (pc >= 8 ? 8 : 0));
  }

  // A terminal whose colour, cursor and blink codes are the ANSI ones, with
  // sixteen colours, is sent the table by AnsiScreen: combined colour codes
  // and no return to plain colours after every frame, which ncurses sends.
  bool SpeaksAnsiColours() const {
    if (!brightColours_ || parkCursor_) return false;
    // The capability `name` with the parameters, as the terminal is sent it.
    auto is = [](const char* name, const std::string& expected, int p1 = 0, int p2 = 0) {
      char* cap = tigetstr(const_cast<char*>(name));
      if (cap == nullptr || cap == reinterpret_cast<char*>(-1)) return false;
      const char* got = tiparm(cap, p1, p2);
      return got != nullptr && got == expected;
    };
    for (int colour = 0; colour < 16; ++colour) {
      const int code = (colour < 8 ? 0 : 60) + colour % 8;
      if (!is("setaf", "\033[" + std::to_string(30 + code) + "m", colour)) return false;
      if (!is("setab", "\033[" + std::to_string(40 + code) + "m", colour)) return false;
    }
    return is("cup", "\033[5;10H", 4, 9) && is("cuf", "\033[3C", 3) && is("blink", "\033[5m");
  }

  // Before ncurses writes to the terminal itself (the size message, the
  // end): the plain colours it takes for granted, and a screen it must
  // clear, since the table never went through it.
  void HandOver() {
    if (!ansi_) return;
    WriteOut("\033[0m");
    ansi_->Forget();
    clearok(curscr, TRUE);
  }

  // Writes to the terminal; a signal that asks the program to end stops a
  // write that the terminal holds up.
  static void WriteOut(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
      if (n > 0) {
        bytes.remove_prefix(static_cast<size_t>(n));
      } else if (n < 0 && errno == EINTR && !gExitSignal) {
        continue;
      } else {
        return;
      }
    }
  }

  // How a cell is sent by ncurses: its glyph, attributes and colour pair.
  struct Look {
    unsigned char ch;
    attr_t attr;
    short pair;
  };

  Look CursesLookOf(const Cell& cell) const {
    Look look{cell.ch, A_NORMAL, 0};
    if (cell.fg & kBlinkBit) look.attr |= A_BLINK;
    if (!has_colors()) {
      // Without colours, light backgrounds (card faces, bars) read as reverse.
      if ((cell.bg & 7) == 7) look.attr |= A_REVERSE;
      return look;
    }
    const CellLook shown = LookOf(cell, brightColours_);
    look.ch = shown.ch;
    const int fg = shown.fg;
    const int bg = shown.bg;
    if (brightColours_) {
      if (bg >= 8) {
        look.pair = static_cast<short>(kSolidBrightPair + bg - 8);
      } else {
        look.pair = static_cast<short>(fg == 0 && bg == 0 ? kBlackPair : fg * 8 + bg);
      }
    } else {
      look.pair = static_cast<short>((fg & 7) * 8 + bg);
      if (fg >= 8) look.attr |= A_BOLD;
    }
    return look;
  }

  void Draw() {
    if (!last_ || tooSmall_) return;
    if (ansi_) {
      frame_.clear();
      if (ansi_->Update(*last_, shown_, frame_)) WriteOut(frame_);
      return;
    }
    bool any = false;
    for (int row = 1; row <= kRows; ++row) {
      for (int col = 1; col <= kCols; ++col) {
        const Cell cell = last_->Visible(row, col);
        Cell& shown = shown_[(row - 1) * kCols + (col - 1)];
        if (cell == shown) continue;
        shown = cell;
        any = true;
        const Look look = CursesLookOf(cell);
        if (utf8_) {
          wchar_t text[2] = {static_cast<wchar_t>(GlyphCodePoint(look.ch)), 0};
          cchar_t cc;
          setcchar(&cc, text, look.attr, look.pair, nullptr);
          mvwadd_wch(stdscr, row - 1, col - 1, &cc);
        } else {
          const chtype ch = static_cast<unsigned char>(GlyphAscii(look.ch));
          mvwaddch(stdscr, row - 1, col - 1, ch | look.attr | COLOR_PAIR(look.pair));
        }
      }
    }
    if (any) {
      if (parkCursor_) wmove(stdscr, kRows - 1, kCols - 1);
      wnoutrefresh(stdscr);
      doupdate();
    }
  }

  // Reads everything the terminal has sent into keys and mouse state; keys
  // typed while the terminal is too small for the table are dropped.
  void ReadInput() {
    SuspendIfAsked();
    if (tooSmall_) keysBeforeTooSmall_ = input_.Keys().size();
    if (gResizeCame) {
      gResizeCame = 0;
      if (input_.ReadThroughCurses()) OnResize();
    }
    input_.Read();
    if (tooSmall_) TakeKeysAtSizeMessage();
  }

  // Ctrl-Z: every mode the game set is reset before the shell gets the
  // terminal back (ncurses resets its own, the reports of every motion are
  // the game's), and set again after "fg", with the screen repainted whole.
  void SuspendIfAsked() {
    if (!gSuspendAsked) return;
    gSuspendAsked = 0;
    if (reporting_) ReportEveryMotion(false);
    HandOver();
    endwin();
    struct sigaction stop {}, ours {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, &ours);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
    input_.Waited();
    clearok(curscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
    if (reporting_) ReportEveryMotion(true);
    // ncurses has repainted what it knows of the screen: not the table.
    if (ansi_) RepaintAll();
  }

  // Keys typed at the size message are dropped, but Q leaves the game.
  void TakeKeysAtSizeMessage() {
    const auto typed = input_.Keys().begin() + static_cast<std::ptrdiff_t>(keysBeforeTooSmall_);
    const bool leave = std::any_of(typed, input_.Keys().end(), [](const std::string& key) {
      return key == "Q" || key == "q";
    });
    input_.Keys().erase(typed, input_.Keys().end());
    if (leave) {
      leaving_ = true;
      throw ExitRequest();
    }
  }

  // ncurses asks for button reports; the pointer's cell must be known while
  // no button is held, so ask for every motion as well.
  static void ReportEveryMotion(bool on) {
    std::fputs(on ? "\033[?1003h" : "\033[?1003l", stdout);
    std::fflush(stdout);
  }

  bool TooSmall() const { return LINES < kRows || COLS < kCols; }

  void OnResize() {
    if (TooSmall()) {
      ShowSizeMessage();
      return;
    }
    // Large enough: repaint the whole table as it was.
    tooSmall_ = false;
    HandOver();
    werase(stdscr);
    clearok(curscr, TRUE);
    if (ansi_) {
      // ncurses clears the screen first, then the table is sent whole.
      wnoutrefresh(stdscr);
      doupdate();
    }
    RepaintAll();
    wnoutrefresh(stdscr);
    doupdate();
  }

  void RepaintAll() {
    shown_.fill(Cell{0, 255, 255});
    if (ansi_) ansi_->Forget();
    Draw();
  }

  void ShowSizeMessage() {
    HandOver();
    if (!tooSmall_) keysBeforeTooSmall_ = input_.Keys().size();
    tooSmall_ = true;
    attr_t attr = A_NORMAL;
    wattrset(stdscr, attr);
    wcolor_set(stdscr, brightColours_ ? kSizeMessagePair : static_cast<short>(7 * 8), nullptr);
    werase(stdscr);
    char need[80], have[80];
    std::snprintf(need, sizeof need, "Blackjack needs a terminal of at least %dx%d.", kCols, kRows);
    std::snprintf(have, sizeof have, "This one is %dx%d: please make it larger.", COLS, LINES);
    mvwaddstr(stdscr, 0, 0, need);
    mvwaddstr(stdscr, std::min(1, LINES - 1), 0, have);
    mvwaddstr(stdscr, std::min(2, LINES - 1), 0, "Press Q to leave the game.");
    wnoutrefresh(stdscr);
    doupdate();
  }

  // The game waits while the terminal is smaller than the table.
  void WaitWhileTooSmall() {
    if (!TooSmall() && !tooSmall_) return;
    if (TooSmall()) ShowSizeMessage();
    while (tooSmall_ && !gExitSignal && !leaving_) {
      // Only a key, a resize or a signal can change anything here.
      BlockForInput(-1);
      ReadInput();  // a resize arrives here, and repaints when large enough
    }
    if (gExitSignal || leaving_) throw ExitRequest();
  }

  // A resize must end a wait even when it comes between the last read and
  // the wait: its signal is held back while the game runs, and let through
  // only while it waits.
  struct HeldResizeSignal {
    sigset_t waitMask{};
    sigset_t oldMask{};
    HeldResizeSignal() {
      sigset_t held;
      sigemptyset(&held);
      sigaddset(&held, SIGWINCH);
      sigprocmask(SIG_BLOCK, &held, &oldMask);
      waitMask = oldMask;
      sigdelset(&waitMask, SIGWINCH);
    }
    ~HeldResizeSignal() { sigprocmask(SIG_SETMASK, &oldMask, nullptr); }
  };

  int MillisecondsTo(double moment) { return std::max(0, static_cast<int>((moment - Now()) * 1000.0 + 1)); }

  // How long a wait may last before an Escape alone must be taken for
  // itself: no limit (-1) when nothing waits for its rest.
  int FlushWait() {
    const double at = input_.FlushAt();
    return at < 0 ? -1 : MillisecondsTo(at);
  }

  // Waits for terminal input or a signal, `ms` at most (no limit when
  // negative); true when something arrived.
  bool BlockForInput(int ms) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {gWakePipe[0], POLLIN, 0}};
    timespec limit{ms / 1000, (ms % 1000) * 1000000L};
    const int ready = ppoll(fds, gWakePipe[0] >= 0 ? 2 : 1, ms < 0 ? nullptr : &limit, &held_.waitMask);
    input_.Waited();
    if (ready < 0 || (fds[1].revents & POLLIN)) DrainWakePipe();
    // A terminal that is gone for good (its window closed without a hang-up
    // signal reaching the game) ends the game as a hang-up does, instead of
    // waking the wait loop again and again.
    if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) gExitSignal = SIGHUP;
    // poll also returns early on SIGWINCH (EINTR); ncurses then reports the resize.
    return ready > 0 || (ready < 0 && errno == EINTR);
  }

  void SleepMs(int ms) {
    if (ms <= 0) return;
    const double until = Now() + ms / 1000.0;
    while (!gExitSignal) {
      const double left = until - Now();
      if (left <= 0) break;
      pollfd fd = {gWakePipe[0], POLLIN, 0};
      const timespec limit{static_cast<time_t>(left), static_cast<long>((left - static_cast<time_t>(left)) * 1e9)};
      if (ppoll(&fd, gWakePipe[0] >= 0 ? 1 : 0, &limit, &held_.waitMask) != 0) DrainWakePipe();
      input_.Waited();
      SuspendIfAsked();
    }
  }

  // First of all, so that the signals are held from the start to the end.
  HeldResizeSignal held_;
  SCREEN* screen_;
  bool utf8_;
  bool brightColours_ = false;
  bool parkCursor_ = false;
  // Set when the table goes to the terminal in ANSI codes, not through ncurses.
  std::optional<AnsiScreen> ansi_;
  std::string frame_;
  bool mouseAvailable_ = false;
  bool reporting_ = false;
  bool tooSmall_ = false;
  // Keys queued before the size message, which the game may still read.
  std::size_t keysBeforeTooSmall_ = 0;
  bool leaving_ = false;  // Q at the size message
  // The screen last presented, which a resize repaints: the console's own,
  // which lives as long as the terminal.
  const Screen* last_ = nullptr;
  std::array<Cell, kRows * kCols> shown_{};
  // The terminal's input, not blocking (-1: read through the shell's own,
  // with a poll before each read).
  int keyboard_;
  InputReader input_;
};

}  // namespace

std::string KeyTextForCode(int code) {
  auto extended = [](int scan) { return std::string(1, '\0') + static_cast<char>(scan); };
  switch (code) {
    case KEY_UP: return extended(72);
    case KEY_DOWN: return extended(80);
    case KEY_LEFT: return extended(75);
    case KEY_RIGHT: return extended(77);
    case KEY_HOME: return extended(71);
    case KEY_END: return extended(79);
    case KEY_PPAGE: return extended(73);
    case KEY_NPAGE: return extended(81);
    case KEY_IC: return extended(82);
    case KEY_DC: return extended(83);
    case KEY_BACKSPACE: return "\b";
    case KEY_ENTER: return "\r";
    case KEY_F(11): return extended(133);
    case KEY_F(12): return extended(134);
    default:
      if (code >= KEY_F(1) && code <= KEY_F(10)) return extended(59 + code - KEY_F(1));
      return "";
  }
}

DecodedInput DecodeTerminalInput(const std::string& term, std::string_view bytes) {
  DecodedInput result;
  int fds[2];
  if (pipe(fds) != 0) return result;
  // The whole input waits in the pipe before it is read, as a burst of
  // typing does. The writing end stays open and reading does not block, so
  // that a report cut short reads as "nothing yet", as on a terminal, and
  // never as an end of file.
  const int capacity = fcntl(fds[1], F_GETPIPE_SZ);
  if (capacity >= 0 && bytes.size() > static_cast<size_t>(capacity))
    fcntl(fds[1], F_SETPIPE_SZ, static_cast<int>(std::min<size_t>(bytes.size(), 1 << 20)));
  for (int fd : fds) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  while (result.bytesRead < bytes.size()) {
    const ssize_t n = write(fds[1], bytes.data() + result.bytesRead, bytes.size() - result.bytesRead);
    if (n <= 0) break;
    result.bytesRead += static_cast<size_t>(n);
  }
  FILE* in = fdopen(fds[0], "r");
  FILE* out = std::fopen("/dev/null", "w");
  SCREEN* screen = in && out ? newterm(term.c_str(), out, in) : nullptr;
  if (screen) {
    ConfigureScreen();
    DecodeMouse(true);
    // A pipe has no line settings: all eight bits pass, as on every
    // terminal's line.
    InputReader reader(fds[0], false, true);
    reader.Read();
    reader.EndOfInput();
    result.opened = true;
    result.keys.assign(reader.Keys().begin(), reader.Keys().end());
    // The game polls as it waits: each change of a button is seen once.
    Pointer& pointer = reader.Mouse();
    result.polls.push_back(pointer.Report());
    while (pointer.Waiting()) {
      pointer.Polled();
      result.polls.push_back(pointer.Report());
    }
    result.mouse = result.polls.back();
    endwin();
    delscreen(screen);
    // newterm made this screen current; the game's screen, if one is open,
    // becomes current again.
    if (gGameScreen) set_term(gGameScreen);
  } else {
    result.bytesRead = 0;
  }
  if (in) {
    std::fclose(in);
  } else {
    close(fds[0]);
  }
  close(fds[1]);
  if (out) std::fclose(out);
  return result;
}

int RunOnTerminal(const std::function<void(Terminal&)>& game, const TerminalOptions& options) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("blackjack: standard input and output must be a terminal\n", stderr);
    return 2;
  }
  const char* term = std::getenv("TERM");
  if (!term || !*term || std::strcmp(term, "dumb") == 0) {
    std::fputs("blackjack: needs a full-screen terminal, but TERM is unset or \"dumb\"\n", stderr);
    return 2;
  }
  std::setlocale(LC_ALL, "");
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0 && !options.ascii;

  gHaveShellModes = tcgetattr(STDIN_FILENO, &gShellModes) == 0;
  // Installed before ncurses starts, which then leaves these signals to us.
  InstallSignalHandlers();
  setenv("ESCDELAY", std::to_string(kEscapeDelayMs).c_str(), 0);
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (!screen) {
    std::fprintf(stderr, "blackjack: the terminal type \"%s\" is unknown\n", VisibleText(term).c_str());
    return 2;
  }
  set_term(screen);
  gGameScreen = screen;
  ConfigureScreen();
  HearResizes();
  // Ctrl-S must not stop the game's output: a stopped terminal blocks every
  // write, and with it the game's answer to a signal. Ctrl-S and Ctrl-Q
  // become keys that the game ignores; the shell gets its own settings back.
  termios mode{};
  if (tcgetattr(STDIN_FILENO, &mode) == 0) {
    mode.c_iflag &= ~static_cast<tcflag_t>(IXON);
    tcsetattr(STDIN_FILENO, TCSANOW, &mode);
    def_prog_mode();
  }

  int status = 0;
  std::string failure;
  {
    CursesTerminal terminal(screen, utf8, options.offerMouse);
    PrepareFinalResets(terminal.MouseAvailable());
    try {
      game(terminal);
    } catch (const ExitRequest&) {
    } catch (const std::exception& error) {
      failure = error.what();
    }
    ArmFinalDeadline(gExitSignal ? 128 + gExitSignal : failure.empty() ? 0 : 1);
  }  // the terminal is restored here, whatever happened
  DisarmFinalDeadline();
  if (!failure.empty()) {
    std::fprintf(stderr, "blackjack: %s\n", VisibleText(failure, 200).c_str());
    status = 1;
  }
  if (gExitSignal) status = 128 + gExitSignal;
  return status;
}

}  // namespace console
