// The game on the Windows console. Where the console takes virtual-terminal
// output (Windows Terminal, the console of Windows 10 and later), the table
// goes as the curses terminal sends it, through the ANSI screen writer, in
// the PC's exact colours, blinking on the game's own timer; elsewhere as
// cells and attribute bytes, with the console's colour table set to the
// PC's sixteen colours. Input comes as records, read only once the input
// handle says there are some. Whatever ends the game, the console gets
// back its size, title, modes, cursor and colours.

#include "terminals/windows/windows_console.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/visible_text.h"
#include "terminals/ansi_screen.h"
#include "terminals/size_message.h"
#include "terminals/windows/blinking_ansi_screen.h"
#include "terminals/windows/console_cells.h"
#include "terminals/windows/console_modes.h"
#include "terminals/windows/input_records.h"

namespace console {
namespace {

// What the console-control handler saw (CTRL_C_EVENT and the others), plus
// one; 0 while nothing asked the game to end. The handler runs on a thread
// of its own and wakes the game's wait through gWake.
std::atomic<int> gControl{0};
HANDLE gWake = nullptr;
// Set once the console is restored: the handler of a closing window or a
// logoff holds the process until then, since it ends when the handler
// returns.
HANDLE gRestored = nullptr;

BOOL WINAPI OnControl(DWORD event) {
  gControl = static_cast<int>(event) + 1;
  SetEvent(gWake);
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
    WaitForSingleObject(gRestored, 4000);
  return TRUE;
}

static_assert(win::kInsertMode == ENABLE_INSERT_MODE && win::kQuickEditMode == ENABLE_QUICK_EDIT_MODE &&
              win::kExtendedFlags == ENABLE_EXTENDED_FLAGS);

// SetConsoleScreenBufferInfoEx takes the window's right and bottom one
// past the last cell, where GetConsoleScreenBufferInfoEx gives the last.
void SetInfo(HANDLE buffer, CONSOLE_SCREEN_BUFFER_INFOEX info) {
  ++info.srWindow.Right;
  ++info.srWindow.Bottom;
  SetConsoleScreenBufferInfoEx(buffer, &info);
}

std::wstring Wide(std::string_view utf8) {
  std::wstring out(utf8.size(), L'\0');
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(),
                                    static_cast<int>(out.size()));
  out.resize(static_cast<size_t>(std::max(n, 0)));
  return out;
}

ConsoleRecord RecordOf(const INPUT_RECORD& in) {
  ConsoleRecord r;
  switch (in.EventType) {
    case KEY_EVENT: {
      const KEY_EVENT_RECORD& k = in.Event.KeyEvent;
      r.kind = ConsoleRecord::Kind::kKey;
      r.keyDown = k.bKeyDown != FALSE;
      r.repeat = k.wRepeatCount;
      r.virtualKey = k.wVirtualKeyCode;
      r.unit = static_cast<char16_t>(k.uChar.UnicodeChar);
      r.controls = k.dwControlKeyState;
      break;
    }
    case MOUSE_EVENT: {
      const MOUSE_EVENT_RECORD& m = in.Event.MouseEvent;
      r.kind = ConsoleRecord::Kind::kMouse;
      r.x = m.dwMousePosition.X;
      r.y = m.dwMousePosition.Y;
      r.buttons = m.dwButtonState;
      r.flags = m.dwEventFlags;
      break;
    }
    case WINDOW_BUFFER_SIZE_EVENT:
      r.kind = ConsoleRecord::Kind::kBufferSize;
      r.cols = in.Event.WindowBufferSizeEvent.dwSize.X;
      r.rows = in.Event.WindowBufferSizeEvent.dwSize.Y;
      break;
    case FOCUS_EVENT:
      r.kind = ConsoleRecord::Kind::kFocus;
      r.focus = in.Event.FocusEvent.bSetFocus != FALSE;
      break;
    default: break;
  }
  return r;
}

// How the console was when the game started, and what the game changed
// of it: all that giving it back needs, kept up to date as the game goes,
// so that a crash can give it back without reading or allocating.
struct Saved {
  HANDLE in = nullptr;
  HANDLE out = nullptr;
  DWORD inMode = 0;
  DWORD outMode = 0;
  CONSOLE_SCREEN_BUFFER_INFOEX info{};
  bool haveInfo = false;
  bool changedInfo = false;
  CONSOLE_CURSOR_INFO cursor{};
  bool haveCursor = false;
  std::wstring title;
  bool terminalOutput = false;  // the alternate screen and colour codes used
  bool terminalMouse = false;   // mouse reports asked for by codes
  bool ownBuffer = false;       // the game's screen buffer shown
};

Saved gSaved;
std::atomic<bool> gGivenBack{false};

// Gives the console back, once, however the game ends: only console calls
// on what was saved, safe in a crash.
void GiveBack(const Saved& s) {
  if (gGivenBack.exchange(true)) return;
  DWORD written = 0;
  static constexpr wchar_t kMouseOff[] = L"\033[?1003l\033[?1006l";
  static constexpr wchar_t kScreenBack[] = L"\033[0m\033[?25h\033[?1049l";
  if (s.terminalMouse) WriteConsoleW(s.out, kMouseOff, std::size(kMouseOff) - 1, &written, nullptr);
  if (s.terminalOutput) WriteConsoleW(s.out, kScreenBack, std::size(kScreenBack) - 1, &written, nullptr);
  if (s.ownBuffer) SetConsoleActiveScreenBuffer(s.out);
  SetConsoleMode(s.in, RestoredInputMode(s.inMode));
  SetConsoleMode(s.out, s.outMode);
  if (s.haveInfo && s.changedInfo) SetInfo(s.out, s.info);
  if (s.haveCursor) SetConsoleCursorInfo(s.out, &s.cursor);
  SetConsoleTitleW(s.title.c_str());
  if (gRestored) SetEvent(gRestored);
}

// A crash gives the console back first, then ends the process as it
// would have ended: the fault's code, abort's status.
LPTOP_LEVEL_EXCEPTION_FILTER gNextFilter = nullptr;
std::terminate_handler gNextTerminate = nullptr;

LONG WINAPI OnFault(EXCEPTION_POINTERS* fault) {
  GiveBack(gSaved);
  return gNextFilter ? gNextFilter(fault) : EXCEPTION_CONTINUE_SEARCH;
}

void OnAbort(int) {
  GiveBack(gSaved);
  std::signal(SIGABRT, SIG_DFL);
  std::raise(SIGABRT);
}

void OnTerminate() {
  GiveBack(gSaved);
  (gNextTerminate ? gNextTerminate : std::abort)();
}

class WindowsConsole : public Terminal {
 public:
  WindowsConsole(Saved& saved, const TerminalOptions& options) : in_(saved.in), out_(saved.out), saved_(saved) {
    const char* noColour = std::getenv("NO_COLOR");
    colour_ = !(noColour && *noColour);
    vt_ = TakesTerminalOutput();
    saved_.terminalOutput = vt_;
    ascii_ = options.ascii;
    if (vt_) {
      // The alternate screen keeps what the console showed before.
      Write("\033[?1049h\033[?25l");
      draw_ = out_;
      if (colour_) ansi_.emplace(!ascii_, options.pcPalette ? ColourForm::kDirect : ColourForm::kSixteen);
    } else {
      // A screen buffer of the game's own, the classic console's alternate
      // screen.
      game_ = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        CONSOLE_TEXTMODE_BUFFER, nullptr);
      if (game_ != INVALID_HANDLE_VALUE && SetConsoleActiveScreenBuffer(game_)) {
        saved_.ownBuffer = true;
        draw_ = game_;
      } else {
        if (game_ != INVALID_HANDLE_VALUE) CloseHandle(game_);
        game_ = nullptr;
        draw_ = out_;
      }
    }
    CONSOLE_CURSOR_INFO hidden{1, FALSE};
    SetConsoleCursorInfo(draw_, &hidden);
    SetConsoleTitleW(L"Blackjack");
    GrowTo80x25();
    if (!vt_ && colour_ && options.pcPalette) UsePcColourTable();

    // Keys one by one, Ctrl-C as a signal, the window's sizes and the
    // mouse; Quick Edit off, so that a click is the game's and not the
    // start of a selection that stops the game's output.
    DWORD mode = ENABLE_EXTENDED_FLAGS | ENABLE_WINDOW_INPUT | ENABLE_PROCESSED_INPUT |
                 (saved_.inMode & ENABLE_VIRTUAL_TERMINAL_INPUT);
    DWORD buttons = 0;
    mouseAvailable_ = options.offerMouse && GetNumberOfConsoleMouseButtons(&buttons) && buttons > 0;
    if (mouseAvailable_) mode |= ENABLE_MOUSE_INPUT;
    SetConsoleMode(in_, mode);
    DWORD now = 0;
    decoder_.SetTerminalInput(GetConsoleMode(in_, &now) && (now & ENABLE_VIRTUAL_TERMINAL_INPUT));
    decoder_.SetMouseReporting(false);
    LearnWindow();
    shown_.fill(Cell{0, 255, 255});
  }

  ~WindowsConsole() override {
    SetMouseReporting(false);
    GiveBack(saved_);
    if (game_) CloseHandle(game_);
  }

  std::string TakeKey() override {
    if (decoder_.Keys().empty()) ReadInput();
    if (decoder_.Keys().empty()) return "";
    std::string key = std::move(decoder_.Keys().front());
    decoder_.Keys().pop_front();
    return key;
  }

  bool KeyWaiting() override {
    ReadInput();
    return !decoder_.Keys().empty();
  }

  void WaitUntil(double deadline) override {
    for (;;) {
      ReadInput();
      if (!decoder_.Keys().empty() || gControl) return;
      if (deadline - Now() <= 0) return;
      if (BlockForInput(std::min(deadline, WakeAt()))) return;
    }
  }

  void WaitIdle() override {
    for (;;) {
      ReadInput();
      if (!decoder_.Keys().empty() || gControl) return;
      // Only a blink or an Escape's rest due wakes this wait on time.
      if (BlockForInput(WakeAt())) break;
    }
    ReadInput();
  }

  void Sleep(double seconds) override { Pause(seconds); }

  void Frame(const Screen& screen, Pace pace) override {
    Present(screen);
    Pause(FrameMilliseconds(pace) / 1000.0);
  }

  void Present(const Screen& screen) override {
    last_ = &screen;
    WaitWhileTooSmall();
    Draw();
  }

  double Now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }

  double SecondsSinceMidnight() override {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    return t.wHour * 3600.0 + t.wMinute * 60.0 + t.wSecond + t.wMilliseconds / 1000.0;
  }

  bool MouseAvailable() override { return mouseAvailable_; }

  void SetMouseReporting(bool on) override {
    if (!mouseAvailable_ || on == reporting_) return;
    reporting_ = on;
    decoder_.SetMouseReporting(on);
    // A console that sends a terminal's input sends the mouse as SGR
    // reports, once asked for every motion.
    if (decoder_.TerminalInput()) {
      Write(on ? "\033[?1006h\033[?1003h" : "\033[?1003l\033[?1006l");
      saved_.terminalMouse = on;
    }
    if (!on) decoder_.Mouse().LetGo();
  }

  MouseReport Mouse() override {
    ReadInput();
    return decoder_.Mouse().Report();
  }

  void MousePolled() override { decoder_.Mouse().Polled(); }

  bool ExitRequested() override { return gControl != 0 || leaving_; }

 private:
  void Write(std::string_view utf8) {
    const std::wstring text = Wide(utf8);
    DWORD written = 0;
    WriteConsoleW(out_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }

  // The console's own answer decides the path, whatever it is called: it
  // takes virtual-terminal output, and moves its cursor by the moves the
  // ANSI screen writer sends (a console that lets the mode be set but
  // passes the moves on unread, as wine's on a Unix terminal does, draws
  // in cells).
  bool TakesTerminalOutput() {
    if (!SetConsoleMode(out_, saved_.outMode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING |
                                  DISABLE_NEWLINE_AUTO_RETURN) &&
        !SetConsoleMode(out_, saved_.outMode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING))
      return false;
    CONSOLE_SCREEN_BUFFER_INFO before{};
    CONSOLE_SCREEN_BUFFER_INFO after{};
    if (!GetConsoleScreenBufferInfo(out_, &before)) return false;
    // Row 3, column 5; two on, one back, the line's start, the next line,
    // four on: row 4, column 5 of the window.
    Write("\033[3;5H\033[2C\b\r\n\033[4C");
    const bool moved = GetConsoleScreenBufferInfo(out_, &after) && after.dwCursorPosition.Y == before.srWindow.Top + 3 &&
                       after.dwCursorPosition.X == before.srWindow.Left + 4;
    SetConsoleCursorPosition(out_, before.dwCursorPosition);
    if (!moved) SetConsoleMode(out_, saved_.outMode);
    return moved;
  }

  // A window smaller than the table is set to 80x25, buffer and window,
  // where the console lets it be set (Windows Terminal sizes its panes
  // itself: there the size message shows).
  void GrowTo80x25() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(draw_, &info)) return;
    const int cols = info.srWindow.Right - info.srWindow.Left + 1;
    const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    if (cols >= kCols && rows >= kRows) return;
    // Not past what the screen holds (wine's console: the Unix terminal's
    // size), where the window would only seem to grow.
    const COORD largest = GetLargestConsoleWindowSize(draw_);
    if (largest.X < kCols || largest.Y < kRows) return;
    saved_.changedInfo = true;
    const COORD buffer{static_cast<SHORT>(std::max<int>(info.dwSize.X, kCols)),
                       static_cast<SHORT>(std::max<int>(info.dwSize.Y, kRows))};
    SetConsoleScreenBufferSize(draw_, buffer);
    const SMALL_RECT window{0, 0, kCols - 1, kRows - 1};
    SetConsoleWindowInfo(draw_, TRUE, &window);
  }

  // The PC's sixteen colours in the console's colour table, whose order is
  // the PC's (blue 1, green 2, red 4, bright 8).
  void UsePcColourTable() {
    CONSOLE_SCREEN_BUFFER_INFOEX info{};
    info.cbSize = sizeof info;
    if (!GetConsoleScreenBufferInfoEx(draw_, &info)) return;
    const auto table = PcColourTable();
    std::copy(table.begin(), table.end(), info.ColorTable);
    saved_.changedInfo = true;
    SetInfo(draw_, info);
  }

  // Where the window is in its buffer, and its size.
  void LearnWindow() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(draw_, &info)) return;
    left_ = info.srWindow.Left;
    top_ = info.srWindow.Top;
    cols_ = info.srWindow.Right - info.srWindow.Left + 1;
    rows_ = info.srWindow.Bottom - info.srWindow.Top + 1;
    decoder_.SetWindow(left_, top_, cols_, rows_);
  }

  bool TooSmall() const { return cols_ < kCols || rows_ < kRows; }

  // The moment a wait must end by itself: the next blink, or the rest of
  // an Escape due; a day off when neither is.
  double WakeAt() {
    double at = Now() + 86400.0;
    if (blinking_) at = std::min(at, NextBlinkTurn(Now()));
    if (decoder_.Pending()) at = std::min(at, decoder_.GiveUpAt());
    return at;
  }

  // Waits for input, a console-control event or the moment `until`; true
  // when input or an event came. A blink due on the way is drawn.
  bool BlockForInput(double until) {
    const double left = until - Now();
    const DWORD ms = left <= 0 ? 0 : static_cast<DWORD>(std::min(left * 1000.0 + 1, 86400000.0));
    HANDLE handles[2] = {in_, gWake};
    const DWORD got = WaitForMultipleObjects(2, handles, FALSE, ms);
    if (blinking_) Draw();
    return got == WAIT_OBJECT_0 || got == WAIT_OBJECT_0 + 1;
  }

  // Lets `seconds` pass; a console-control event cuts it short.
  void Pause(double seconds) {
    if (seconds <= 0) return;
    WaitForSingleObject(gWake, static_cast<DWORD>(seconds * 1000.0 + 0.5));
  }

  void ReadInput() {
    if (tooSmall_) keysBeforeTooSmall_ = decoder_.Keys().size();
    DWORD count = 0;
    while (GetNumberOfConsoleInputEvents(in_, &count) && count > 0) {
      std::array<INPUT_RECORD, 64> records;
      DWORD read = 0;
      if (!ReadConsoleInputW(in_, records.data(), static_cast<DWORD>(records.size()), &read) || read == 0) break;
      const double now = Now();
      for (DWORD i = 0; i < read; ++i) decoder_.Decode(RecordOf(records[i]), now);
    }
    decoder_.GiveUpIfQuiet(Now());
    if (decoder_.interrupted) {
      decoder_.interrupted = false;
      gControl = CTRL_C_EVENT + 1;
    }
    if (decoder_.resized) {
      decoder_.resized = false;
      OnResize();
    }
    if (tooSmall_) TakeKeysAtSizeMessage();
  }

  // Keys typed at the size message are dropped, but Q leaves the game.
  void TakeKeysAtSizeMessage() {
    auto& keys = decoder_.Keys();
    const auto typed = keys.begin() + static_cast<std::ptrdiff_t>(std::min(keysBeforeTooSmall_, keys.size()));
    const bool leave = std::any_of(typed, keys.end(), [](const std::string& key) { return key == "Q" || key == "q"; });
    keys.erase(typed, keys.end());
    if (leave) {
      leaving_ = true;
      throw ExitRequest();
    }
  }

  void OnResize() {
    LearnWindow();
    if (TooSmall()) return ShowSizeMessage();
    tooSmall_ = false;
    RepaintAll();
  }

  void RepaintAll() {
    shown_.fill(Cell{0, 255, 255});
    if (ansi_) ansi_->Forget();
    Draw();
  }

  // The game waits while the window is smaller than the table.
  void WaitWhileTooSmall() {
    if (!TooSmall() && !tooSmall_) return;
    if (TooSmall() && !tooSmall_) ShowSizeMessage();
    while (tooSmall_ && !gControl && !leaving_) {
      HANDLE handles[2] = {in_, gWake};
      WaitForMultipleObjects(2, handles, FALSE, INFINITE);
      ReadInput();  // a resize arrives here, and repaints when large enough
    }
    if (gControl || leaving_) throw ExitRequest();
  }

  void ShowSizeMessage() {
    if (!tooSmall_) keysBeforeTooSmall_ = decoder_.Keys().size();
    tooSmall_ = true;
    const std::vector<std::string> lines = SizeMessageLines(cols_, rows_);
    if (vt_) {
      // Every cell of the window written, the message's and the blank.
      std::string text = "\033[0m";
      for (int row = 0; row < rows_; ++row) {
        std::string line = row < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(row)] : "";
        line.resize(static_cast<size_t>(std::max(cols_, 0)), ' ');
        text += "\033[" + std::to_string(row + 1) + "H" + line;
      }
      Write(text);
      if (ansi_) ansi_->Forget();
      return;
    }
    const DWORD cells = static_cast<DWORD>(cols_) * static_cast<DWORD>(rows_);
    const COORD origin{static_cast<SHORT>(left_), static_cast<SHORT>(top_)};
    DWORD done = 0;
    FillConsoleOutputCharacterW(draw_, L' ', cells, origin, &done);
    FillConsoleOutputAttribute(draw_, colour_ ? 15 : 7, cells, origin, &done);
    for (size_t row = 0; row < lines.size(); ++row) {
      const COORD at{static_cast<SHORT>(left_), static_cast<SHORT>(top_ + static_cast<int>(row))};
      WriteConsoleOutputCharacterA(draw_, lines[row].data(), static_cast<DWORD>(lines[row].size()), at, &done);
    }
  }

  void Draw() {
    if (!last_ || tooSmall_) return;
    if (ansi_) {
      frame_.clear();
      if (ansi_->Update(*last_, Now(), frame_)) Write(frame_);
      blinking_ = ansi_->Blinking();
      return;
    }
    DrawCells();
  }

  // The changed rows as cells and attributes; the console has no blink,
  // so blinking glyphs are hidden and shown on the game's own timer.
  void DrawCells() {
    const bool hidden = BlinkHidden(Now());
    int first = kRows + 1;
    int last = 0;
    bool blinking = false;
    for (int row = 1; row <= kRows; ++row) {
      for (int col = 1; col <= kCols; ++col) {
        const Cell cell = last_->Visible(row, col);
        const bool blinks = (cell.fg & kBlinkBit) != 0;
        blinking = blinking || blinks;
        // A blinking cell in its dark half is shown as another cell.
        Cell seen = cell;
        seen.spare = blinks && hidden;
        Cell& shown = shown_[(row - 1) * kCols + (col - 1)];
        if (seen == shown) continue;
        shown = seen;
        first = std::min(first, row);
        last = row;
        const ConsoleCell look = ConsoleCellOf(cell, row, col, colour_, ascii_, hidden);
        CHAR_INFO& out = cells_[(row - 1) * kCols + (col - 1)];
        out.Char.UnicodeChar = static_cast<WCHAR>(look.glyph);
        out.Attributes = look.attributes;
      }
    }
    blinking_ = blinking;
    if (last == 0) return;
    SMALL_RECT region{static_cast<SHORT>(left_), static_cast<SHORT>(top_ + first - 1),
                      static_cast<SHORT>(left_ + kCols - 1), static_cast<SHORT>(top_ + last - 1)};
    WriteConsoleOutputW(draw_, cells_.data(), COORD{kCols, kRows}, COORD{0, static_cast<SHORT>(first - 1)}, &region);
  }

  HANDLE in_;
  HANDLE out_;
  Saved& saved_;
  HANDLE game_ = nullptr;  // the game's own screen buffer (no virtual-terminal output)
  HANDLE draw_ = nullptr;  // the buffer the table is written to
  bool vt_ = false;
  bool colour_ = true;
  bool ascii_ = false;
  std::optional<BlinkingAnsiScreen> ansi_;
  std::string frame_;
  std::array<CHAR_INFO, kRows * kCols> cells_{};
  std::array<Cell, kRows * kCols> shown_{};
  const Screen* last_ = nullptr;
  bool blinking_ = false;
  RecordDecoder decoder_;
  bool mouseAvailable_ = false;
  bool reporting_ = false;
  int left_ = 0;
  int top_ = 0;
  int cols_ = kCols;
  int rows_ = kRows;
  bool tooSmall_ = false;
  size_t keysBeforeTooSmall_ = 0;
  bool leaving_ = false;  // Q at the size message
};

}  // namespace

int RunOnTerminal(const std::function<void(Terminal&)>& game, const TerminalOptions& options) {
  Saved& saved = gSaved;
  const HANDLE in = saved.in = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE out = saved.out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!GetConsoleMode(in, &saved.inMode) || !GetConsoleMode(out, &saved.outMode)) {
    std::fputs("blackjack: standard input and output must be a console\n", stderr);
    return 2;
  }
  saved.info.cbSize = sizeof saved.info;
  saved.haveInfo = GetConsoleScreenBufferInfoEx(out, &saved.info) != FALSE;
  saved.haveCursor = GetConsoleCursorInfo(out, &saved.cursor) != FALSE;
  std::wstring title(1024, L'\0');
  title.resize(GetConsoleTitleW(title.data(), static_cast<DWORD>(title.size())));
  saved.title = title;

  gWake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  gRestored = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(OnControl, TRUE);
  gNextFilter = SetUnhandledExceptionFilter(OnFault);
  std::signal(SIGABRT, OnAbort);
  gNextTerminate = std::set_terminate(OnTerminate);
  std::string failure;
  {
    WindowsConsole terminal(saved, options);
    try {
      game(terminal);
    } catch (const ExitRequest&) {
    } catch (const std::exception& error) {
      failure = error.what();
    }
  }  // the console is restored here, whatever happened
  if (!failure.empty()) {
    std::fprintf(stderr, "blackjack: %s\n", VisibleText(failure, 200).c_str());
    return 1;
  }
  // Ended by Ctrl-C or Ctrl-Break, as Windows ends any console program.
  const int control = gControl;
  if (control == CTRL_C_EVENT + 1 || control == CTRL_BREAK_EVENT + 1) return static_cast<int>(STATUS_CONTROL_C_EXIT);
  return control ? 1 : 0;
}

}  // namespace console
