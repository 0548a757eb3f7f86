// The real terminal on ncursesw: the alternate screen, PC colours and code
// page 437 glyphs, keys and mouse reports decoded into the game's key texts,
// and a terminal that is restored however the program ends.

#include "terminals/curses/curses_terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminals/curses/ambiguous_width.h"
#include "terminals/ansi_screen.h"
#include "terminals/curses/charset.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/screen.h"
#include "terminals/curses/input_reader.h"
#include "terminals/curses/resize.h"
#include "terminals/curses/signals.h"
#include "terminals/curses/window_size.h"
#include "terminals/hot_letter.h"
#include "console/visible_text.h"

namespace console {
namespace {

// The screen the game plays on, while it is open.
SCREEN* gGameScreen = nullptr;

// How long the start waits for the terminal to say where the cursor is: a
// terminal answers within milliseconds, even over ssh on the same continent;
// one that never answers is taken to draw the frames one cell wide.
constexpr int kWidthWaitMs = 150;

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

class CursesTerminal : public Terminal {
 public:
  CursesTerminal(SCREEN* screen, bool utf8, const TerminalOptions& options, std::string_view typed)
      : screen_(screen), utf8_(utf8), keyboard_(OpenKeyboard()),
        input_(keyboard_ >= 0 ? keyboard_ : STDIN_FILENO, keyboard_ < 0, EightBitLine()) {
    input_.TakeEarlier(typed);
    // A terminal that cannot hide its cursor (a VT100) gets it parked in
    // the last cell of the screen, out of the way of every text.
    const char* hide = tigetstr(const_cast<char*>("civis"));
    parkCursor_ = hide == nullptr || hide == reinterpret_cast<char*>(-1);
    if (parkCursor_) leaveok(stdscr, FALSE);
    SetUpColours(options.pcPalette);
    // ncurses enters the alternate screen and clears it at its first
    // update; that update is made now, before the table (and, for the ANSI
    // codes, never again while the game draws), and the game's own modes
    // follow it on the game's screen.
    wnoutrefresh(stdscr);
    doupdate();
    SetFinalReset(FinalReset::kModes, kShellModes);
    TerminalModes(true);
    shown_.fill(Cell{0, 255, 255});
    int present = 0;
    mmask_t old = 0;
    // A terminal offers a mouse when ncurses accepts a mask for it; a
    // keyboard player's terminal, and the Linux console, are not even asked.
    if (options.offerMouse && !LinuxConsole(termname())) {
      SetFinalReset(FinalReset::kMouse, kMouseOff);
      if (mousemask(kMouseEvents, &old) != 0 && has_mouse()) present = 1;
      mousemask(0, nullptr);
    }
    mouseAvailable_ = present != 0;
    if (!mouseAvailable_) SetFinalReset(FinalReset::kMouse, "");
  }

  ~CursesTerminal() override {
    HandOver();
    SetMouseReporting(false);
    TerminalModes(false);
    curs_set(1);
    endwin();
    GiveSizeBack();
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
    input_.SetMouseReporting(on);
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
  void SetUpColours(bool pcPalette) {
    // NO_COLOR set and not empty: the drawing of a terminal without colours.
    const char* noColour = std::getenv("NO_COLOR");
    colour_ = has_colors() && !(noColour && *noColour);
    if (!colour_) return;
    start_color();
    brightColours_ = COLORS >= 16 && COLOR_PAIRS > kSolidBrightPair + 8;
    form_ = pcPalette ? PcColourForm() : ColourForm::kSixteen;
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
    if (SpeaksAnsi()) {
      ansi_.emplace(utf8_, form_, blinks_);
      init_extended_pair(SizeMessagePair(), brightColours_ ? CursesColour(15) : COLOR_WHITE, COLOR_BLACK);
      return;
    }
    const int foregrounds = brightColours_ ? 16 : 8;
    for (int fg = 0; fg < foregrounds; ++fg) {
      for (int bg = 0; bg < 8; ++bg) {
        const int pair = fg * 8 + bg;
        if (pair == 0 || pair >= COLOR_PAIRS) continue;
        init_extended_pair(pair, CursesColour(fg), kPcToCurses[bg]);
      }
    }
    if (!brightColours_) return;
    init_pair(kBlackPair, COLOR_BLACK, COLOR_BLACK);
    for (int colour = 8; colour < 16; ++colour)
      init_extended_pair(kSolidBrightPair + colour - 8, CursesColour(colour), CursesColour(colour));
  }

  // The number the entry's setaf turns into the PC's colour `pc`: the
  // colour's index, or the PC's own value where the entry takes that number
  // for an RGB value (xterm-direct's 8 to 15 would be #000008 to #00000F).
  static int CursesColour(int pc) {
    const int index = kPcToCurses[pc & 7] + (pc >= 8 ? 8 : 0);
    return SentAsRgb(index) && static_cast<int>(kPcRgb[pc]) < COLORS ? static_cast<int>(kPcRgb[pc]) : index;
  }

  // Whether the entry's setaf sends colour `number` as an RGB value
  // (38;2 or 38:2) rather than as an index.
  static bool SentAsRgb(int number) {
    char* setaf = tigetstr(const_cast<char*>("setaf"));
    if (setaf == nullptr || setaf == reinterpret_cast<char*>(-1)) return false;
    const char* sent = tiparm(setaf, number);
    const std::string_view text = sent ? sent : "";
    return text.find("38;2") != std::string_view::npos || text.find("38:2") != std::string_view::npos;
  }

  // The PC's colours are sent exactly where the terminal says it has direct
  // colour, as the nearest of 256 where it has those, and as the sixteen
  // ANSI colours elsewhere.
  static ColourForm PcColourForm() {
    const char* said = std::getenv("COLORTERM");
    const std::string_view colourTerm = said ? said : "";
    if (colourTerm == "truecolor" || colourTerm == "24bit" || EntryColoursAreRgb()) return ColourForm::kDirect;
    return COLORS >= 256 ? ColourForm::k256 : ColourForm::kSixteen;
  }

  // The entry says it has direct colour (RGB).
  static bool EntryColoursAreRgb() {
    return tigetflag(const_cast<char*>("RGB")) > 0 || tigetnum(const_cast<char*>("RGB")) > 0;
  }

  // A terminal of sixteen colours or more whose cursor moves are the ANSI
  // ones is sent the table by AnsiScreen: combined colour codes and no
  // return to plain colours after every frame, which ncurses sends. The
  // colours go in the form the terminal says it can show (COLORTERM, RGB,
  // its number of colours), never through its entry's setaf: the sixteen
  // are 30-37 and 90-97 (40-47, 100-107) on every such terminal, where an
  // entry may write them otherwise (38;5;N in rxvt-unicode's) or give their
  // numbers to other colours (RGB values in xterm-direct's).
  bool SpeaksAnsi() const {
    if ((form_ == ColourForm::kSixteen && !brightColours_) || parkCursor_) return false;
    // The cursor's capability `name` with the parameters, as the terminal is sent it.
    auto is = [](const char* name, const std::string& expected, int p1, int p2 = 0) {
      char* cap = tigetstr(const_cast<char*>(name));
      if (cap == nullptr || cap == reinterpret_cast<char*>(-1)) return false;
      const char* got = tiparm(cap, p1, p2);
      return got != nullptr && got == expected;
    };
    return is("cup", "\033[5;10H", 4, 9) && is("cuf", "\033[3C", 3);
  }

  // Whether the terminal says it can blink. Where it cannot (kitty's entry),
  // blinking text keeps its colours and stands still.
  static bool Blinks() {
    const char* blink = tigetstr(const_cast<char*>("blink"));
    return blink != nullptr && blink != reinterpret_cast<char*>(-1) && *blink != '\0';
  }

  // Before ncurses writes to the terminal itself (the size message, the
  // end): the plain colours it takes for granted, and a screen it must
  // clear, since the table never went through it.
  void HandOver() {
    if (!ansi_) return;
    WriteToTerminal("\033[0m");
    ansi_->Forget();
    clearok(curscr, TRUE);
  }

  // How a cell is sent by ncurses: its glyph, attributes and colour pair.
  struct Look {
    unsigned char ch;
    attr_t attr;
    short pair;
  };

  Look CursesLookOf(const Cell& cell, int row, int col) const {
    Look look{cell.ch, A_NORMAL, 0};
    if ((cell.fg & kBlinkBit) && blinks_) look.attr |= A_BLINK;
    if (!colour_) {
      // Without colours, light backgrounds (card faces, bars) read as reverse,
      // and the hot letters of a prompt are underlined.
      if ((cell.bg & 7) == 7) look.attr |= A_REVERSE;
      if (HotLetter(cell, row, col)) look.attr |= A_UNDERLINE;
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
      if (ansi_->Update(*last_, shown_, frame_)) WriteToTerminal(frame_);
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
        const Look look = CursesLookOf(cell, row, col);
        // ncurses sends wide characters in the C library's charset alone.
        if (utf8_ && LibraryUtf8()) {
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
      while (input_.ReadThroughCurses()) OnResize();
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
    const int rows = LINES;
    const int cols = COLS;
    if (reporting_) ReportEveryMotion(false);
    TerminalModes(false);
    HandOver();
    endwin();
    const bool grown = !SizeToGiveBack().empty();
    GiveSizeBack();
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
    TerminalModes(true);
    if (reporting_) ReportEveryMotion(true);
    // The window that had to grow for the game grows again.
    if (grown) AskToGrow();
    // While the game was stopped, a resize signalled the shell, not the
    // game: the terminal is asked for its size, and a change is a resize.
    if (LearnSize(rows, cols)) return OnResize();
    // ncurses has repainted what it knows of the screen: not the table.
    if (ansi_) RepaintAll();
  }

  // The size the terminal has now, which ncurses is given when it differs;
  // true when the game must handle it as a resize, as it does when it is
  // too small for the table while the size message is not up, or the
  // other way round. Whatever ncurses queued of it is taken now, so that
  // the next resize signal is the next resize.
  bool LearnSize(int rows, int cols) {
    FollowWindowSize();
    while (input_.ReadThroughCurses()) {
    }
    return LINES != rows || COLS != cols || TooSmall() != tooSmall_;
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
  // no button is held, so ask for every motion as well. The reports come in
  // SGR's form whatever the terminal's description says: the game decodes
  // it itself, and only it carries a column past 223.
  static void ReportEveryMotion(bool on) {
    std::fputs(on ? "\033[?1006h\033[?1003h" : "\033[?1003l\033[?1006l", stdout);
    std::fflush(stdout);
  }

  // The terminal's own modes that the game sets on its screen, and gives
  // back whenever the shell has the terminal again.
  static void TerminalModes(bool game) { WriteToTerminal(game ? kGameModes : kShellModes); }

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
    DrawSizeMessage(colour_ ? SizeMessagePair() : static_cast<short>(0));
  }

  short SizeMessagePair() const { return brightColours_ ? kSizeMessagePair : static_cast<short>(7 * 8); }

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
    const int ready = poll(fds, gWakePipe[0] >= 0 ? 2 : 1, ms < 0 ? -1 : ms);
    input_.Waited();
    if (ready < 0 || (fds[1].revents & POLLIN)) DrainWakePipe();
    // A terminal that is gone for good (its window closed without a hang-up
    // signal reaching the game) ends the game as a hang-up does, instead of
    // waking the wait loop again and again.
    if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) gExitSignal = SIGHUP;
    // A resize writes to the wake pipe, or ends the poll early (EINTR);
    // ncurses then reports it.
    return ready > 0 || (ready < 0 && errno == EINTR);
  }

  void SleepMs(int ms) {
    if (ms <= 0) return;
    const double until = Now() + ms / 1000.0;
    while (!gExitSignal) {
      const double left = until - Now();
      if (left <= 0) break;
      pollfd fd = {gWakePipe[0], POLLIN, 0};
      if (poll(&fd, gWakePipe[0] >= 0 ? 1 : 0, static_cast<int>(std::ceil(left * 1000.0))) != 0) DrainWakePipe();
      input_.Waited();
      SuspendIfAsked();
    }
  }

  SCREEN* screen_;
  bool utf8_;
  bool colour_ = false;
  bool blinks_ = Blinks();
  bool brightColours_ = false;
  ColourForm form_ = ColourForm::kSixteen;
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

bool LinuxConsole(std::string_view term) {
  if (!term.starts_with("linux")) return false;
  const std::string_view rest = term.substr(5);
  return rest.empty() || rest[0] == '-' || (rest[0] >= '0' && rest[0] <= '9');
}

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
#if defined(F_GETPIPE_SZ) && defined(F_SETPIPE_SZ)
  const int capacity = fcntl(fds[1], F_GETPIPE_SZ);
  if (capacity >= 0 && bytes.size() > static_cast<size_t>(capacity))
    fcntl(fds[1], F_SETPIPE_SZ, static_cast<int>(std::min<size_t>(bytes.size(), 1 << 20)));
#endif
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
    reader.SetMouseReporting(true);
    reader.SetWindow(kRows, kCols);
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
  ChooseLocale();
  bool utf8 = Utf8Locale() && !options.ascii;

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
  PrepareFinalResets();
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
  // Keys typed while the terminal answers are the game's.
  std::string typed;
  if (utf8 && AmbiguousDrawnWide(kWidthWaitMs, typed)) utf8 = false;
  AskToGrow();

  int status = 0;
  std::string failure;
  {
    CursesTerminal terminal(screen, utf8, options, typed);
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
